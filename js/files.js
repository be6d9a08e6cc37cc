// SPDX-License-Identifier: MIT
// What tevorlin-curve writes for tables of the given settings: its text, CSV, JSON and C
// formats, its SVG plot, and the files colour tools read (a .cube or .spi1d 1D LUT, an ICC
// display profile whose vcgt tag holds the tables, an ArgyllCMS .cal) and the warnings the
// tool prints beside them. They are made by the tool's own writers,
// compiled to WebAssembly, so they are byte for byte the tool's output. The same module gives
// the full-range code and a toe curve's figures from the library's own code.
import { instantiateEmbeddedSync } from './embedded_module.js';
import { gammaTable, TABLE_SIZE } from './index.js';
import { writersWasmBase64 } from './tevorlin_writers_wasm.js';

// The writers' module, compiled the first time a file is asked for: a page that never asks
// loads faster.
let compiledWriters = null;
const writersModule = () => (compiledWriters ??= instantiateEmbeddedSync(writersWasmBase64));
const FORMATS = { text: 0, csv: 1, json: 2, c: 3, svg: 4, cube: 5, spi1d: 6, icc: 7, cal: 8,
    warnings: 9 };
// The latest creation time a profile can state: the end of 9999.
const LATEST_TIME = 253402300799;

function writeFile(format, settings, creationTime, panelGamma = 1) {
    if (settings === null || typeof settings !== 'object') {
        throw new TypeError('settings must be an object');
    }
    const given = Array.isArray(settings.gamma) ? settings.gamma : [settings.gamma];
    const peaks = Array.isArray(settings.peakScale) ? settings.peakScale : [settings.peakScale ?? 255];
    const colourFile = FORMATS[format] > FORMATS.svg;
    if (colourFile && given.length !== 1 && given.length !== 3) {
        throw new RangeError('colour-tool formats take one gamma or three (red, green, blue), ' +
                             `not ${given.length}`);
    }
    const writers = writersModule();
    if (given.length < 1 || given.length > writers.maxTables()) {
        throw new RangeError(`give from 1 to ${writers.maxTables()} gammas, not ${given.length}`);
    }
    if (new Set(given).size !== given.length) {
        throw new RangeError('each gamma may be given once');
    }
    if (peaks.length !== 1 && peaks.length !== 3) {
        throw new RangeError(`give one peakScale or three (red, green, blue), not ${peaks.length}`);
    }
    for (const peakScale of peaks) {
        gammaTable({ ...settings, gamma: given[0], peakScale });  // refuses what it refuses
    }
    const { memory } = writers;
    new Float64Array(memory.buffer, writers.gammasAddress(), given.length).set(given);
    new Int32Array(memory.buffer, writers.peakScalesAddress(), peaks.length).set(peaks);
    const count = writers.pairTables(given.length, peaks.length, colourFile ? 1 : 0);
    if (count < 0) {
        throw new RangeError(new TextDecoder().decode(
            new Uint8Array(memory.buffer, writers.resultAddress(), -count)));
    }
    const gammas = [...new Float64Array(memory.buffer, writers.gammasAddress(), count)];
    const pairedPeaks = [...new Int32Array(memory.buffer, writers.peakScalesAddress(), count)];
    const tables = new Int32Array(memory.buffer, writers.tablesAddress(), count * TABLE_SIZE);
    gammas.forEach((gamma, i) => {
        gammaTable({ ...settings, gamma, peakScale: pairedPeaks[i] },
            tables.subarray(i * TABLE_SIZE, (i + 1) * TABLE_SIZE));
    });
    const { levelMultiplier = 16, mode = 1, subMode = 0 } = settings;
    const length = writers.writeFile(FORMATS[format], count, levelMultiplier, pairedPeaks[0],
        mode, subMode, creationTime, panelGamma);
    const bytes = new Uint8Array(memory.buffer, writers.resultAddress(), Math.abs(length));
    if (length < 0) {
        throw new RangeError(new TextDecoder().decode(bytes));
    }
    return bytes.slice();
}

const text = (format, settings) => new TextDecoder().decode(writeFile(format, settings, 0));

/**
 * The tables as tevorlin-curve prints them: format 'text' (the default), 'csv', 'json' or
 * 'c'; settings.gamma is one gamma or an array of them.
 */
export function tableText(settings, format = 'text') {
    if (!['text', 'csv', 'json', 'c'].includes(format)) {
        throw new RangeError(`format must be text, csv, json or c, not ${format}`);
    }
    return text(format, settings);
}

/** The SVG plot of the tables that tevorlin-curve --plot draws. */
export function svgPlot(settings) {
    return text('svg', settings);
}

/**
 * The full-range output code of these settings (gamma aside): levelMultiplier × the mode's
 * base level count − 1, wrapping to 32 bits as a call does; the code a linear table ends on.
 */
export function fullRangeCode(settings) {
    gammaTable({ ...settings, gamma: 0 });  // refuses the settings gammaTable refuses
    const { levelMultiplier = 16, mode = 1, subMode = 0 } = settings;
    return writersModule().fullRangeCode(levelMultiplier, mode, subMode);
}

/**
 * What a toe curve (gamma above 1.9) is built from, by the library's own code: the knee, the
 * toe's length, the segment's slope term P and its offset; null for a power curve.
 */
export function toeFigures(settings) {
    gammaTable(settings);  // refuses what gammaTable refuses
    const { gamma, levelMultiplier = 16, peakScale = 255, mode = 1, subMode = 0 } = settings;
    const writers = writersModule();
    if (!writers.writeToeFigures(gamma, levelMultiplier, peakScale, mode, subMode)) {
        return null;
    }
    const [knee, toeLength, slope, powerOffset] =
        new Float64Array(writers.memory.buffer, writers.toeFiguresAddress(), 4);
    return { knee, toeLength, slope, powerOffset };
}

/** A 1D .cube LUT of the tables: each entry as code / full-range code, clamped to 0..1. */
export function cubeFile(settings) {
    return text('cube', settings);
}

/** An OpenColorIO .spi1d LUT of the tables: one component for one gamma, three for three. */
export function spi1dFile(settings) {
    return text('spi1d', settings);
}

/**
 * An ICC display profile (version 2.4) of the display with the tables loaded: tone curves of
 * the panel's light, drive^panelGamma (default 1), and the tables as 16-bit ramps in its vcgt
 * tag; creationTime, in whole seconds since 1970 (UTC), dates it (default: now).
 */
export function iccProfile(settings, { creationTime = Math.floor(Date.now() / 1000),
    panelGamma = 1 } = {}) {
    if (!Number.isInteger(creationTime) || creationTime < 0 || creationTime > LATEST_TIME) {
        throw new RangeError(
            `creationTime must be whole seconds from 0 to ${LATEST_TIME}, not ${creationTime}`);
    }
    if (typeof panelGamma !== 'number' || !(panelGamma > 0 && panelGamma <= 5)) {
        throw new RangeError(`panelGamma must be a number above 0, up to 5, not ${panelGamma}`);
    }
    return writeFile('icc', settings, creationTime, panelGamma);
}

/** An ArgyllCMS calibration file (.cal), which dispwin loads and iccvcgt -i puts in a profile. */
export function calFile(settings) {
    return text('cal', settings);
}

/**
 * What tevorlin-curve says on stderr beside a colour-tool file of these settings, a line each
 * (without its "tevorlin-curve: "): clamped entries, a table that falls, one that stops short
 * of full drive; empty when there is nothing to say.
 */
export function colourWarnings(settings) {
    return text('warnings', settings).split('\n').filter((line) => line !== '');
}
