// SPDX-License-Identifier: MIT
// The files colour tools read, for tables of the given settings: a .cube or .spi1d 1D LUT and
// an ICC display profile whose vcgt tag holds the tables. They are made by tevorlin-curve's
// own writers, compiled to WebAssembly, so they are byte for byte the tool's files.
import { instantiateEmbeddedSync } from './embedded_module.js';
import { gammaTable, TABLE_SIZE } from './index.js';
import { writersWasmBase64 } from './tevorlin_writers_wasm.js';

// The writers' module, compiled the first time a file is asked for: a page that never asks
// loads faster.
let compiledWriters = null;
const writersModule = () => (compiledWriters ??= instantiateEmbeddedSync(writersWasmBase64));
const COLOUR_FORMATS = { cube: 0, spi1d: 1, icc: 2 };
// The latest creation time a profile can state: the end of 9999.
const LATEST_TIME = 253402300799;

function writeFile(format, settings, creationTime) {
    if (settings === null || typeof settings !== 'object') {
        throw new TypeError('settings must be an object');
    }
    const gammas = Array.isArray(settings.gamma) ? settings.gamma : [settings.gamma];
    if (gammas.length !== 1 && gammas.length !== 3) {
        throw new RangeError('colour-tool formats take one gamma or three (red, green, blue), ' +
                             `not ${gammas.length}`);
    }
    if (new Set(gammas).size !== gammas.length) {
        throw new RangeError('each gamma may be given once');
    }
    const colourWriters = writersModule();
    const { memory } = colourWriters;
    const tables = new Int32Array(memory.buffer, colourWriters.tablesAddress(), 3 * TABLE_SIZE);
    gammas.forEach((gamma, i) => {
        gammaTable({ ...settings, gamma }, tables.subarray(i * TABLE_SIZE, (i + 1) * TABLE_SIZE));
    });
    const { levelMultiplier = 16, peakScale = 255, mode = 1, subMode = 0 } = settings;
    const length = colourWriters.writeColourFile(COLOUR_FORMATS[format], gammas.length, gammas[0],
        gammas[1] ?? 0, gammas[2] ?? 0, levelMultiplier, peakScale, mode, subMode, creationTime);
    const bytes = new Uint8Array(memory.buffer, colourWriters.resultAddress(), Math.abs(length));
    if (length < 0) {
        throw new RangeError(new TextDecoder().decode(bytes));
    }
    return bytes.slice();
}

/** A 1D .cube LUT of the tables: each entry as code / full-range code, clamped to 0..1. */
export function cubeFile(settings) {
    return new TextDecoder().decode(writeFile('cube', settings, 0));
}

/** An OpenColorIO .spi1d LUT of the tables: one component for one gamma, three for three. */
export function spi1dFile(settings) {
    return new TextDecoder().decode(writeFile('spi1d', settings, 0));
}

/**
 * An ICC display profile (version 2.4) whose vcgt tag holds the tables as 16-bit ramps;
 * creationTime, in whole seconds since 1970 (UTC), dates it (default: now).
 */
export function iccProfile(settings, { creationTime = Math.floor(Date.now() / 1000) } = {}) {
    if (!Number.isInteger(creationTime) || creationTime < 0 || creationTime > LATEST_TIME) {
        throw new RangeError(
            `creationTime must be whole seconds from 0 to ${LATEST_TIME}, not ${creationTime}`);
    }
    return writeFile('icc', settings, creationTime);
}
