// SPDX-License-Identifier: MIT
// What each bundler's test shares: two pages' entries as a project writes them (one importing
// `tevorlin`, one `tevorlin/files`), a scratch project in the build tree with the package
// installed by link, a local server for the bundles, and a check that a bundle run in
// Chromium gives the tool's tables and files. Each bundler's test builds its bundles at once,
// prints each production bundle's size and keeps them for the docs' figures.
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launchChromium } from './chromium.mjs';
import { PAGE_HEAD, serve } from './local_server.mjs';
import { loadPackage, packageDir, runTool } from '../test/support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const bundleRoot = path.join(root, 'build', 'wasm', 'bundle-test');

// The limits a production bundle of each entry keeps to, in gzipped bytes.
export const GZIP_LIMITS = { tevorlin: 45 * 1024, 'tevorlin/files': 130 * 1024 };

const TABLES = [{ gamma: 2.2 }, { gamma: 1.8, levelMultiplier: 4, mode: 3, subMode: 2 },
    { gamma: 5, peakScale: 300 }];
const FILES = { gamma: [2.2, 1.8], levelMultiplier: 4 };
const COLOUR = { gamma: [2.1, 2.2, 2.3], levelMultiplier: 4, mode: 3, subMode: 2 };
const EPOCH = 1700000000;

// Each entry's source, as an ES module or as CommonJS: it computes what the page reports in
// window.tevorlinResult.
const NAMES = { tevorlin: 'gammaTable',
    'tevorlin/files': 'cubeFile, iccProfile, spi1dFile, svgPlot, tableText, toeFigures' };
const BODIES = {
    tevorlin: `window.tevorlinResult = ${JSON.stringify(TABLES)}.map((s) => Array.from(gammaTable(s)));
`,
    'tevorlin/files': `const files = ${JSON.stringify(FILES)};
const colour = ${JSON.stringify(COLOUR)};
window.tevorlinResult = {
    text: tableText(files), csv: tableText(files, 'csv'), json: tableText(files, 'json'),
    c: tableText(files, 'c'), svg: svgPlot(files), cube: cubeFile(colour), spi1d: spi1dFile(colour),
    icc: Array.from(iccProfile(colour, { creationTime: ${EPOCH} })), toe: toeFigures({ gamma: 2.2 }),
};
`,
};
const entrySource = (entry, commonjs) => `${commonjs ?
    `const { ${NAMES[entry]} } = require('${entry}');` :
    `import { ${NAMES[entry]} } from '${entry}';`}\n\n${BODIES[entry]}`;

// What each entry's page must report: the tool's tables and files, and the toe figures the
// package gives in Node.
async function expectedResults() {
    const tool = (settings, options, encoding) => runTool(
        [settings.gamma].flat().map(String),
        { levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0, ...settings }, options,
        { encoding, env: { SOURCE_DATE_EPOCH: String(EPOCH) } });
    const { toeFigures } = await loadPackage('files.js');
    return {
        tevorlin: TABLES.map((s) => JSON.parse(tool(s, ['--format=json'])).table),
        'tevorlin/files': {
            ...Object.fromEntries(['text', 'csv', 'json', 'c'].map((format) =>
                [format, tool(FILES, [`--format=${format}`])])),
            svg: tool(FILES, ['--plot', '-']), cube: tool(COLOUR, ['--format=cube']),
            spi1d: tool(COLOUR, ['--format=spi1d']),
            icc: Array.from(tool(COLOUR, ['--format=icc'], 'buffer')),
            toe: toeFigures({ gamma: 2.2 }),
        },
    };
}

// A scratch project for one bundler: the package linked into its node_modules, each entry's
// source written as ENTRY_NAME.mjs and ENTRY_NAME.cjs; returns its folder and each entry's
// files.
export function scratchProject(bundler) {
    const dir = path.join(bundleRoot, bundler);
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(path.join(dir, 'node_modules'), { recursive: true });
    symlinkSync(packageDir, path.join(dir, 'node_modules', 'tevorlin'), 'dir');
    writeFileSync(path.join(dir, 'package.json'), JSON.stringify({ name: 'scratch', private: true,
        type: 'module' }));
    const entries = {};
    for (const name of Object.keys(NAMES)) {
        for (const commonjs of [false, true]) {
            const file = path.join(dir, `${name.replace('/', '-')}.${commonjs ? 'cjs' : 'mjs'}`);
            writeFileSync(file, entrySource(name, commonjs));
            entries[`${name}${commonjs ? ' cjs' : ''}`] = file;
        }
    }
    return { dir, entries };
}

// The JavaScript files under `dir` (a bundle's output), their bytes minified and gzipped.
function bundleSize(dir) {
    const files = readdirSync(dir, { recursive: true }).map((file) => path.join(dir, file))
        .filter((file) => /\.m?js$/.test(file) && statSync(file).isFile());
    const bytes = Buffer.concat(files.map((file) => readFileSync(file)));
    return { bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
}

const sizesFile = (bundler) => path.join(bundleRoot, `sizes-${bundler}.json`);
const kilobytes = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

/**
 * Builds every bundle of `builds` at once, runs each in Chromium and checks what it reports.
 * Each build is { name, production, module, commonjs, build(entryName, entryPath, outDir,
 * projectDir) } returning the page (relative to outDir) to open, or a script file for which a
 * page is written; a commonjs build bundles the entries' CommonJS sources.
 */
export async function checkBundles(test, bundler, builds) {
    const { dir, entries } = scratchProject(bundler);
    const expected = await expectedResults();
    const jobs = builds.flatMap((build) => Object.keys(NAMES).map((entry) => ({ build, entry,
        outDir: path.join(dir, 'out', build.name, entry.replace('/', '-')) })));
    const built = await Promise.all(jobs.map(async (job) => {
        mkdirSync(job.outDir, { recursive: true });
        const source = entries[`${job.entry}${job.build.commonjs ? ' cjs' : ''}`];
        const made = await job.build.build(job.entry, source, job.outDir, dir);
        const page = made.endsWith('.html') ? made : 'page.html';
        if (page !== made) {
            writeFileSync(path.join(job.outDir, page), PAGE_HEAD +
                `<script ${job.build.module ? 'type="module" ' : ''}src="${made}"></script>\n`);
        }
        return { ...job, page, size: bundleSize(job.outDir) };
    }));

    const server = await serve(dir);
    const browser = await launchChromium(dir);
    test.after(async () => { await browser.close(); server.close(); });
    const sizes = {};
    for (const job of built) {
        const where = `${bundler} ${job.build.name}, ${job.entry}`;
        await test.test(where, async () => {
            const tab = await browser.newPage();
            const errors = [];
            tab.on('pageerror', (error) => errors.push(error.message));
            tab.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
            const relative = path.relative(dir, path.join(job.outDir, job.page)).split(path.sep).join('/');
            await tab.goto(`${server.url}/${relative}`, { waitUntil: 'load' });
            const result = await tab.evaluate(() => window.tevorlinResult);
            await tab.close();
            assert.deepEqual(errors, [], where);
            assert.deepEqual(result, expected[job.entry], where);
            if (job.build.production) {
                const { bytes, gzipped } = job.size;
                console.log(`${where}: ${bytes} bytes, ${gzipped} gzipped (${kilobytes(gzipped)})`);
                assert.ok(gzipped <= GZIP_LIMITS[job.entry],
                    `${where}: ${kilobytes(gzipped)} gzipped, above ${kilobytes(GZIP_LIMITS[job.entry])}`);
                sizes[`${job.build.name} ${job.entry}`] = job.size;
            }
        });
    }
    if (Object.keys(sizes).length > 0) {
        writeFileSync(sizesFile(bundler), `${JSON.stringify(sizes, null, 2)}\n`);
    }
}
