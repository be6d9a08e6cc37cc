// SPDX-License-Identifier: MIT
// Tevorlin's gamma tables for .NET: the library's one function behind checked arguments.
using System;

namespace Tevorlin
{
    /// <summary>
    /// Gamma lookup tables of 256 output codes, one for each 8-bit input code, from Tevorlin's
    /// native library (<c>GeneratedGammaCurve</c>), which this package carries for win-x86,
    /// win-x64 and linux-x64. Every method is thread-safe; nothing is kept between calls.
    /// </summary>
    public static class GammaCurve
    {
        /// <summary>The number of entries of a table: one per 8-bit input code.</summary>
        public const int TableSize = 256;

        /// <summary>Returns a new table for the given settings.</summary>
        /// <param name="gamma">The curve's exponent, from 0 to 5. Up to 1.9 the table is a power
        /// curve held above two floors; above 1.9 it starts with a toe where each code maps to
        /// itself.</param>
        /// <param name="levelMultiplier">Multiplies the base level count.</param>
        /// <param name="peakScale">The height of the curve's top in steps of 1/255 (255 is the
        /// full range).</param>
        /// <param name="mode">Selects the base level count: 0 and 2 give 128, 1 gives 256, 3 gives
        /// 64, 128, 256 or 512 by <paramref name="subMode"/>; any other value gives 0.</param>
        /// <param name="subMode">Refines mode 3 (0 to 3); ignored by every other mode.</param>
        /// <returns>The 256 output codes; the full-range code is
        /// <paramref name="levelMultiplier"/> times the base level count, minus 1.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is below 0,
        /// above 5, or NaN.</exception>
        /// <exception cref="DllNotFoundException">No native library for this platform and
        /// process width was found.</exception>
        public static int[] Generate(double gamma, int levelMultiplier = 16, int peakScale = 255,
                                     int mode = 1, int subMode = 0)
        {
            var curve = new int[TableSize];
            Generate(curve, gamma, levelMultiplier, peakScale, mode, subMode);
            return curve;
        }

        /// <summary>Fills the first 256 entries of <paramref name="curve"/> for the given
        /// settings; a refused call leaves them as they were.</summary>
        /// <param name="curve">The table to fill: at least 256 entries.</param>
        /// <param name="gamma">The curve's exponent, from 0 to 5.</param>
        /// <param name="levelMultiplier">Multiplies the base level count.</param>
        /// <param name="peakScale">The height of the curve's top in steps of 1/255.</param>
        /// <param name="mode">Selects the base level count.</param>
        /// <param name="subMode">Refines mode 3; ignored by every other mode.</param>
        /// <exception cref="ArgumentNullException"><paramref name="curve"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="curve"/> has fewer than 256
        /// entries.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="gamma"/> is below 0,
        /// above 5, or NaN.</exception>
        /// <exception cref="DllNotFoundException">No native library for this platform and
        /// process width was found.</exception>
        public static void Generate(int[] curve, double gamma, int levelMultiplier = 16,
                                    int peakScale = 255, int mode = 1, int subMode = 0)
        {
            if (curve == null)
                throw new ArgumentNullException("curve");
            if (curve.Length < TableSize)
                throw new ArgumentException("The table holds " + curve.Length + " entries; it must hold "
                                            + TableSize + ".", "curve");
            // The library judges the gamma, and leaves the table as it was when it refuses it.
            if (Native.Generate(curve, gamma, levelMultiplier, peakScale, mode, subMode) != 0)
                throw new ArgumentOutOfRangeException("gamma", gamma, "Gamma must lie from 0 to 5.");
        }
    }
}
