// SPDX-License-Identifier: MIT
// Tevorlin's gamma tables in JavaScript: the library's own GeneratedGammaCurve, compiled to
// WebAssembly, so the tables are bit for bit those of the native library. The module is
// embedded, so this file loads alike in Node (18 and later), in bundlers and in pages.
import { instantiateEmbedded } from './embedded_module.js';
import { wasmBase64 } from './tevorlin_wasm.js';

/** Number of entries in a table: one per 8-bit input code. */
export const TABLE_SIZE = 256;
/** The accepted range of gamma. */
export const GAMMA_MIN = 0;
export const GAMMA_MAX = 5;

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;

const library = await instantiateEmbedded(wasmBase64);
// The table lives at the module's heap base: nothing of the module's own is there.
const tableAddress = library.__heap_base.value;
const tableEnd = tableAddress + TABLE_SIZE * Int32Array.BYTES_PER_ELEMENT;
if (library.memory.buffer.byteLength < tableEnd) {
    library.memory.grow(Math.ceil((tableEnd - library.memory.buffer.byteLength) / 65536));
}

// A setting as the library takes it: a whole number in the int32 range. WebAssembly would
// wrap any other number modulo 2^32 without a word.
function int32Setting(name, value) {
    if (typeof value !== 'number') {
        throw new TypeError(`${name} must be a number, not ${typeof value}`);
    }
    if (!Number.isInteger(value) || value < INT32_MIN || value > INT32_MAX) {
        throw new RangeError(
            `${name} must be a whole number from ${INT32_MIN} to ${INT32_MAX}, not ${value}`);
    }
    return value;
}

/**
 * The gamma table for the given settings: an Int32Array of 256 output codes, one per 8-bit
 * input code, exactly as the native library's GeneratedGammaCurve fills it.
 */
export function gammaTable({ gamma, levelMultiplier = 16, peakScale = 255, mode = 1,
                             subMode = 0 } = {}) {
    if (typeof gamma !== 'number') {
        throw new TypeError(`gamma must be a number, not ${typeof gamma}`);
    }
    if (!(gamma >= GAMMA_MIN && gamma <= GAMMA_MAX)) {
        throw new RangeError(`gamma must lie from ${GAMMA_MIN} to ${GAMMA_MAX}, not ${gamma}`);
    }
    const settings = [
        int32Setting('levelMultiplier', levelMultiplier), int32Setting('peakScale', peakScale),
        int32Setting('mode', mode), int32Setting('subMode', subMode),
    ];
    const status = library.GeneratedGammaCurve(tableAddress, gamma, ...settings);
    if (status !== 0) {
        throw new RangeError(`gamma must lie from ${GAMMA_MIN} to ${GAMMA_MAX}, not ${gamma}`);
    }
    return new Int32Array(library.memory.buffer, tableAddress, TABLE_SIZE).slice();
}
