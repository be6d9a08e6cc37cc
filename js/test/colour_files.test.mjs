// SPDX-License-Identifier: MIT
// tevorlin/colour-files against the native tool: the same .cube, .spi1d and ICC bytes for
// random settings (clamped tables and mode 3 among them), and its refusals.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';

import { generator, loadPackage, runTool, toolPath } from './support.mjs';

const { cubeFile, spi1dFile, iccProfile } = await loadPackage('colour_files.js');
const EPOCH = 1700000000;

test('every colour file equals the tool\'s bytes', { skip: !existsSync(toolPath) &&
        `${toolPath} is not built` }, () => {
    const random = generator(20261225);
    const pick = (values) => values[Math.floor(random() * values.length)];
    for (let round = 0; round < 40; ++round) {
        const count = pick([1, 3]);
        const gammas = [];
        while (gammas.length < count) {
            const gamma = pick([() => Math.round(random() * 500) / 100, () => random() * 5,
                () => pick([0, 1, 5, 2.2])])();
            if (!gammas.includes(gamma)) {
                gammas.push(gamma);
            }
        }
        const [mode, subMode] = pick([[0, 0], [1, 0], [2, 0], [3, 0], [3, 1], [3, 3]]);
        const s = {
            levelMultiplier: pick([1, 4, 16, 256, 1 + Math.floor(random() * 4096)]),
            peakScale: pick([255, 128, 1, 0, -255, 300, Math.floor(random() * 256)]),
            mode, subMode,
        };
        const settings = { ...s, gamma: gammas.length === 1 ? gammas[0] : gammas };
        const where = `gammas ${gammas}, ${JSON.stringify(s)}`;
        const tool = (format) => runTool(gammas.map(String), s, [`--format=${format}`],
            { encoding: 'buffer', env: { SOURCE_DATE_EPOCH: String(EPOCH) } });
        assert.equal(cubeFile(settings), tool('cube').toString('utf8'), `cube, ${where}`);
        assert.equal(spi1dFile(settings), tool('spi1d').toString('utf8'), `spi1d, ${where}`);
        assert.deepEqual(Buffer.from(iccProfile(settings, { creationTime: EPOCH })), tool('icc'),
            `icc, ${where}`);
    }
});

test('the refusals name what is wrong', () => {
    const cases = [
        [() => cubeFile({ gamma: [2.2, 1.8] }), RangeError, /one gamma or three/],
        [() => spi1dFile({ gamma: [] }), RangeError, /one gamma or three/],
        [() => cubeFile({ gamma: [2.2, 2.2, 1.8] }), RangeError, /once/],
        [() => cubeFile({ gamma: 2.2, mode: 4 }), RangeError, /no output range/],
        [() => iccProfile({ gamma: 2.2, levelMultiplier: 0 }), RangeError, /no output range/],
        [() => spi1dFile(null), TypeError, /object/],
        [() => iccProfile({ gamma: 2.2 }, { creationTime: 1.5 }), RangeError, /creationTime/],
        [() => iccProfile({ gamma: 2.2 }, { creationTime: -1 }), RangeError, /creationTime/],
        [() => iccProfile({ gamma: 2.2 }, { creationTime: 253402300800 }), RangeError, /creationTime/],
    ];
    for (const [call, type, message] of cases) {
        assert.throws(call, (error) => error instanceof type && message.test(error.message),
            call.toString());
    }
});

test('a profile is dated now unless told otherwise', () => {
    const profile = iccProfile({ gamma: 2.2 });
    const view = new DataView(profile.buffer, profile.byteOffset);
    assert.equal(String.fromCharCode(...profile.subarray(36, 40)), 'acsp');
    assert.equal(view.getUint16(24), new Date().getUTCFullYear());
    assert.equal(view.getUint32(0), profile.length);
});
