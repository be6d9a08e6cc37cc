// SPDX-License-Identifier: MIT
// The package's other entries: require() from CommonJS (the module compiled synchronously),
// and tevorlin/core, without top-level await, which needs ready() first; both give the ES
// entry's tables and exports.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { loadPackage, packageDir } from './support.mjs';

const main = await loadPackage();

test('require() gives the same exports and tables', () => {
    const required = createRequire(import.meta.url)(path.join(packageDir, 'index.cjs'));
    assert.deepEqual(Object.keys(required).sort(), Object.keys(main).sort());
    for (const settings of [{ gamma: 2.2 }, { gamma: 1.8, levelMultiplier: 4, mode: 3, subMode: 2 },
        { gamma: 5, peakScale: 300 }]) {
        assert.deepEqual(required.gammaTable(settings), main.gammaTable(settings));
    }
    assert.equal(required.TABLE_SIZE, 256);
    assert.throws(() => required.gammaTable({ gamma: 2.2, multiplier: 4 }), TypeError);
});

test('tevorlin/core refuses a call before ready(), then gives the same tables', async () => {
    // A copy of its own: the main entry has already instantiated the shared one.
    const core = await import(`${pathToFileURL(path.join(packageDir, 'gamma_table.js'))}?fresh`);
    assert.throws(() => core.gammaTable({ gamma: 2.2 }), /await ready\(\)/);
    const [first, second] = [core.ready(), core.ready()];
    assert.equal(first, second, 'ready() instantiates twice');
    await first;
    assert.deepEqual(core.gammaTable({ gamma: 2.2 }), main.gammaTable({ gamma: 2.2 }));
    await core.ready();
});
