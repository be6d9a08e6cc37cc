// SPDX-License-Identifier: MIT
// What a call costs in Node: through each build of the library's WebAssembly module (its fast
// path in 128-bit SIMD, and in scalar code) called directly, and through the package's
// gammaTable filling a caller's Int32Array; beside them the native call of the same gammas
// (build/default/bench/call_timing --sweep, where it is built) and the package's ratio to it.
// The median of 7 rounds of 20,000 calls over gammas spread through each curve's range.
// Printed, not asserted.
//   node bench/wasm_call_timing.mjs      (after the wasm preset's build)
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';

import { LIBRARY_MODULES, loadPackage, moduleTables, repositoryRoot } from '../js/test/support.mjs';

const { gammaTable } = await loadPackage();

const MIXES = [['power curve, gamma 0.45 to 1.25', 0.45], ['toe curve, gamma 2.2 to 3', 2.2]];
const STEP = 8e-4;
const COUNT = 1000;
const CALLS = 20000;
const out = new Int32Array(256);
const callers = LIBRARY_MODULES.map((file) => [file, moduleTables(file)]);
callers.push(['the package into a caller\'s array', (settings) => gammaTable(settings, out)]);
const times = {};
for (let round = 0; round < 7; ++round) {
    for (const [name, call] of callers) {
        for (const [mix, first] of MIXES) {
            const started = performance.now();
            for (let i = 0; i < CALLS; ++i) {
                call({ gamma: first + (i % COUNT) * STEP });
            }
            (times[`${name}: ${mix}`] ??= []).push((performance.now() - started) * 1000 / CALLS);
        }
    }
}
const median = (rounds) => rounds.sort((a, b) => a - b)[3];
for (const [name, rounds] of Object.entries(times)) {
    console.log(`${name}: ${median(rounds).toFixed(2)} µs a call`);
}
const native = path.join(repositoryRoot, 'build', 'default', 'bench', 'call_timing');
if (existsSync(native)) {
    for (const [mix, first] of MIXES) {
        const nativeTime = Number(execFileSync(native,
            ['--sweep', String(first), String(STEP), String(COUNT), String(CALLS)]));
        const packageTime = median(times[`the package into a caller's array: ${mix}`]);
        console.log(`native: ${mix}: ${nativeTime.toFixed(2)} µs a call; the package ` +
                    `${(packageTime / nativeTime).toFixed(1)} times that`);
    }
}
