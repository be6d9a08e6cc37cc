// SPDX-License-Identifier: MIT
// The packed tarball as a user takes it: installed offline into a scratch project inside the
// build tree, then imported by name from there (and its types found by name too).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';

import { loadPackage, packageDir } from './support.mjs';

const { tableText } = await loadPackage('files.js');

const { version } = JSON.parse(readFileSync(path.join(packageDir, 'package.json'), 'utf8'));
const tarball = path.join(packageDir, '..', `tevorlin-${version}.tgz`);
const scratch = path.join(packageDir, '..', 'npm-scratch-project');

test('the packed tarball installs offline and works from a project of its own', () => {
    assert.ok(existsSync(tarball), `${tarball} is missing: build the wasm preset first`);
    rmSync(scratch, { recursive: true, force: true });
    mkdirSync(scratch, { recursive: true });
    writeFileSync(path.join(scratch, 'package.json'),
        JSON.stringify({ name: 'scratch', private: true, type: 'module' }));
    execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', tarball],
        { cwd: scratch, stdio: 'pipe' });
    const installed = path.join(scratch, 'node_modules', 'tevorlin');
    for (const file of ['index.js', 'index.d.ts', 'index.cjs', 'index.d.cts', 'gamma_table.js',
        'settings.js', 'tevorlin_simd_wasm.js', 'files.js', 'files.cjs', 'tevorlin_writers_wasm.js',
        'README.md', 'LICENSE']) {
        assert.ok(existsSync(path.join(installed, file)), `the tarball has no ${file}`);
    }
    writeFileSync(path.join(scratch, 'use.mjs'), [
        "import { gammaTable } from 'tevorlin';",
        "import { tableText } from 'tevorlin/files';",
        'const table = gammaTable({ gamma: 2.2 });',
        "console.log(table.length, table[12], table[13], table[255], tableText({ gamma: 2.2 }, 'csv').length);",
    ].join('\n'));
    const out = execFileSync(process.execPath, ['use.mjs'], { cwd: scratch, encoding: 'utf8' });
    const csvLength = tableText({ gamma: 2.2 }, 'csv').length;
    assert.equal(out.trim(), `256 12 14 4060 ${csvLength}`);
    // From CommonJS, by name, with its package.json reachable too.
    writeFileSync(path.join(scratch, 'use.cjs'), [
        "const { gammaTable } = require('tevorlin');",
        "const { tableText } = require('tevorlin/files');",
        "const { version: installed } = require('tevorlin/package.json');",
        "console.log(gammaTable({ gamma: 2.2 })[255], installed, tableText({ gamma: 2.2 }, 'csv').length);",
    ].join('\n'));
    const required = execFileSync(process.execPath, ['use.cjs'], { cwd: scratch, encoding: 'utf8' });
    assert.equal(required.trim(), `4060 ${version} ${csvLength}`);
    const dependencies = JSON.parse(readFileSync(path.join(installed, 'package.json'), 'utf8'))
        .dependencies;
    assert.equal(dependencies, undefined, 'the package has runtime dependencies');
});
