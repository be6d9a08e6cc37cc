// SPDX-License-Identifier: MIT
// The packed package through its ecosystem's own checks (the tools pinned by the lockfile):
// @arethetypeswrong/cli finds its types under every resolution, publint finds nothing to
// warn of, strict TypeScript takes its documented uses and refuses its misuses under node10,
// node16, nodenext and bundler resolution, from ES modules and CommonJS, and every module it
// ships parses as ES2020 (the syntax an es2020 bundle keeps without a transpiler).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { parse } from 'acorn';

import { packageDir } from '../test/support.mjs';

const bin = (name) => fileURLToPath(new URL(`node_modules/.bin/${name}`, import.meta.url));
const { version } = JSON.parse(readFileSync(path.join(packageDir, 'package.json'), 'utf8'));
const tarball = path.join(packageDir, '..', `tevorlin-${version}.tgz`);
const run = (command, args, options = {}) =>
    execFileSync(bin(command), args, { encoding: 'utf8', stdio: 'pipe', ...options });

test('@arethetypeswrong/cli finds no problem in the tarball', () => {
    const report = JSON.parse(run('attw', ['--format', 'json', tarball]));
    assert.deepEqual(report.analysis.problems, [], JSON.stringify(report.analysis.problems));
});

test('publint --strict finds nothing in the package', () => {
    const out = run('publint', ['--strict', packageDir]);
    assert.match(out, /All good!/, out);
});

test('every module of the package parses as ES2020', () => {
    const modules = readdirSync(packageDir).filter((file) => file.endsWith('.js'));
    assert.ok(modules.includes('gamma_table.js') && modules.includes('files.js'));
    for (const file of modules) {
        assert.doesNotThrow(() => parse(readFileSync(path.join(packageDir, file), 'utf8'),
            { ecmaVersion: 2020, sourceType: 'module' }), file);
    }
    for (const file of readdirSync(packageDir).filter((name) => name.endsWith('.cjs'))) {
        assert.doesNotThrow(() => parse(readFileSync(path.join(packageDir, file), 'utf8'),
            { ecmaVersion: 2020, sourceType: 'script' }), file);
    }
});

// Documented uses, and misuses each marked @ts-expect-error, which tsc fails on if it is not an
// error after all.
const USES = `
const table: Int32Array = gammaTable({ gamma: 2.2 });
gammaTable({ gamma: 1.8, levelMultiplier: 4, peakScale: 200, mode: 3, subMode: 2 }, table);
const settings = { gamma: 2.2, levelMultiplier: 4 } as const;
gammaTable(settings);
const size: 256 = TABLE_SIZE;
const gammas: readonly number[] = [2.2, 1.8];
tableText({ gamma: gammas }, 'csv');
svgPlot({ gamma: [2.2, 1.8] as const });
cubeFile({ gamma: [2.1, 2.2, 2.3] as const });
spi1dFile({ gamma: 2.2 });
const rgb: readonly [number, number, number] = [2.1, 2.2, 2.3];
const profile: Uint8Array = iccProfile({ gamma: rgb }, { creationTime: 1700000000 });
const knee: number | undefined = toeFigures({ gamma: 2.2 })?.knee;
const code: number = fullRangeCode({ mode: 3, subMode: 2 });
ready().then(() => undefined);
// @ts-expect-error gamma is required
gammaTable({ levelMultiplier: 4 });
// @ts-expect-error a misspelt key
gammaTable({ gamma: 2.2, multiplier: 4 });
// @ts-expect-error gamma is a number
gammaTable({ gamma: '2.2' });
// @ts-expect-error one table's gamma is one number
gammaTable({ gamma: [2.2] });
// @ts-expect-error out is an Int32Array
gammaTable({ gamma: 2.2 }, new Float64Array(256));
// @ts-expect-error the tool's formats are text, csv, json and c
tableText({ gamma: 2.2 }, 'svg');
// @ts-expect-error a colour file takes one gamma or three
cubeFile({ gamma: [2.2, 1.8] });
// @ts-expect-error a profile's options are its creation time
iccProfile({ gamma: 2.2 }, { date: 0 });
export { knee, size, code, profile };
`;
const ES_IMPORTS = `import { gammaTable, ready, TABLE_SIZE } from 'tevorlin';
import { gammaTable as coreTable } from 'tevorlin/core';
import { cubeFile, fullRangeCode, iccProfile, spi1dFile, svgPlot, tableText, toeFigures } from 'tevorlin/files';
coreTable({ gamma: 2.2 });
`;
const COMMONJS_IMPORTS = `import tevorlin = require('tevorlin');
import files = require('tevorlin/files');
const { gammaTable, ready, TABLE_SIZE } = tevorlin;
const { cubeFile, fullRangeCode, iccProfile, spi1dFile, svgPlot, tableText, toeFigures } = files;
`;

test('strict TypeScript takes the documented uses and refuses misuses, under each resolution', () => {
    const project = path.join(packageDir, '..', 'types-test');
    rmSync(project, { recursive: true, force: true });
    mkdirSync(path.join(project, 'node_modules'), { recursive: true });
    execFileSync('tar', ['-xzf', tarball, '-C', path.join(project, 'node_modules')]);
    symlinkSync('package', path.join(project, 'node_modules', 'tevorlin'));
    writeFileSync(path.join(project, 'package.json'), JSON.stringify({ private: true }));
    writeFileSync(path.join(project, 'use.mts'), ES_IMPORTS + USES);
    writeFileSync(path.join(project, 'use.cts'), COMMONJS_IMPORTS + USES);
    writeFileSync(path.join(project, 'use.ts'), ES_IMPORTS + USES);
    const cases = [
        ['node10', 'commonjs', 'use.ts'], ['bundler', 'esnext', 'use.ts'],
        ['node16', 'node16', 'use.mts'], ['node16', 'node16', 'use.cts'],
        ['nodenext', 'nodenext', 'use.mts'], ['nodenext', 'nodenext', 'use.cts'],
    ];
    for (const [resolution, module, file] of cases) {
        try {
            run('tsc', ['--noEmit', '--strict', '--target', 'es2020', '--lib', 'es2020',
                '--moduleResolution', resolution, '--module', module,
                ...(resolution === 'node10' ? ['--ignoreDeprecations', '5.0'] : []), file],
            { cwd: project });
        } catch (error) {
            assert.fail(`${resolution}, ${file}:\n${error.stdout}${error.stderr}`);
        }
    }
});
