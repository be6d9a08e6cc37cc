// SPDX-License-Identifier: MIT
// The package's tables against the native library's record: the whole reference sweep by its
// committed digests, the reference examples, and every input the API must refuse.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import {
    LIBRARY_MODULES, loadPackage, moduleTables, repositoryRoot, sweepDigests, SWEEP_SETTINGS,
    WRITERS_MODULE,
} from './support.mjs';

const { gammaTable, TABLE_SIZE } = await loadPackage();

test('the reference sweep reproduces the committed digests, through the package, each ' +
    'build of the library and the writers\' module', () => {
    const expected = readFileSync(path.join(repositoryRoot, 'tests/golden/sweep_digests.txt'),
        'utf8').trimEnd().split('\n');
    assert.equal(expected.length, 144);
    assert.deepEqual(sweepDigests(gammaTable, SWEEP_SETTINGS), expected, 'the package');
    for (const file of [...LIBRARY_MODULES, WRITERS_MODULE]) {
        const tables = moduleTables(file);
        if (tables) {
            assert.deepEqual(sweepDigests(tables, SWEEP_SETTINGS), expected, file);
        }
    }
});

test('the reference examples', async (t) => {
    const examples = [
        [{ gamma: 1.0 }, [0, 16, 32, 48, 64, 80, 96, 112, 128, 145, 161, 177],
            [4047, 4063, 4079, 4095]],
        [{ gamma: 1.9, levelMultiplier: 1, mode: 0 }, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11],
            [468, 470, 472, 474]],
        [{ gamma: 0.0, peakScale: 128 }, [2056, 2056], [2056]],
        [{ gamma: 2.2 }, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17],
            [3956, 3991, 4026, 4060]],
        [{ gamma: 2.2, levelMultiplier: 256, mode: 3, subMode: 3 },
            [0, 1, 3, 7, 14, 23, 34, 48, 64, 83, 104, 129], [126608, 127716, 128829, 129948]],
        [{ gamma: 5.0, levelMultiplier: 32, mode: 3, subMode: 2 }, [0, 1, 2], [7576, 7726, 7879, 8034]],
        [{ gamma: 2.2, mode: 9 }, [0, 1, 2], [253, 254, -1]],
    ];
    for (const [settings, begins, ends] of examples) {
        await t.test(JSON.stringify(settings), () => {
            const table = gammaTable(settings);
            assert.ok(table instanceof Int32Array);
            assert.equal(table.length, TABLE_SIZE);
            assert.deepEqual([...table.slice(0, begins.length)], begins);
            assert.deepEqual([...table.slice(TABLE_SIZE - ends.length)], ends);
        });
    }
});

test('each call returns a table of its own', () => {
    const first = gammaTable({ gamma: 2.2 });
    const second = gammaTable({ gamma: 1.0 });
    assert.equal(first[255], 4060);
    assert.equal(second[255], 4095);
});

test('rejected gammas throw a RangeError naming the range', () => {
    for (const gamma of [NaN, -1e-9, 5 + 1e-9, Infinity, -Infinity]) {
        assert.throws(() => gammaTable({ gamma }), { name: 'RangeError', message: /from 0 to 5/ });
    }
    for (const gamma of [0, -0, 5]) {
        assert.equal(gammaTable({ gamma }).length, TABLE_SIZE);
    }
});

test('settings that are not int32 throw before the library is called', () => {
    const cases = [
        [{ gamma: '2.2' }, TypeError], [{}, TypeError], [undefined, TypeError],
        [{ gamma: 2.2, levelMultiplier: '16' }, TypeError],
        [{ gamma: 2.2, levelMultiplier: 4294967296 }, RangeError],
        [{ gamma: 2.2, peakScale: 2147483648 }, RangeError],
        [{ gamma: 2.2, mode: -2147483649 }, RangeError],
        [{ gamma: 2.2, subMode: 0.5 }, RangeError],
        [{ gamma: 2.2, levelMultiplier: NaN }, RangeError],
        [{ gamma: 2.2, peakScale: Infinity }, RangeError],
        [{ gamma: 2.2, mode: 1n }, TypeError],
    ];
    for (const [settings, error] of cases) {
        assert.throws(() => gammaTable(settings), error, JSON.stringify(settings, (k, v) =>
            (typeof v === 'bigint' ? `${v}n` : v)));
    }
    for (const value of [-2147483648, 2147483647]) {
        assert.equal(gammaTable({ gamma: 2.2, peakScale: value }).length, TABLE_SIZE);
    }
});

test('settings must be a plain object of the five keys; a wrong one is named', () => {
    class Settings { constructor() { this.gamma = 2.2; } }
    const cases = [
        [null, /not null/], [[2.2], /not an array/], [2.2, /not number/], ['gamma', /not string/],
        [new Settings(), /plain object/], [new Map([['gamma', 2.2]]), /plain object/],
        [{ gamma: 2.2, multiplier: 4 }, /unknown setting 'multiplier'/],
        [{ foo: 1 }, /unknown setting 'foo'/], [{ gamma: 2.2, Mode: 1 }, /unknown setting 'Mode'/],
        [{ subMode: 0, gamma: 2.2, mode: 1, bogus: 1 }, /unknown setting 'bogus'/],
        [{ gamma: 2.2, 0: 1 }, /unknown setting '0'/],
        [{ mode: 1, gamma: 2.2, mode2: 1, levelMultiplier: 16 }, /unknown setting 'mode2'/],
    ];
    for (const [settings, message] of cases) {
        assert.throws(() => gammaTable(settings), { name: 'TypeError', message }, String(settings));
    }
    // Only own enumerable string keys count, in any order, as Object.keys lists them.
    const accepted = [
        Object.assign(Object.create(null), { gamma: 2.2 }),
        { subMode: 0, mode: 1, peakScale: 255, levelMultiplier: 16, gamma: 2.2 },
        { mode: 1, gamma: 2.2, subMode: 0, levelMultiplier: 16 },
        Object.defineProperty({ gamma: 2.2 }, 'hidden', { value: 1, enumerable: false }),
        { gamma: 2.2, [Symbol('tag')]: 1 },
    ];
    for (const settings of accepted) {
        assert.equal(gammaTable(settings)[255], 4060);
    }
    Object.prototype.inherited = 1;  // as a careless library might
    try {
        assert.equal(gammaTable({ gamma: 2.2 })[255], 4060, 'an inherited key counted');
    } finally {
        delete Object.prototype.inherited;
    }
});

test('out: the caller\'s table is filled and returned; anything else is refused', () => {
    const out = new Int32Array(TABLE_SIZE).fill(-7);
    assert.equal(gammaTable({ gamma: 2.2 }, out), out);
    assert.deepEqual(out, gammaTable({ gamma: 2.2 }));
    const inside = new Int32Array(3 * TABLE_SIZE);
    gammaTable({ gamma: 1.0 }, inside.subarray(TABLE_SIZE, 2 * TABLE_SIZE));
    assert.deepEqual([inside[TABLE_SIZE - 1], inside[2 * TABLE_SIZE - 1], inside[2 * TABLE_SIZE]],
        [0, 4095, 0]);
    for (const bad of [new Int32Array(255), new Uint32Array(TABLE_SIZE), [], null,
        new Float64Array(TABLE_SIZE)]) {
        assert.throws(() => gammaTable({ gamma: 2.2 }, bad), { name: 'TypeError', message: /out/ });
    }
    const before = out.slice();
    assert.throws(() => gammaTable({ gamma: 9 }, out), RangeError);
    assert.deepEqual(out, before, 'a refused call changed out');
});
