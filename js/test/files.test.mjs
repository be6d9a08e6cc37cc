// SPDX-License-Identifier: MIT
// tevorlin/files against the native tool: for random settings and sets of gammas, every table
// format, the SVG plot and the .cube, .spi1d and ICC files (clamped tables and mode 3 among
// them) and the .cal file byte for byte what tevorlin-curve writes (the native build's, or the
// one TEVORLIN_CURVE names), its warnings what it prints on stderr, and the refusals.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';

import { generator, loadPackage, runTool, toolPath } from './support.mjs';

const { calFile, colourWarnings, cubeFile, fullRangeCode, spi1dFile, iccProfile, svgPlot, tableText,
    toeFigures } = await loadPackage('files.js');
const { gammaTable } = await loadPackage();
const EPOCH = 1700000000;

test('every format and the plot equal the tool\'s output', { skip: !existsSync(toolPath) &&
        `${toolPath} is not built` }, () => {
    const random = generator(20261224);
    const pick = (values) => values[Math.floor(random() * values.length)];
    for (let round = 0; round < 60; ++round) {
        const count = pick([1, 1, 2, 3, 5, 8, 9, 12, 25, 30, 64]);
        const gammas = [];
        while (gammas.length < count) {  // the tool refuses a gamma given twice
            const gamma = pick([() => Math.round(random() * 500) / 100, () => random() * 5,
                () => 1.9 + random() * 0.2, () => random() * 1e-3, () => random() * 1e-6,
                () => pick([0, 1.9, 5, 2.2])])();
            if (!gammas.includes(gamma)) {
                gammas.push(gamma);
            }
        }
        const [mode, subMode] = pick([[0, 0], [1, 0], [2, 0], [3, 0], [3, 1], [3, 2], [3, 3],
            [3, 7], [9, 0], [-1, 2]]);
        const s = {
            levelMultiplier: pick([1, 2, 4, 16, 256, 0, -3, Math.floor(random() * 4096),
                2147483647]),
            peakScale: pick([255, 128, 1, 0, -255, Math.floor(random() * 256), 1000]),
            mode, subMode,
        };
        const settings = { ...s, gamma: count === 1 && random() < 0.5 ? gammas[0] : gammas };
        const gammaTexts = gammas.map((g) => g.toExponential());  // exact: read back as g
        const where = `gammas ${gammaTexts}, ${JSON.stringify(s)}`;
        for (const format of ['text', 'csv', 'json', 'c']) {
            assert.equal(tableText(settings, format), runTool(gammaTexts, s, [`--format=${format}`]),
                `--format ${format}, ${where}`);
        }
        assert.equal(svgPlot(settings), runTool(gammaTexts, s, ['--plot', '-']), `--plot, ${where}`);
    }
    assert.equal(tableText({ gamma: 2.2 }), runTool(['2.2'], { levelMultiplier: 16,
        peakScale: 255, mode: 1, subMode: 0 }, []), 'text is the default format');
});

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
        const peak = () => pick([255, 128, 1, 0, -255, 300, Math.floor(random() * 256)]);
        const s = {
            levelMultiplier: pick([1, 4, 16, 256, 1 + Math.floor(random() * 4096)]),
            peakScale: random() < 0.3 ? [peak(), peak(), peak()] : peak(),  // one, or a channel's own
            mode, subMode,
        };
        const settings = { ...s, gamma: gammas.length === 1 ? gammas[0] : gammas };
        const where = `gammas ${gammas}, ${JSON.stringify(s)}`;
        const tool = (format) => runTool(gammas.map(String), s, [...`--format=${format}`.split(' ')],
            { encoding: 'buffer', env: { SOURCE_DATE_EPOCH: String(EPOCH) } });
        assert.equal(cubeFile(settings), tool('cube').toString('utf8'), `cube, ${where}`);
        assert.equal(spi1dFile(settings), tool('spi1d').toString('utf8'), `spi1d, ${where}`);
        assert.equal(calFile(settings), tool('cal').toString('utf8'), `cal, ${where}`);
        assert.deepEqual(Buffer.from(iccProfile(settings, { creationTime: EPOCH })), tool('icc'),
            `icc, ${where}`);
        const panelGamma = pick([2.2, 0.45, 1.8, 5, random() * 5 + 1e-3]);
        assert.deepEqual(Buffer.from(iccProfile(settings, { creationTime: EPOCH, panelGamma })),
            tool(`icc --panel-gamma=${panelGamma}`), `icc, panel gamma ${panelGamma}, ${where}`);
        const printed = spawnSync(toolPath, [`--gamma=${gammas.join(',')}`,
            `--multiplier=${s.levelMultiplier}`, `--peak-scale=${s.peakScale}`, `--mode=${s.mode}`,
            `--sub-mode=${s.subMode}`, '--format=cube'], { encoding: 'utf8' });
        assert.deepEqual(colourWarnings(settings).map((line) => `tevorlin-curve: ${line}\n`).join(''),
            printed.stderr, `warnings, ${where}`);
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
        [() => iccProfile({ gamma: 2.2 }, { panelGamma: 0 }), RangeError, /panelGamma/],
        [() => iccProfile({ gamma: 2.2 }, { panelGamma: 5.5 }), RangeError, /panelGamma/],
        [() => iccProfile({ gamma: 2.2 }, { panelGamma: '2.2' }), TypeError, /panelGamma must be a number/],
        [() => calFile({ gamma: [2.2, 1.8] }), RangeError, /one gamma or three/],
        [() => cubeFile({ gamma: 2.2, peakScale: [255, 240] }), RangeError, /one peakScale or three/],
        [() => cubeFile({ gamma: [1.8, 2.2], peakScale: [1, 2, 3] }), RangeError, /one gamma or three/],
        [() => tableText({ gamma: 2.2, peakScale: [255, 240, 230] }), RangeError, /colour-tool formats/],
        [() => svgPlot({ gamma: [1, 2, 3], peakScale: [255, 240, 230] }), RangeError, /colour-tool formats/],
        [() => spi1dFile({ gamma: 2.2, peakScale: [255, 1.5, 230] }), RangeError, /peakScale/],
        [() => colourWarnings({ gamma: 2.2, mode: 4 }), RangeError, /no output range/],
        [() => tableText({ gamma: 2.2 }, 'svg'), RangeError, /format must be/],
        [() => tableText({ gamma: [] }), RangeError, /from 1 to 64 gammas/],
        [() => svgPlot({ gamma: Array.from({ length: 65 }, (_, i) => i / 20) }), RangeError,
            /from 1 to 64 gammas/],
        [() => tableText({ gamma: [1, 2, 1] }, 'csv'), RangeError, /once/],
        [() => svgPlot({ gamma: 6 }), RangeError, /gamma/],
        [() => tableText({ gamma: 2.2, multiplier: 4 }), TypeError, /multiplier/],
        [() => tableText({ gamma: 2.2 }, 3), TypeError, /format must be a string/],
        [() => svgPlot({ gamma: new Float64Array([2.2, 1.8]) }), TypeError,
            /gamma must be a number or an array of numbers, not a Float64Array/],
        [() => tableText({ gamma: [2.2, '1.8'] }), TypeError, /gamma must be a number, not string/],
        [() => iccProfile({ gamma: 2.2 }, null), TypeError, /options must be a plain object/],
        [() => iccProfile({ gamma: 2.2 }, { creationTime: '1700000000' }), TypeError,
            /creationTime must be a number/],
        [() => iccProfile({ gamma: 2.2 }, { creationTime: 1700000000, date: 0 }), TypeError,
            /unknown option 'date'/],
        [() => iccProfile({ gamma: 2.2 }, { creationTime: NaN }), RangeError, /creationTime/],
    ];
    for (const [call, type, message] of cases) {
        assert.throws(call, (error) => error instanceof type && message.test(error.message),
            call.toString());
    }
});

test('the warnings: a clamped table, one that falls, one short of full drive', () => {
    assert.deepEqual(colourWarnings({ gamma: 1 }), []);
    assert.deepEqual(colourWarnings({ gamma: 2.2 }),
        ['the table (gamma 2.2) ends at 4060 of 4095 (0.99145): the display is never driven to full']);
    assert.match(colourWarnings({ gamma: [1, 2.2, 1.8], peakScale: 0 }).join('\n'),
        /^the green table \(gamma 2.2\) falls by 254 at entry 255 /m);
});

// Every function takes the settings as gammaTable does: each refusal of gammaTable's is theirs
// too, of the same type, naming the same setting (the same message but where a function takes
// an array of gammas or of peak scales too, and says so).
test('each function refuses the settings gammaTable refuses, alike', () => {
    const refused = [null, [2.2], 'gamma=2.2', new Map(), { gamma: 2.2, multiplier: 4 },
        { gamma: 2.2, levelMultiplier: null }, { gamma: 2.2, mode: 1.5 }, { gamma: 2.2, peakScale: '255' },
        { gamma: 2.2, subMode: 2 ** 32 + 16 }, { gamma: NaN }, { gamma: -1 }, { gamma: 5.5 },
        { gamma: '2.2' }, { gamma: null }];
    const functions = { tableText, svgPlot, toeFigures, cubeFile, spi1dFile, iccProfile, calFile,
        colourWarnings };
    for (const settings of refused) {
        let expected;
        assert.throws(() => gammaTable(settings), (error) => { expected = error; return true; });
        assert.ok(expected instanceof TypeError || expected instanceof RangeError);
        for (const [name, call] of Object.entries(functions)) {
            const message = name !== 'toeFigures' ? expected.message.replace(
                /^(gamma|peakScale) must be a number,/, '$1 must be a number or an array of numbers,') :
                expected.message;
            assert.throws(() => call(settings), { name: expected.name, message },
                `${name}(${String(settings?.constructor === Object ? JSON.stringify(settings) : settings)})`);
        }
    }
});

// A getter runs once: a setting that changes as it is read cannot give a file whose header
// disagrees with its table.
test('each function reads each setting once', () => {
    const changing = () => {
        const reads = {};
        const settings = {};
        for (const [key, values] of Object.entries({ gamma: [2.2, 1.8], levelMultiplier: [1, 16],
            peakScale: [255, 128], mode: [1, 3], subMode: [0, 2] })) {
            Object.defineProperty(settings, key, { enumerable: true,
                get: () => values[Math.min(reads[key] = (reads[key] ?? 0) + 1, 2) - 1] });
        }
        return { settings, reads };
    };
    const first = { gamma: 2.2, levelMultiplier: 1, peakScale: 255, mode: 1, subMode: 0 };
    const calls = [
        [(s) => tableText(s, 'json'), tableText(first, 'json')],
        [svgPlot, svgPlot(first)], [cubeFile, cubeFile(first)], [spi1dFile, spi1dFile(first)],
        [(s) => iccProfile(s, { creationTime: EPOCH }), iccProfile(first, { creationTime: EPOCH })],
        [calFile, calFile(first)], [colourWarnings, colourWarnings(first)],
        [toeFigures, toeFigures(first)], [fullRangeCode, fullRangeCode(first)],
        [gammaTable, gammaTable(first)],
    ];
    for (const [call, expected] of calls) {
        const { settings, reads } = changing();
        assert.deepEqual(call(settings), expected, call.toString());
        assert.deepEqual(reads, { gamma: 1, levelMultiplier: 1, peakScale: 1, mode: 1, subMode: 1 },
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

test('fullRangeCode: the code a linear table ends on, wrapping as a call does', () => {
    const cases = [[{}, 4095], [{ mode: 3, subMode: 3, levelMultiplier: 256 }, 131071],
        [{ mode: 4 }, -1], [{ mode: 3, subMode: 4 }, -1], [{ levelMultiplier: 2147483647 }, -257]];
    for (const [settings, code] of cases) {
        assert.equal(fullRangeCode(settings), code, JSON.stringify(settings));
    }
    const random = generator(26);
    for (let round = 0; round < 200; ++round) {
        const s = { levelMultiplier: 1 + Math.floor(random() * 64), mode: Math.floor(random() * 5),
            subMode: Math.floor(random() * 5) };
        const code = fullRangeCode(s);
        if (code >= 2 * 255 - 36) {  // above the floors i and 2i - 36: gamma 1 ends on the code
            assert.equal(gammaTable({ ...s, gamma: 1 })[255], code, JSON.stringify(s));
        }
    }
    assert.throws(() => fullRangeCode({ multiplier: 4 }), TypeError);
});

test('toeFigures: the knee, toe, slope and offset the library builds a toe curve from', () => {
    const typical = toeFigures({ gamma: 2.2 });
    assert.equal(typical.knee.toFixed(5), '13.18935');
    assert.equal(typical.toeLength, 13);
    assert.equal(typical.slope.toFixed(6), '0.028470');
    assert.equal(typical.powerOffset.toPrecision(5), '-0.0018792');
    assert.equal(toeFigures({ gamma: 5, levelMultiplier: 32, mode: 3, subMode: 2 }).toeLength, 72);
    assert.equal(toeFigures({ gamma: 2.2, levelMultiplier: 256, mode: 3, subMode: 3 }).toeLength, 0);
    for (const gamma of [1.9, 1, 0]) {
        assert.equal(toeFigures({ gamma }), null, `gamma ${gamma} is a power curve`);
    }
    // The toe's length is where the table first leaves its own input code.
    const random = generator(25);
    for (let round = 0; round < 200; ++round) {
        const s = { gamma: 1.9 + 3.1 * random() + 1e-9, levelMultiplier: 1 + Math.floor(random() * 64),
            peakScale: Math.floor(random() * 256), mode: Math.floor(random() * 4), subMode: Math.floor(random() * 4) };
        const table = gammaTable(s);
        const { toeLength } = toeFigures(s);
        assert.ok(table.slice(0, toeLength).every((code, input) => code === input), JSON.stringify(s));
    }
    assert.throws(() => toeFigures({ gamma: 2.2, multiplier: 4 }), TypeError);
    assert.throws(() => toeFigures({ gamma: 7 }), RangeError);
});
