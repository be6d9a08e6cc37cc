// SPDX-License-Identifier: MIT
// Tevorlin's gamma tables in JavaScript: the library's own GeneratedGammaCurve, compiled to
// WebAssembly, so the tables are bit for bit those of the native library. The module is
// embedded twice, its fast path in 128-bit SIMD and in scalar code: the same tables, the
// first where the engine validates it. ready() instantiates one, once, and gammaTable()
// needs it done. index.js awaits it at load, index.cjs (made from this file) compiles it
// synchronously, as Node allows.
import { instantiateEmbedded } from './embedded_module.js';
import { simdWasmBase64 } from './tevorlin_simd_wasm.js';
import { wasmBase64 } from './tevorlin_wasm.js';

/** Number of entries in a table: one per 8-bit input code. */
export const TABLE_SIZE = 256;
/** The accepted range of gamma. */
export const GAMMA_MIN = 0;
export const GAMMA_MAX = 5;

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;
const SETTINGS = ['gamma', 'levelMultiplier', 'peakScale', 'mode', 'subMode'];

let library = null;
let tableAddress = 0;
let tableView = new Int32Array(0);  // the table in the module's memory, made again if detached
let loading = null;

// Takes the instantiated module's exports. The table lives at the module's heap base:
// nothing of the module's own is there.
function useLibrary(exports) {
    const start = exports.__heap_base.value;
    const end = start + TABLE_SIZE * Int32Array.BYTES_PER_ELEMENT;
    if (exports.memory.buffer.byteLength < end) {
        exports.memory.grow(Math.ceil((end - exports.memory.buffer.byteLength) / 65536));
    }
    tableAddress = start;
    library = exports;
}

function tableInMemory() {
    if (tableView.length === 0) {
        tableView = new Int32Array(library.memory.buffer, tableAddress, TABLE_SIZE);
    }
    return tableView;
}

/** Instantiates the module, once; gammaTable may be called when the promise resolves. */
export function ready() {
    if (library !== null) {
        return Promise.resolve();
    }
    loading ??= instantiateEmbedded(simdWasmBase64, wasmBase64).then(useLibrary);
    return loading;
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

// The settings as a plain object of known keys: a misspelt key would otherwise leave its
// setting at the default without a word.
function checkedSettings(settings) {
    const prototype = settings !== null && typeof settings === 'object' ?
        Object.getPrototypeOf(settings) : undefined;
    if (prototype !== Object.prototype && prototype !== null) {
        throw new TypeError('settings must be a plain object such as { gamma: 2.2 }, not ' +
                            (settings === null ? 'null' : Array.isArray(settings) ? 'an array' :
                                typeof settings));
    }
    for (const key of Object.keys(settings)) {
        if (!SETTINGS.includes(key)) {
            throw new TypeError(`unknown setting '${key}' (the settings are ${SETTINGS.join(', ')})`);
        }
    }
    return settings;
}

/**
 * The gamma table for the given settings: 256 output codes, one per 8-bit input code, exactly
 * as the native library's GeneratedGammaCurve fills them; in `out` when given (an Int32Array
 * of 256 entries, filled and returned), else in a new Int32Array.
 */
export function gammaTable(settings, out) {
    const { gamma, levelMultiplier = 16, peakScale = 255, mode = 1, subMode = 0 } =
        checkedSettings(settings);
    if (out !== undefined && !(out instanceof Int32Array && out.length === TABLE_SIZE)) {
        throw new TypeError(`out must be an Int32Array of ${TABLE_SIZE} entries`);
    }
    if (typeof gamma !== 'number') {
        throw new TypeError(`gamma must be a number, not ${typeof gamma}`);
    }
    if (!(gamma >= GAMMA_MIN && gamma <= GAMMA_MAX)) {
        throw new RangeError(`gamma must lie from ${GAMMA_MIN} to ${GAMMA_MAX}, not ${gamma}`);
    }
    const values = [
        int32Setting('levelMultiplier', levelMultiplier), int32Setting('peakScale', peakScale),
        int32Setting('mode', mode), int32Setting('subMode', subMode),
    ];
    if (library === null) {
        throw new Error('the module is not instantiated yet: await ready() first');
    }
    library.GeneratedGammaCurve(tableAddress, gamma, ...values);
    const table = tableInMemory();
    if (out === undefined) {
        return table.slice();
    }
    out.set(table);
    return out;
}
