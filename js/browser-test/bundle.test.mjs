// SPDX-License-Identifier: MIT
// The package bundled as projects bundle it, with esbuild (pinned by the lockfile) into one
// classic script for es2020 browsers (iife), then run in the system's Chromium from file://:
// tevorlin/core from an ES module (ready() first), and the main entry from CommonJS
// (require, the module compiled at load). Each must give the tables the package gives in Node.
//   node --test js/browser-test/bundle.test.mjs     (CHROMIUM names another browser)
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import * as esbuild from 'esbuild';

import { launchChromium } from './chromium.mjs';
import { loadPackage, packageDir } from '../test/support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const work = path.join(root, 'build', 'wasm', 'bundle-test');
rmSync(work, { recursive: true, force: true });
mkdirSync(path.join(work, 'node_modules'), { recursive: true });
symlinkSync(packageDir, path.join(work, 'node_modules', 'tevorlin'), 'dir');

const { gammaTable } = await loadPackage();
const SETTINGS = [{ gamma: 2.2 }, { gamma: 1.8, levelMultiplier: 4, mode: 3, subMode: 2 }];
const expected = SETTINGS.map((s) => Array.from(gammaTable(s)));

const browser = await launchChromium(work);
after(() => browser.close());

// Bundles ENTRY (its source, written as FILE) into an iife and returns what the page reports.
async function runBundled(file, source) {
    writeFileSync(path.join(work, file), source);
    const bundle = path.join(work, `${file}.bundle.js`);
    await esbuild.build({ entryPoints: [path.join(work, file)], bundle: true, format: 'iife',
        target: 'es2020', platform: 'browser', outfile: bundle, logLevel: 'silent' });
    const page = path.join(work, `${file}.html`);
    writeFileSync(page, `<!DOCTYPE html><meta charset="utf-8"><script src="${path.basename(bundle)}"></script>\n`);
    const tab = await browser.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    await tab.goto(pathToFileURL(page).href, { waitUntil: 'load' });
    await tab.waitForFunction(() => window.tables !== undefined || window.failed !== undefined);
    const result = await tab.evaluate(() => window.tables ?? window.failed);
    await tab.close();
    assert.deepEqual(errors, []);
    return result;
}

const report = `
const SETTINGS = ${JSON.stringify(SETTINGS)};
function report(gammaTable) { window.tables = SETTINGS.map((s) => Array.from(gammaTable(s))); }
`;

test('tevorlin/core in an es2020 iife bundle, after ready()', async () => {
    const tables = await runBundled('core-entry.mjs', `import { ready, gammaTable } from 'tevorlin/core';
${report}
ready().then(() => report(gammaTable), (error) => { window.failed = String(error); });
`);
    assert.deepEqual(tables, expected);
});

test('require(\'tevorlin\') in an iife bundle of a CommonJS project', async () => {
    writeFileSync(path.join(work, 'package.json'), JSON.stringify({ type: 'commonjs' }));
    const tables = await runBundled('commonjs-entry.js', `const { gammaTable } = require('tevorlin');
${report}
report(gammaTable);
`);
    assert.deepEqual(tables, expected);
});
