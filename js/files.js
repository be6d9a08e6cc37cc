// SPDX-License-Identifier: MIT
// What tevorlin-curve writes for tables of the given settings: its text, CSV, JSON and C
// formats, its SVG plot, and the files colour tools read (a .cube or .spi1d 1D LUT, an ICC
// display profile whose vcgt tag holds the tables, an ArgyllCMS .cal) and the warnings the
// tool prints beside them. They are made by the tool's own writers, compiled to WebAssembly,
// so they are byte for byte the tool's output. The same module holds the library (its scalar
// fast path: the same tables) for the tables and a toe curve's figures, so this entry carries
// one module, compiled by the first call.
import { instantiateEmbedded } from './embedded_module.js';
import { checkedGamma, checkedGammas, checkPlainObject, readSettings, TABLE_SIZE } from './settings.js';
import { writersWasmHex } from './tevorlin_writers_wasm.js';

let compiledWriters = null;
function writersModule() {
    if (compiledWriters === null) {
        compiledWriters = instantiateEmbedded(writersWasmHex, 'WebAssembly');
    }
    return compiledWriters;
}
const FORMATS = { text: 0, csv: 1, json: 2, c: 3, svg: 4, cube: 5, spi1d: 6, icc: 7, cal: 8,
    warnings: 9 };
// The latest creation time a profile can state: the end of 9999.
const LATEST_TIME = 253402300799;

// The file of `format` for settings read by readSettings with its peak scales, its gammas
// checked; the tables paired with their gammas and peak scales by the tool's own rule.
function writeFile(format, settings, gammas, creationTime, panelGamma = 1) {
    const colourFile = FORMATS[format] > FORMATS.svg;
    if (colourFile && gammas.length !== 1 && gammas.length !== 3) {
        throw new RangeError('colour-tool formats take one gamma or three (red, green, blue), ' +
                             `not ${gammas.length}`);
    }
    const writers = writersModule();
    if (gammas.length < 1 || gammas.length > writers.maxTables()) {
        throw new RangeError(`give from 1 to ${writers.maxTables()} gammas, not ${gammas.length}`);
    }
    if (new Set(gammas).size !== gammas.length) {
        throw new RangeError('each gamma may be given once');
    }
    const { levelMultiplier, peakScale: peaks, mode, subMode } = settings;
    if (peaks.length !== 1 && peaks.length !== 3) {
        throw new RangeError(`give one peakScale or three (red, green, blue), not ${peaks.length}`);
    }
    new Float64Array(writers.memory.buffer, writers.gammasAddress(), gammas.length).set(gammas);
    new Int32Array(writers.memory.buffer, writers.peakScalesAddress(), peaks.length).set(peaks);
    const count = writers.pairTables(gammas.length, peaks.length, colourFile ? 1 : 0);
    if (count < 0) {
        throw new RangeError(new TextDecoder().decode(
            new Uint8Array(writers.memory.buffer, writers.resultAddress(), -count)));
    }
    // Views made after the call that may have grown the memory.
    const pairedGammas = new Float64Array(writers.memory.buffer, writers.gammasAddress(), count);
    const pairedPeaks = new Int32Array(writers.memory.buffer, writers.peakScalesAddress(), count);
    const tables = writers.tablesAddress();
    for (let i = 0; i < count; ++i) {
        writers.GeneratedGammaCurve(tables + i * TABLE_SIZE * Int32Array.BYTES_PER_ELEMENT,
            pairedGammas[i], levelMultiplier, pairedPeaks[i], mode, subMode);
    }
    const length = writers.writeFile(FORMATS[format], count, levelMultiplier, pairedPeaks[0],
        mode, subMode, creationTime, panelGamma);
    const bytes = new Uint8Array(writers.memory.buffer, writers.resultAddress(), Math.abs(length));
    if (length < 0) {
        throw new RangeError(new TextDecoder().decode(bytes));
    }
    return bytes.slice();
}

// The settings as a file of the tool's takes them: one gamma or several, one peak scale or three.
function readFileSettings(settings) {
    const read = readSettings(settings, { severalPeakScales: true });
    return { read, gammas: checkedGammas(read.gamma) };
}

function fileText(format, tableSettings) {
    const { read, gammas } = readFileSettings(tableSettings);
    return new TextDecoder().decode(writeFile(format, read, gammas, 0));
}

/**
 * The tables as tevorlin-curve prints them: format 'text' (the default), 'csv', 'json' or
 * 'c'; settings.gamma is one gamma or an array of them.
 */
export function tableText(settings, format = 'text') {
    if (typeof format !== 'string') {
        throw new TypeError(`format must be a string, not ${typeof format}`);
    }
    if (!['text', 'csv', 'json', 'c'].includes(format)) {
        throw new RangeError(`format must be text, csv, json or c, not ${format}`);
    }
    return fileText(format, settings);
}

/** The SVG plot of the tables that tevorlin-curve --plot draws. */
export function svgPlot(settings) {
    return fileText('svg', settings);
}

/**
 * The full-range output code of these settings (gamma aside): levelMultiplier × the mode's
 * base level count − 1, wrapping to 32 bits as a call does; the code a linear table ends on.
 */
export function fullRangeCode(settings) {
    const { levelMultiplier, mode, subMode } = readSettings(settings);
    return writersModule().fullRangeCode(levelMultiplier, mode, subMode);
}

/**
 * What a toe curve (gamma above 1.9) is built from, by the library's own code: the knee, the
 * toe's length, the segment's slope term P and its offset; null for a power curve.
 */
export function toeFigures(settings) {
    const { gamma, levelMultiplier, peakScale, mode, subMode } = readSettings(settings);
    const writers = writersModule();
    if (!writers.writeToeFigures(checkedGamma(gamma), levelMultiplier, peakScale, mode, subMode)) {
        return null;
    }
    const [knee, toeLength, slope, powerOffset] =
        new Float64Array(writers.memory.buffer, writers.toeFiguresAddress(), 4);
    return { knee, toeLength, slope, powerOffset };
}

/** A 1D .cube LUT of the tables: each entry as code / full-range code, clamped to 0..1. */
export function cubeFile(settings) {
    return fileText('cube', settings);
}

/** An OpenColorIO .spi1d LUT of the tables: one component for one gamma, three for three. */
export function spi1dFile(settings) {
    return fileText('spi1d', settings);
}

/**
 * An ICC display profile (version 2.4) of the display with the tables loaded: tone curves of
 * the panel's light, drive^options.panelGamma (default 1), and the tables as 16-bit ramps in
 * its vcgt tag; options.creationTime, in whole seconds since 1970 (UTC), dates it (default:
 * now).
 */
export function iccProfile(settings, options = {}) {
    const { read, gammas } = readFileSettings(settings);
    checkPlainObject('options', options, '{ creationTime: 1700000000 }',
        ['creationTime', 'panelGamma']);
    const { creationTime = Math.floor(Date.now() / 1000), panelGamma = 1 } = options;
    if (typeof creationTime !== 'number') {
        throw new TypeError(`creationTime must be a number, not ${typeof creationTime}`);
    }
    if (!Number.isInteger(creationTime) || creationTime < 0 || creationTime > LATEST_TIME) {
        throw new RangeError(
            `creationTime must be whole seconds from 0 to ${LATEST_TIME}, not ${creationTime}`);
    }
    if (typeof panelGamma !== 'number') {
        throw new TypeError(`panelGamma must be a number, not ${typeof panelGamma}`);
    }
    if (!(panelGamma > 0 && panelGamma <= 5)) {
        throw new RangeError(`panelGamma must be a number above 0, up to 5, not ${panelGamma}`);
    }
    return writeFile('icc', read, gammas, creationTime, panelGamma);
}

/** An ArgyllCMS calibration file (.cal), which dispwin loads and iccvcgt -i puts in a profile. */
export function calFile(settings) {
    return fileText('cal', settings);
}

/**
 * What tevorlin-curve says on stderr beside a colour-tool file of these settings, a line each
 * (without its "tevorlin-curve: "): clamped entries, a table that falls, one that stops short
 * of full drive; empty when there is nothing to say.
 */
export function colourWarnings(settings) {
    return fileText('warnings', settings).split('\n').filter((line) => line !== '');
}
