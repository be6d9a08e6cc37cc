// SPDX-License-Identifier: MIT
// What the JavaScript tests share: where they find the built package, the repository's files
// and the native tool, how they run the tool, and a seeded random stream.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

export const repositoryRoot = fileURLToPath(new URL('../../', import.meta.url));
// The package assembled by the wasm build (TEVORLIN_NPM_DIR names another one).
export const packageDir = process.env.TEVORLIN_NPM_DIR ??
    path.join(repositoryRoot, 'build', 'wasm', 'npm');
export const loadPackage = (file = 'index.js') =>
    import(pathToFileURL(path.join(packageDir, file)).href);

// The library's two builds beside the package: its fast path in 128-bit SIMD (the one the
// main entry embeds), and in scalar code. Each must give the same tables, and so must the
// writers' module, which tevorlin/files tabulates with; moduleTables(file) calls one directly
// (null when it is not built there), and moduleExport(file) gives its export itself,
// `generate`, the `address` of a table for it and `table()`, that table.
export const LIBRARY_MODULES = ['tevorlin_simd.wasm', 'tevorlin.wasm'];
export const WRITERS_MODULE = 'tevorlin_writers.wasm';
export function moduleExport(file) {
    const modulePath = path.join(path.dirname(packageDir), file);
    if (!existsSync(modulePath)) {
        return null;
    }
    const bytes = readFileSync(modulePath);
    const { exports } = new WebAssembly.Instance(new WebAssembly.Module(bytes), {});
    // The library's modules leave their heap to the host; the writers' hold tables of their own.
    const address = exports.__heap_base?.value ?? exports.tablesAddress();
    if (exports.memory.buffer.byteLength < address + 1024) {
        exports.memory.grow(1);
    }
    return {
        generate: exports.GeneratedGammaCurve,
        address,
        table: () => new Int32Array(exports.memory.buffer, address, 256),
    };
}
export function moduleTables(file) {
    const module = moduleExport(file);
    return module && (({ gamma, levelMultiplier = 16, peakScale = 255, mode = 1, subMode = 0 }) => {
        module.generate(module.address, gamma, levelMultiplier, peakScale, mode, subMode);
        return module.table();
    });
}

// The native build's tevorlin-curve, or the one TEVORLIN_CURVE names.
export const toolPath = process.env.TEVORLIN_CURVE ??
    path.join(repositoryRoot, 'build', 'default', 'tools', 'tevorlin-curve');

// What the tool prints for the gammas (as texts) and settings, with further options `output`:
// text, or bytes with { encoding: 'buffer' }; `env` adds to the environment.
export function runTool(gammaTexts, s, output, { encoding = 'utf8', env = {} } = {}) {
    return execFileSync(toolPath, [`--gamma=${gammaTexts.join(',')}`,
        `--multiplier=${s.levelMultiplier}`, `--peak-scale=${s.peakScale}`, `--mode=${s.mode}`,
        `--sub-mode=${s.subMode}`, ...output],
        { encoding, maxBuffer: 1 << 26, env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
}

// A small seeded generator of numbers in [0, 1), so that a failure names settings that can
// be run again.
export function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 4294967296;
    };
}

// FNV-1a, 64-bit, over each entry's four bytes in little-endian order, in two 32-bit halves:
// times 0x100000001B3 = 2^40 + 0x1B3 modulo 2^64, with Math.imul for each half's low 32 bits
// and the low half's carry exact in a double (lo * 0x1B3 is below 2^41).
export function digestTable(digest, table) {
    let [hi, lo] = digest;
    for (const entry of table) {
        for (let shift = 0; shift < 32; shift += 8) {
            lo = (lo ^ ((entry >>> shift) & 0xff)) >>> 0;
            const low = Math.imul(lo, 0x1b3) >>> 0;
            hi = (Math.imul(hi, 0x1b3) + (lo * 0x1b3 - low) / 0x100000000 + (lo << 8)) >>> 0;
            lo = low;
        }
    }
    return [hi, lo];
}

export const hex32 = (value) => value.toString(16).padStart(8, '0');

// The reference sweep's settings, as the C and Python tests read them too.
export const SWEEP_SETTINGS =
    JSON.parse(readFileSync(path.join(repositoryRoot, 'support/reference_sweep.json'), 'utf8'));

// The reference sweep's digests, one line per group of settings as
// tests/golden/sweep_digests.txt holds them, for a gammaTable(settings) and the sweep's
// settings. Written to stand alone beside digestTable and hex32, so that the browser test can
// run it in a page.
export function sweepDigests(gammaTable, { modes, multipliers, peakScales, hundredths, moreGammas }) {
    // g / 100 for g up to hundredths, then the further gammas (1.9 and the double after it, 5).
    const gammas = [...Array(hundredths + 1).keys()].map((g) => g / 100).concat(moreGammas);
    const lines = [];
    for (const [mode, subMode] of modes) {
        for (const levelMultiplier of multipliers) {
            for (const peakScale of peakScales) {
                let digest = [0xcbf29ce4, 0x84222325];
                for (const gamma of gammas) {
                    digest = digestTable(digest,
                        gammaTable({ gamma, levelMultiplier, peakScale, mode, subMode }));
                }
                lines.push(`mode ${mode}/${subMode} multiplier ${levelMultiplier} ` +
                    `peakScale ${peakScale}: ${hex32(digest[0])}${hex32(digest[1])}`);
            }
        }
    }
    return lines;
}
