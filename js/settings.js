// SPDX-License-Identifier: MIT
// The settings as every function of the package takes them: read once each (a getter runs
// once, so a table and a file's header cannot disagree), and checked before any module is
// called, with a TypeError naming a key of the wrong type or an unknown key, and a
// RangeError naming a value out of range.

/** Number of entries in a table: one per 8-bit input code. */
export const TABLE_SIZE = 256;
/** The accepted range of gamma. */
export const GAMMA_MIN = 0;
export const GAMMA_MAX = 5;

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;
const SETTINGS = ['gamma', 'levelMultiplier', 'peakScale', 'mode', 'subMode'];

// What a value is, for a message: 'null', 'an array', 'a Float64Array', 'string'.
function describe(value) {
    if (value === null) return 'null';
    if (Array.isArray(value)) return 'an array';
    const name = typeof value === 'object' ? Object.getPrototypeOf(value)?.constructor?.name : '';
    return name && name !== 'Object' ? `a ${name}` : typeof value;
}

// Throws unless `value` is a plain object whose keys are all among `keys`: a misspelt key
// would otherwise leave its setting at the default without a word.
export function checkPlainObject(name, value, example, keys) {
    const prototype = value !== null && typeof value === 'object' ?
        Object.getPrototypeOf(value) : undefined;
    if (prototype !== Object.prototype && prototype !== null) {
        throw new TypeError(`${name} must be a plain object such as ${example}, not ${describe(value)}`);
    }
    for (const key of Object.keys(value)) {
        if (!keys.includes(key)) {
            throw new TypeError(`unknown ${name === 'settings' ? 'setting' : 'option'} '${key}' ` +
                                `(the ${name} are ${keys.join(', ')})`);
        }
    }
}

// A setting as the library takes it: a whole number in the int32 range. WebAssembly would
// wrap any other number modulo 2^32 without a word.
function int32Setting(name, value) {
    if (typeof value !== 'number') {
        throw new TypeError(`${name} must be a number, not ${describe(value)}`);
    }
    if (!Number.isInteger(value) || value < INT32_MIN || value > INT32_MAX) {
        throw new RangeError(
            `${name} must be a whole number from ${INT32_MIN} to ${INT32_MAX}, not ${value}`);
    }
    return value;
}

/** Returns gamma if it is a number from GAMMA_MIN to GAMMA_MAX; throws otherwise. */
export function checkedGamma(gamma) {
    if (typeof gamma !== 'number') {
        throw new TypeError(`gamma must be a number, not ${describe(gamma)}`);
    }
    if (!(gamma >= GAMMA_MIN && gamma <= GAMMA_MAX)) {
        throw new RangeError(`gamma must lie from ${GAMMA_MIN} to ${GAMMA_MAX}, not ${gamma}`);
    }
    return gamma;
}

// One peak scale or several (red, green and blue's own), as an array of checked ones.
function checkedPeakScales(peakScale) {
    if (typeof peakScale === 'number') {
        return [int32Setting('peakScale', peakScale)];
    }
    if (!Array.isArray(peakScale)) {
        throw new TypeError(
            `peakScale must be a number or an array of numbers, not ${describe(peakScale)}`);
    }
    return Array.from(peakScale, (value) => int32Setting('peakScale', value));
}

/**
 * The settings read once, the defaults filled in, every one but gamma checked; gamma as given,
 * for the caller to check as one gamma or several. With severalPeakScales, peakScale may be
 * an array too (the tool's files take three) and is returned as an array.
 */
export function readSettings(settings, { severalPeakScales = false } = {}) {
    checkPlainObject('settings', settings, '{ gamma: 2.2 }', SETTINGS);
    const { gamma, levelMultiplier = 16, peakScale = 255, mode = 1, subMode = 0 } = settings;
    return {
        gamma,
        levelMultiplier: int32Setting('levelMultiplier', levelMultiplier),
        peakScale: severalPeakScales ? checkedPeakScales(peakScale) :
            int32Setting('peakScale', peakScale),
        mode: int32Setting('mode', mode),
        subMode: int32Setting('subMode', subMode),
    };
}

/** One gamma or several, as the tool's formats take them: an array of checked gammas. */
export function checkedGammas(gamma) {
    if (typeof gamma === 'number') {
        return [checkedGamma(gamma)];
    }
    if (!Array.isArray(gamma)) {
        throw new TypeError(`gamma must be a number or an array of numbers, not ${describe(gamma)}`);
    }
    return Array.from(gamma, checkedGamma);
}
