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

// The errors, each thrown from a function of its own: the checks that pass, at every call,
// stay small enough for the engine to compile into their caller.
function notPlainObject(name, value, example) {
    return new TypeError(`${name} must be a plain object such as ${example}, not ${describe(value)}`);
}
function unknownKey(name, key, keys) {
    return new TypeError(`unknown ${name === 'settings' ? 'setting' : 'option'} '${key}' ` +
                         `(the ${name} are ${keys.join(', ')})`);
}
function notInt32(name, value) {
    if (typeof value !== 'number') {
        return new TypeError(`${name} must be a number, not ${describe(value)}`);
    }
    return new RangeError(
        `${name} must be a whole number from ${INT32_MIN} to ${INT32_MAX}, not ${value}`);
}

// Throws unless `value` is a plain object whose keys are all among `keys`: a misspelt key
// would otherwise leave its setting at the default without a word. Its own enumerable keys
// come first in a for-in, in Object.keys's order, with no array made for them; an inherited
// one (the prototype is Object.prototype or null) is not its own and passes, as Object.keys
// leaves it out. Each key is looked for from the one after the last found: keys written in
// the list's order take one comparison each. Asking first whether it has a key, which runs
// nothing of an ordinary object's, gives the engine its shape, so that getPrototypeOf costs
// no call.
export function checkPlainObject(name, value, example, keys) {
    const prototype = value !== null && typeof value === 'object' && (keys[0] in value, true) ?
        Object.getPrototypeOf(value) : undefined;
    if (prototype !== Object.prototype && prototype !== null) {
        throw notPlainObject(name, value, example);
    }
    let next = 0;
    for (const key in value) {
        let found = next;
        while (found < keys.length && keys[found] !== key) ++found;
        if (found === keys.length) {
            found = keys.indexOf(key);
        }
        if (found >= 0) {
            next = found + 1;
        } else if (Object.hasOwn(value, key)) {
            throw unknownKey(name, key, keys);
        }
    }
}

// A setting as the library takes it: a whole number in the int32 range. WebAssembly would
// wrap any other number modulo 2^32 without a word. The numbers that are their own value | 0
// are those (typeof first: | would call an object's valueOf, and throws for a BigInt).
function int32Setting(name, value) {
    if (typeof value !== 'number' || (value | 0) !== value) {
        throw notInt32(name, value);
    }
    return value;
}

/** Returns gamma if it is a number from GAMMA_MIN to GAMMA_MAX; throws otherwise. */
export function checkedGamma(gamma) {
    if (typeof gamma !== 'number' || !(gamma >= GAMMA_MIN && gamma <= GAMMA_MAX)) {
        throw gammaRefused(gamma);
    }
    return gamma;
}
function gammaRefused(gamma) {
    if (typeof gamma !== 'number') {
        return new TypeError(`gamma must be a number, not ${describe(gamma)}`);
    }
    return new RangeError(`gamma must lie from ${GAMMA_MIN} to ${GAMMA_MAX}, not ${gamma}`);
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
