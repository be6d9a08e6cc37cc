// SPDX-License-Identifier: MIT
// What a call costs in Node, through each build of the library's WebAssembly module (its
// fast path in 128-bit SIMD, and in scalar code), called directly: the median of 7 rounds of
// 20,000 calls over gammas spread through each curve's range. Printed, not asserted.
//   node bench/wasm_call_timing.mjs      (after the wasm preset's build)
import { LIBRARY_MODULES, moduleTables } from '../js/test/support.mjs';

const MIXES = [['power curve, gamma 0.45 to 1.25', 0.45], ['toe curve, gamma 2.2 to 3', 2.2]];
const CALLS = 20000;
const tables = LIBRARY_MODULES.map((file) => [file, moduleTables(file)]);
const times = {};
for (let round = 0; round < 7; ++round) {
    for (const [file, gammaTable] of tables) {
        for (const [mix, first] of MIXES) {
            const started = performance.now();
            for (let i = 0; i < CALLS; ++i) {
                gammaTable({ gamma: first + (i % 1000) * 8e-4 });
            }
            (times[`${file}: ${mix}`] ??= []).push((performance.now() - started) * 1000 / CALLS);
        }
    }
}
for (const [name, rounds] of Object.entries(times)) {
    rounds.sort((a, b) => a - b);
    console.log(`${name}: ${rounds[3].toFixed(2)} µs a call`);
}
