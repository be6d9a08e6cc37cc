// SPDX-License-Identifier: MIT
// What a call costs in Node: through each build of the library's WebAssembly module (its fast
// path in 128-bit SIMD, and in scalar code) called directly, through the SIMD one with its
// table copied into a caller's Int32Array (the least a call filling the caller's array can
// cost), and through the package's gammaTable filling that array; beside them the native call
// of the same settings inside the export's floating-point guard, by the SSE2 kernels (the
// native width with WebAssembly's two lanes) and by the widest, for scale
// (build/default/bench/call_timing --calls, where it is built). Each measure is a mix of
// settings called in turn: nine gammas, five of the power curve and four of the toe curve, at
// four ranges (full-range codes 255 to 131071), and both shapes' together. TRIALS trials of
// each, trial k of every measure (the native ones in processes of their own) before trial
// k + 1 of any, so that a change of load falls on all of them, and each trial starting from
// the next measure; each measure's minimum, median, maximum and spread (interquartile range
// over median) in µs a call, then the package's ratios to the native SSE2 call and to the
// SIMD module's, by minimums and as the median of the trials' own ratios (the steadier
// figures on a loaded machine). Printed, not asserted.
//   node bench/wasm_call_timing.mjs      (after the wasm preset's build; the default preset's
//                                         for the native columns)
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { LIBRARY_MODULES, loadPackage, moduleExport, repositoryRoot } from '../js/test/support.mjs';

const TRIALS = 31;
const CALLS = 3600;  // a trial of one measure: 100 rounds of the nine gammas at four ranges
const POWER_GAMMAS = [0.45, 0.8, 1, 1.4, 1.9];
const TOE_GAMMAS = [2.2, 2.6, 3, 5];
const RANGES = [  // [levelMultiplier, mode, subMode]: full-range codes 255, 1023, 4095, 131071
    [1, 1, 0], [4, 1, 0], [16, 1, 0], [256, 3, 3]];
const settingsOf = (gammas) => gammas.flatMap((gamma) => RANGES.map(
    ([levelMultiplier, mode, subMode]) => ({ gamma, levelMultiplier, peakScale: 255, mode, subMode })));
const MIXES = [
    ['power curve', settingsOf(POWER_GAMMAS)],
    ['toe curve', settingsOf(TOE_GAMMAS)],
    ['both shapes', settingsOf([...POWER_GAMMAS, ...TOE_GAMMAS])],
];

const { gammaTable } = await loadPackage();
const out = new Int32Array(256);
// Each measure's calls, for a mix's settings: the modules' export with the settings as its
// arguments, read beforehand, and the package's gammaTable with them as an object. Each loop
// is written out once per callee, so that the engine sees one callee at each call and calls
// it as directly as it can (loops made from one function share what it learns of their calls).
const argumentsOf = (mix) => mix.map((s) => [s.gamma, s.levelMultiplier, s.peakScale, s.mode, s.subMode]);
const LOOPS = {
    'tevorlin_simd.wasm': ({ generate, address }, mix) => {
        const args = argumentsOf(mix);
        return (calls) => {
            for (let k = 0; k < calls; ++k) {
                const a = args[k % args.length];
                generate(address, a[0], a[1], a[2], a[3], a[4]);
            }
        };
    },
    'tevorlin.wasm': ({ generate, address }, mix) => {
        const args = argumentsOf(mix);
        return (calls) => {
            for (let k = 0; k < calls; ++k) {
                const a = args[k % args.length];
                generate(address, a[0], a[1], a[2], a[3], a[4]);
            }
        };
    },
};
// The SIMD module's call with its table copied into the caller's array: the least any call
// that fills a caller's array costs, and so the package's floor.
const copiedLoop = ({ generate, address, table }, mix) => {
    const args = argumentsOf(mix);
    const view = table();
    return (calls) => {
        for (let k = 0; k < calls; ++k) {
            const a = args[k % args.length];
            generate(address, a[0], a[1], a[2], a[3], a[4]);
            out.set(view);
        }
    };
};
const SIMD_MODULE = `${LIBRARY_MODULES[0]}, called directly`;
const SIMD_MODULE_COPIED = `${LIBRARY_MODULES[0]}, its table copied into the array`;
const PACKAGE = 'the package into a caller\'s Int32Array';
const callers = [];
for (const file of LIBRARY_MODULES) {
    const module = moduleExport(file);
    if (module !== null) {
        callers.push([`${file}, called directly`, (mix) => LOOPS[file](module, mix)]);
    }
}
const simdModule = moduleExport(LIBRARY_MODULES[0]);
if (simdModule !== null) {
    callers.push([SIMD_MODULE_COPIED, (mix) => copiedLoop(simdModule, mix)]);
}
callers.push([PACKAGE, (mix) => (calls) => {
    for (let k = 0; k < calls; ++k) {
        gammaTable(mix[k % mix.length], out);
    }
}]);

const native = path.join(repositoryRoot, 'build', 'default', 'bench', 'call_timing');
const NATIVE_WIDTHS = existsSync(native) ? [['sse2', 'SSE2'], ['fast', 'widest']] : [];
const mixArgument = (mix) => mix.map(
    (s) => [s.gamma, s.levelMultiplier, s.peakScale, s.mode, s.subMode].join(':')).join(',');

const times = new Map();  // measure's name: its trials, µs a call
const record = (name, time) => (times.get(name) ?? times.set(name, []).get(name)).push(time);
const timed = callers.flatMap(([name, make]) => MIXES.map(([mix, settings]) =>
    [`${name}: ${mix}`, make(settings)]));
for (const [, run] of timed) {
    run(20 * CALLS);  // long enough for the engine to optimise every function it runs
}
const loadAtStart = os.loadavg();
for (let trial = 0; trial < TRIALS; ++trial) {
    for (let m = 0; m < timed.length; ++m) {  // each trial from the next measure: no measure
        const [name, run] = timed[(trial + m) % timed.length];  // always comes first
        const started = performance.now();
        run(CALLS);
        record(name, (performance.now() - started) * 1000 / CALLS);
    }
    for (const [width, label] of NATIVE_WIDTHS) {
        const lines = execFileSync(native, ['--calls', width, String(CALLS),
            ...MIXES.map(([, settings]) => mixArgument(settings))], { encoding: 'utf8' })
            .trim().split('\n');
        MIXES.forEach(([mix], m) => record(`native, ${label}: ${mix}`, Number(lines[m])));
    }
}
const loadAtEnd = os.loadavg();

// Minimum, median, maximum and interquartile range over median (quartiles by nearest rank).
function summary(trials) {
    const sorted = [...trials].sort((a, b) => a - b);
    const n = sorted.length;
    const rank = (quarter) => sorted[Math.floor((n - 1) * quarter / 4)];
    const median = n % 2 === 1 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    return { minimum: sorted[0], median, maximum: sorted[n - 1], spread: (rank(3) - rank(1)) / median };
}

const loads = (load) => load.map((l) => l.toFixed(2)).join(', ');
console.log(`node ${path.relative(process.cwd(), process.argv[1])}, ${new Date().toISOString()}`);
console.log(`Node ${process.version} (V8 ${process.versions.v8}), ${os.cpus()[0]?.model ?? '?'}, ` +
            `${os.cpus().length} logical cores`);
console.log(`load average at the start (1, 5, 15 minutes): ${loads(loadAtStart)}`);
console.log(`\nµs a call, ${TRIALS} interleaved trials of ${CALLS} calls: minimum, median, ` +
            'maximum, and spread (interquartile range over median)');
const f = (v) => v.toFixed(3).padStart(8);
for (const [name, trials] of times) {
    const s = summary(trials);
    console.log(`${name.padEnd(66)} ${f(s.minimum)} ${f(s.median)} ${f(s.maximum)} ` +
                `${(100 * s.spread).toFixed(1).padStart(6)}%`);
}
// By minimums, and the median of the trials' own ratios (trial k of one against trial k of
// the other, taken moments apart): the steadier figures under a changing load.
function ratios(name, other) {
    const [a, b] = [times.get(name), times.get(other)];
    const paired = summary(a.map((time, k) => time / b[k])).median;
    return `${(summary(a).minimum / summary(b).minimum).toFixed(3)} ${paired.toFixed(3)}`;
}
console.log('\nthe package\'s call against (by minimums; the median of the trials\' ratios):');
for (const [mix] of MIXES) {
    const against = [[`${SIMD_MODULE}: ${mix}`, 'the SIMD module\'s own call'],
        [`${SIMD_MODULE_COPIED}: ${mix}`, 'the same, its table copied']];
    if (NATIVE_WIDTHS.length > 0) {
        against.unshift([`native, SSE2: ${mix}`, 'the native call, SSE2']);
    }
    for (const [other, label] of against) {
        console.log(`${mix.padEnd(12)} ${label.padEnd(28)} ${ratios(`${PACKAGE}: ${mix}`, other)}`);
    }
}
if (NATIVE_WIDTHS.length === 0) {
    console.log(`(no native columns: ${native} is not built)`);
}
console.log(`\nload average at the end (1, 5, 15 minutes): ${loads(loadAtEnd)}`);
