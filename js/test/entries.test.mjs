// SPDX-License-Identifier: MIT
// The package's entries: require() of the main entry and of tevorlin/files (CommonJS scripts
// made from the ES modules) gives the ES entries' exports and results; tevorlin/core is the
// main entry's module; importing compiles nothing, and the first call compiles the module, once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { loadPackage, packageDir } from './support.mjs';

const main = await loadPackage();
const files = await loadPackage('files.js');
const require = createRequire(import.meta.url);

test('require() gives the same exports and results', () => {
    const required = require(path.join(packageDir, 'index.cjs'));
    assert.deepEqual(Object.keys(required).sort(), Object.keys(main).sort());
    for (const settings of [{ gamma: 2.2 }, { gamma: 1.8, levelMultiplier: 4, mode: 3, subMode: 2 },
        { gamma: 5, peakScale: 300 }]) {
        assert.deepEqual(required.gammaTable(settings), main.gammaTable(settings));
    }
    assert.equal(required.TABLE_SIZE, 256);
    assert.throws(() => required.gammaTable({ gamma: 2.2, multiplier: 4 }), TypeError);

    const requiredFiles = require(path.join(packageDir, 'files.cjs'));
    assert.deepEqual(Object.keys(requiredFiles).sort(), Object.keys(files).sort());
    const settings = { gamma: [2.2, 1.8], levelMultiplier: 4 };
    assert.equal(requiredFiles.tableText(settings, 'csv'), files.tableText(settings, 'csv'));
    assert.deepEqual(requiredFiles.iccProfile({ gamma: 2.4 }, { creationTime: 1700000000 }),
        files.iccProfile({ gamma: 2.4 }, { creationTime: 1700000000 }));
    assert.throws(() => requiredFiles.cubeFile({ gamma: 2.2, mode: 4 }), RangeError);
});

// What lets a bundler drop what a program does not call ("sideEffects": false): importing a
// copy of each entry compiles nothing; the first call compiles its module and the next ones
// reuse it.
test('importing compiles nothing; the first call compiles the module, once', async (t) => {
    const { Module } = WebAssembly;
    let compiled = 0;
    WebAssembly.Module = function countedModule(bytes) { ++compiled; return new Module(bytes); };
    t.after(() => { WebAssembly.Module = Module; });
    for (const [file, call] of [
        ['gamma_table.js', (entry) => entry.gammaTable({ gamma: 2.2 })],
        ['files.js', (entry) => entry.tableText({ gamma: 2.2 })],
    ]) {
        compiled = 0;
        const entry = await import(`${pathToFileURL(path.join(packageDir, file))}?fresh`);
        assert.equal(compiled, 0, `importing ${file} compiles a module`);
        const first = call(entry);
        assert.deepEqual(call(entry), first);
        assert.equal(compiled, 1, `${file}: the module compiled ${compiled} times`);
    }
    // tevorlin/core is the main entry's module, and ready() is no longer needed.
    const core = await import(pathToFileURL(path.join(packageDir, 'gamma_table.js')).href);
    assert.equal(core.gammaTable, main.gammaTable);
    await core.ready();
});
