// SPDX-License-Identifier: MIT
// What the JavaScript tests share: where they find the built package, the repository's files
// and the native tool, how they run the tool, and a seeded random stream.
import { execFileSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

export const repositoryRoot = fileURLToPath(new URL('../../', import.meta.url));
// The package assembled by the wasm build (TEVORLIN_NPM_DIR names another one).
export const packageDir = process.env.TEVORLIN_NPM_DIR ??
    path.join(repositoryRoot, 'build', 'wasm', 'npm');
export const loadPackage = (file = 'index.js') =>
    import(pathToFileURL(path.join(packageDir, file)).href);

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

// FNV-1a, 64-bit, over each entry's four bytes in little-endian order, in two 32-bit halves.
export function digestTable(digest, table) {
    let [hi, lo] = digest;
    for (const entry of table) {
        for (let byte = 0; byte < 4; ++byte) {
            lo = (lo ^ ((entry >>> (8 * byte)) & 0xff)) >>> 0;
            // times 0x100000001B3 = 2^40 + 0x1B3, modulo 2^64
            const low = lo * 0x1b3;
            const carry = Math.floor(low / 0x100000000);
            hi = (hi * 0x1b3 + carry + ((lo << 8) >>> 0)) % 0x100000000;
            lo = low % 0x100000000;
        }
    }
    return [hi, lo];
}

export const hex32 = (value) => value.toString(16).padStart(8, '0');
