// SPDX-License-Identifier: MIT

/** Number of entries in a table: one per 8-bit input code. */
export declare const TABLE_SIZE: 256;
/** The lowest accepted gamma. */
export declare const GAMMA_MIN: 0;
/** The highest accepted gamma. */
export declare const GAMMA_MAX: 5;

/** The five settings of a table; every one but gamma has the typical call's value by default. */
export interface GammaSettings {
    /** Exponent of the curve, from 0 to 5. Up to 1.9 a power curve; above, a toe curve. */
    gamma: number;
    /** Multiplies the base level count (default 16); a whole number in the int32 range. */
    levelMultiplier?: number;
    /** Height of the curve's top in steps of 1/255; 255 (the default) is the full range. */
    peakScale?: number;
    /** Base level count: 0 and 2 give 128, 1 (the default) 256, 3 takes it from subMode. */
    mode?: number;
    /** In mode 3: 0, 1, 2, 3 give 64, 128, 256, 512 (default 0). */
    subMode?: number;
}

/**
 * Instantiates the module now rather than at the first call (which does it when needed).
 * Never needed; rejects where the engine lacks WebAssembly SIMD.
 */
export declare function ready(): Promise<void>;

/**
 * The gamma table for the given settings: 256 output codes, exactly as the native library's
 * GeneratedGammaCurve fills them; in `out` when given (filled and returned, nothing
 * allocated), else in a new Int32Array.
 * @throws {RangeError} gamma is NaN or outside 0 to 5, or a setting is not a whole number in
 *   the int32 range.
 * @throws {TypeError} settings is not a plain object, has a key other than the five, gamma or
 *   a setting is not a number, or out is not an Int32Array of 256 entries.
 * @throws {Error} the engine lacks WebAssembly SIMD (Node 16.4, Chrome 91, Firefox 89,
 *   Safari 16.4 and later have it).
 */
export declare function gammaTable(settings: GammaSettings, out?: Int32Array): Int32Array;
