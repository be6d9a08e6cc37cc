// SPDX-License-Identifier: MIT
// Tevorlin's gamma tables in JavaScript: the library's own GeneratedGammaCurve, compiled to
// WebAssembly (its fast path in 128-bit SIMD), so the tables are bit for bit those of the
// native library. The module is compiled synchronously by the first call, not at import:
// importing does nothing, so bundlers may drop what a program does not call, and every entry
// (import, require, a bundle of any target) is ready at once.
import { instantiateEmbedded } from './embedded_module.js';
import { checkedGamma, readSettings, TABLE_SIZE } from './settings.js';
import { simdWasmHex } from './tevorlin_simd_wasm.js';

export { GAMMA_MAX, GAMMA_MIN, TABLE_SIZE } from './settings.js';

const NEEDS = 'WebAssembly SIMD (Chrome 91, Firefox 89, Safari 16.4, Node 16.4 and later)';

let library = null;
let tableAddress = 0;
let tableView = new Int32Array(0);  // the table in the module's memory, made again if detached

// The module's exports, instantiated the first time. The table lives at the module's heap
// base: nothing of the module's own is there.
function instantiated() {
    if (library === null) {
        const exports = instantiateEmbedded(simdWasmHex, NEEDS);
        const start = exports.__heap_base.value;
        const end = start + TABLE_SIZE * Int32Array.BYTES_PER_ELEMENT;
        if (exports.memory.buffer.byteLength < end) {
            exports.memory.grow(Math.ceil((end - exports.memory.buffer.byteLength) / 65536));
        }
        tableAddress = start;
        library = exports;
    }
    return library;
}

function tableInMemory() {
    if (tableView.length === 0) {
        tableView = new Int32Array(library.memory.buffer, tableAddress, TABLE_SIZE);
    }
    return tableView;
}

/**
 * Instantiates the module now rather than at the first call; never needed, kept for callers
 * that await it. Rejects where the engine cannot run the module.
 */
export function ready() {
    try {
        instantiated();
        return Promise.resolve();
    } catch (error) {
        return Promise.reject(error);
    }
}

/**
 * The gamma table for the given settings: 256 output codes, one per 8-bit input code, exactly
 * as the native library's GeneratedGammaCurve fills them; in `out` when given (an Int32Array
 * of 256 entries, filled and returned), else in a new Int32Array.
 */
export function gammaTable(settings, out) {
    const { gamma, levelMultiplier, peakScale, mode, subMode } = readSettings(settings);
    if (out !== undefined && !(out instanceof Int32Array && out.length === TABLE_SIZE)) {
        throw new TypeError(`out must be an Int32Array of ${TABLE_SIZE} entries`);
    }
    const checked = checkedGamma(gamma);
    instantiated().GeneratedGammaCurve(tableAddress, checked, levelMultiplier, peakScale, mode,
        subMode);
    const table = tableInMemory();
    if (out === undefined) {
        return table.slice();
    }
    out.set(table);
    return out;
}
