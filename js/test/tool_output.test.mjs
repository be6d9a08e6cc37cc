// SPDX-License-Identifier: MIT
// The explorer's copies (tool_output.js) against the native tool: for random settings and
// sets of gammas, every format and the SVG plot must be byte for byte what tevorlin-curve
// prints (the native build's, or the one TEVORLIN_CURVE names).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';

import { generator, loadPackage, runTool, toolPath } from './support.mjs';
import { formatGamma, formatTables, renderSvgPlot, number } from '../explorer/tool_output.js';

const { gammaTable } = await loadPackage();

test('number() writes coordinates as std::to_chars does, ties to even', () => {
    const cases = [[0, '0'], [-0.001, '0'], [490.125, '490.12'], [490.375, '490.38'],
        [-0.125, '-0.12'], [2.5, '2.5'], [100, '100'], [0.005, '0.01'], [1.005, '1'],
        [123.456, '123.46']];
    for (const [value, expected] of cases) {
        assert.equal(number(value), expected, `number(${value})`);
    }
});

test('formatGamma() writes the shortest round trip, as std::to_chars does', () => {
    const cases = [[2.2, '2.2'], [0, '0'], [-0, '0'], [5, '5'], [0.001, '0.001'],
        [0.0001, '1e-04'], [1e-7, '1e-07'], [1.5e-5, '1.5e-05'], [1.9000000000000001, '1.9000000000000001'],
        [1e-300, '1e-300'], [0.01, '0.01'], [1.25, '1.25']];
    for (const [gamma, expected] of cases) {
        assert.equal(formatGamma(gamma), expected, `formatGamma(${gamma})`);
    }
});

test('every format and the plot equal the tool\'s output', { skip: !existsSync(toolPath) &&
        `${toolPath} is not built` }, () => {
    const random = generator(20261224);
    const pick = (values) => values[Math.floor(random() * values.length)];
    for (let round = 0; round < 60; ++round) {
        const count = pick([1, 1, 2, 3, 5, 8, 9, 12, 25, 30]);
        const gammas = [];
        while (gammas.length < count) {  // the tool refuses a gamma given twice
            const gamma = pick([() => Math.round(random() * 500) / 100, () => random() * 5,
                () => 1.9 + random() * 0.2, () => random() * 1e-3, () => pick([0, 1.9, 5, 2.2])])();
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
        const tables = gammas.map((gamma) => ({ gamma, status: 0, codes: gammaTable({ gamma, ...s }) }));
        const where = `gammas ${gammas.map(formatGamma)}, ${JSON.stringify(s)}`;
        for (const format of ['text', 'csv', 'json', 'c']) {
            assert.equal(formatTables(format, s, tables), runTool(gammas.map(formatGamma), s, [`--format=${format}`]),
                `--format ${format}, ${where}`);
        }
        assert.equal(renderSvgPlot(s, tables), runTool(gammas.map(formatGamma), s, ['--plot', '-']),
            `--plot, ${where}`);
    }
});
