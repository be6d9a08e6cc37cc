// SPDX-License-Identifier: MIT
import type { GammaSettings } from './index.js';

/** The settings of the tool's formats and plot: one gamma or several, each given once (at
 * most 64). */
export interface TableSettings extends Omit<GammaSettings, 'gamma'> {
    gamma: number | readonly number[];
}

/**
 * The tables as tevorlin-curve prints them (its --format text, csv, json or c).
 * @throws {RangeError} a format other than those, no gamma or more than 64, a repeated gamma,
 *   three peak scales (a colour-tool file's alone), or a setting gammaTable refuses.
 * @throws {TypeError} settings that gammaTable refuses as such (a peakScale may be an array,
 *   though), a gamma that is neither a number nor an array of them, or a format that is not a
 *   string.
 */
export declare function tableText(settings: TableSettings,
                                  format?: 'text' | 'csv' | 'json' | 'c'): string;

/** The SVG plot tevorlin-curve --plot draws of the tables. @throws as tableText. */
export declare function svgPlot(settings: TableSettings): string;

/** What a toe curve is built from. */
export interface ToeFigures {
    /** Where the toe of slope 1 hands over to the power segment, in input codes. */
    knee: number;
    /** The entries that equal their own input code: the knee truncated. */
    toeLength: number;
    /** The segment's slope term P = (knee / 256)^(gamma - 1). */
    slope: number;
    /** The segment's offset, 256 / (P gamma maxCode peakFraction) - 1 (0 at zero height). */
    powerOffset: number;
}

/**
 * The full-range output code of these settings (gamma aside): levelMultiplier × the mode's base
 * level count − 1, wrapping to 32 bits as a call does; -1 for a mode that gives no levels.
 * @throws as gammaTable.
 */
export declare function fullRangeCode(settings: Omit<GammaSettings, 'gamma'> & { gamma?: number }): number;

/**
 * The figures of the toe curve for these settings (gamma above 1.9), by the library's own
 * code; null for a power curve (gamma up to 1.9).
 * @throws as gammaTable.
 */
export declare function toeFigures(settings: GammaSettings): ToeFigures | null;

/** The settings of a colour-tool file: one gamma (the same curve in red, green and blue) or
 * three (red, green, blue), and one peak scale for all or three (red, green and blue's own, as
 * tevorlin-curve --peak-scale 255,240,230 gives them). */
export interface ColourFileSettings extends Omit<GammaSettings, 'gamma' | 'peakScale'> {
    gamma: number | readonly [number] | readonly [number, number, number];
    peakScale?: number | readonly [number, number, number];
}

/**
 * A 1D .cube LUT: TITLE, LUT_1D_SIZE 256, the domain 0 to 1, and 256 rows of red, green and
 * blue, each entry code / full-range code with codes outside the range clamped.
 * @throws {RangeError} a count of gammas other than 1 or 3, three peak scales beside two gammas,
 *   a repeated gamma, settings with no output range, or a setting gammaTable refuses.
 */
export declare function cubeFile(settings: ColourFileSettings): string;

/** An OpenColorIO .spi1d LUT from 0 to 1: one component for one gamma, three for three.
 * @throws {RangeError} as cubeFile. */
export declare function spi1dFile(settings: ColourFileSettings): string;

/**
 * An ICC display profile (version 2.4) of the display with the tables loaded: sRGB primaries
 * adapted to D50, per channel a tone curve of 256 entries holding the panel's light at each
 * input code, (code / full-range code)^panelGamma, and a vcgt tag holding the tables as
 * 3 x 256 16-bit ramps, round(code x 65535 / full-range code).
 * @param options.creationTime whole seconds since 1970 (UTC) that date it; default now.
 * @param options.panelGamma the panel's own response, above 0 and up to 5; default 1, a panel
 *   whose light is linear in its drive.
 * @throws {RangeError} as cubeFile, a creationTime that is not whole seconds from 0 to the
 *   end of 9999, or a panelGamma outside its range.
 * @throws {TypeError} as cubeFile, options that are not a plain object or have another key, or
 *   a creationTime or panelGamma that is not a number.
 */
export declare function iccProfile(settings: ColourFileSettings,
                                   options?: { readonly creationTime?: number,
                                               readonly panelGamma?: number }): Uint8Array;

/**
 * An ArgyllCMS calibration file (.cal, CGATS): 256 sets of RGB_I (i / 255) and RGB_R, RGB_G,
 * RGB_B (code / full-range code, clamped), which dispwin loads and iccvcgt -i puts in a profile.
 * @throws {RangeError} as cubeFile.
 * @throws {TypeError} as cubeFile.
 */
export declare function calFile(settings: ColourFileSettings): string;

/**
 * What tevorlin-curve prints on stderr beside a colour-tool file of these settings, one line
 * each without the "tevorlin-curve: " prefix: how many entries of a table were clamped, where
 * a clamped table first falls and by how much, a last entry below the full-range code.
 * @throws {RangeError} as cubeFile.
 * @throws {TypeError} as cubeFile.
 */
export declare function colourWarnings(settings: ColourFileSettings): string[];
