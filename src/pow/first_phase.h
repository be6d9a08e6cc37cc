// SPDX-License-Identifier: MIT
// The pow's first phase: ln x and exp t in double-double arithmetic, with proven bounds.
//
// ln x, for finite x > 0 (subnormal x is scaled by 2^54 first):
//   x = 2^e m, m in [1, 2), j = m's first 8 fraction bits; LOG_TABLE[j] holds c ~ 1/m with 24
//   significant bits and -ln c as hi (a multiple of 2^-42) + lo (2^-96). Then
//   ln x = e ln 2 - ln c + log1p(r) with r = m c - 1, and
//   - r exactly: m = mHi + mLo with mHi m's first 27 bits, so mHi c (51 bits) and mLo c
//     (50 bits) are exact, and so is mHi c - 1 (Sterbenz: mHi c is within 2^-8.9 of 1).
//     |r| <= 2^-9 + 2^-24 (1 + 2^-9) < 2^-8.99, from |m c_mid - 1| <= 2^-9 and c's rounding.
//     two-sum gives r = rd + rt, rd a double, |rt| <= 2^-53 |rd|.
//   - log1p(rd + rt) = rd - rd^2/2 + rd^3 P(rd) + rt (1 - rd) + O(rd^2 rt), with P the series'
//     terms from 1/3 to -rd^4/7. Truncation after rd^7: <= |r|^8/8 < 2^-74.9. Dropped rt
//     terms: < 2^-80. rd^2 = a^2 + (2ab + b^2) with rd = a + b, a rd's first 26 bits: a^2 and
//     2ab are exact, b^2 < 2^-70 rounds by nothing that counts. P's coefficients round by
//     2^-54 relative: < 2^-82. rd^3 P in double: six roundings of a value below 2^-28.6:
//     < 2^-79.
//   - e ln 2 = e LN2_HI + e LN2_LO, e LN2_HI + (-ln c)'s hi exact (both multiples of 2^-42,
//     below 2^10); ln 2 within 2^-98 of LN2_HI + LN2_LO, times |e| <= 1128: < 2^-87.8.
//   - the large terms are summed exactly by two-sums; the small ones, in a tree, round by
//     < 2^-76.6 in all: rl reaches 2^-26, and each sum it enters rounds by up to 2^-79.
//   So |ln x - (hi + lo)| < 2^-74.4 absolutely (LOG_BOUND, 2^-74), with |lo| < 2^-25.7 and hi
//   + lo not normalised.
//
// t = y (hi + lo): th = RN(y hi) and its rest tr by two-product, exact; y lo (below 2^-21.7)
//   is rounded in the reduction below. So |y ln x - (th + tr + y lo)| < |y| 2^-74: below
//   2^-71.6 for |y| <= 5, 2^-70 for |y| <= 16.
//
// exp t, for |th| < 746:
//   k = the integer nearest (y early) 256/ln 2 (the 1.5 * 2^52 shift rounds it), early = s1 +
//   rh within 2^-18.9 of hi: so k comes before th, and |th - k ln2/256| <= ln 2/512 + |y|
//   2^-18.9 + 2^-43 < 2^-9.494 for |y| <= 16, |k| < 2^18 + 2.
//   v = t - k ln2/256 = (th - k LN2_STEP_HI) + (y lo - k LN2_STEP_LO) + tr, with LN2_STEP_HI
//   of 34 bits (k LN2_STEP_HI exact): th - k LN2_STEP_HI is exact (for k != 0, |th| >= 2^-10,
//   so both are multiples of 2^-62, and their difference is below 2^-9.49); y lo, k
//   LN2_STEP_LO and their difference round by < 2^-75.8 for |y| <= 5 (2^-73.9 for |y| <= 16),
//   and the step's error (2^-97) times k adds < 2^-79. Two-sum of the first two gives vh and a
//   rest, vl = that rest + tr: |vl| < 2^-43.9 (tr, for |th| < 746), |v| < 0.00139 (2^-9.49).
//   exp v = 1 + vh + vh^2/2 + vh^3 R(vh) + vl (1 + vh + vh^2/2) + O(vl vh^3/6 + vl^2), R from
//   1/6 to vh^3/720: truncation after vh^6 < 2^-78.7, the dropped vl terms < 2^-75; vh^2 is
//   split as rd^2 is; R and its product round by < 2^-82, the small terms' sum by < 2^-83.9.
//   exp v stays the unnormalised s2 + low, |low| < 2^-31.
//   exp t = 2^(k >> 8) * 2^((k & 255)/256) * exp v, the table's 2^(j/256) as hi + lo (2^-105);
//   the product from split halves (below) is exact in its hi, and its small terms (below
//   2^-23.6) round by < 2^-75.
//   A t error d gives a relative error of about d. In all, relative to exp t, for |y| <= 5:
//     < 2^-71.6 + 2^-75.8 + 2^-79 + 2^-78.7 + 2^-75 + 2^-82 + 2^-83.9 + 2^-75 < 2^-71.3,
//   and for |y| <= 16, where |y| times ln x's error takes most of it:
//     < 2^-70 + 2^-73.9 + 2^-79 + 2^-78.7 + 2^-75 + 2^-82 + 2^-83.9 + 2^-75 < 2^-69.8.
//
// The rounding test's radius covers that bound on ph + pl and the roundings of pl +- ph
// radius (|pl| < 2^-23 with ph >= 0.998, so each below 2^-76.9 relative): FIRST_PHASE_RADIUS,
// 2^-70, for |y| <= 5, and FIRST_PHASE_WIDE_RADIUS, 2^-69, for |y| <= 16, each with room to
// spare. The wider one leaves about twice the narrower's share to the phases after it (17
// calls in a million for x in (0, 4), against about 10 on the curves).
//
// proofs/ checks these: Sollya the series, Gappa their evaluation and every sum of small
// terms, exact arithmetic the tables' splits and the totals.
#ifndef TEVORLIN_POW_FIRST_PHASE_H
#define TEVORLIN_POW_FIRST_PHASE_H

#include "exact_arithmetic.h"

#include <bit>
#include <cstdint>

#include "generated/fast_pow_tables.h"  // EXP2_FRACTION, 2^(j/256), shared with the fast path
#include "generated/pow_tables.h"
#include "pow/double_double.h"
#include "pow/power_of_two.h"

namespace tevorlin {

inline constexpr double LOG_BOUND = 0x1p-74;  // absolute, on ln x
// The bounds on exp t above, relative, and the rounding test's radii, each for |y| up to its
// limit (tests/pow/ measures the bounds, proofs/ composes them).
inline constexpr double FIRST_PHASE_Y_MAX = 5.0;
inline constexpr double FIRST_PHASE_BOUND = 0x1.9fp-72;  // 2^-71.3
inline constexpr double FIRST_PHASE_RADIUS = 0x1p-70;
inline constexpr double FIRST_PHASE_WIDE_Y_MAX = 16.0;        // the first phase's last |y|
inline constexpr double FIRST_PHASE_WIDE_BOUND = 0x1.26p-70;  // 2^-69.8
inline constexpr double FIRST_PHASE_WIDE_RADIUS = 0x1p-69;

// The rounding test's radius, relative, for |y| <= FIRST_PHASE_WIDE_Y_MAX.
inline double firstPhaseRadius(double yAbs) {
    return yAbs <= FIRST_PHASE_Y_MAX ? FIRST_PHASE_RADIUS : FIRST_PHASE_WIDE_RADIUS;
}

// rd's first 26 bits and the rest: rd^2 = a^2 + (2ab + b^2), the first two exact.
inline DoubleDouble firstBitsAndRest(double rd) {
    const double a =
        std::bit_cast<double>(std::bit_cast<uint64_t>(rd) & ~((uint64_t{1} << 27) - 1));
    return {a, rd - a};
}

// ln x as hi + lo, within 2^-74, and a rougher value that comes sooner, within 2^-18.9: what
// the exponential's reduction takes its integer from.
struct LogOfX {
    DoubleDouble value;
    double early;
};

// ln x, for finite x > 0.
[[gnu::always_inline]] inline LogOfX firstPhaseLog(double x) {
    const auto [mantissaBits, e] = binaryParts(x);
    const LogEntry& entry = LOG_TABLE[(mantissaBits >> 44) & 255];

    const double m = std::bit_cast<double>(mantissaBits);
    const double mHi = std::bit_cast<double>(mantissaBits & ~((uint64_t{1} << 26) - 1));
    const double mLo = m - mHi;
    const double rh = mHi * entry.inverse - 1.0;  // exact
    const double rl = mLo * entry.inverse;        // exact
    const double rd = rh + rl;                    // r within 2^-53, for the cubic terms
    const DoubleDouble parts = firstBitsAndRest(rh);
    const double square = rd * rd;
    const double series = (0x1.5555555555555p-2 - 0.25 * rd) +
                          square * ((0x1.999999999999ap-3 - 0x1.5555555555555p-3 * rd) +
                                    square * 0x1.2492492492492p-3);
    const double cube = square * rd;

    const double eDouble = static_cast<double>(e);
    const double s1 = eDouble * LN2_HI + entry.minusLogHi;  // exact
    const DoubleDouble s2 = twoSum(s1, rh);
    const DoubleDouble s3 = twoSum(s2.hi, -0.5 * (parts.hi * parts.hi));
    // r - r^2/2 beyond s2 and s3: rl, and r^2 = a^2 + 2ab + b^2 + 2 rh rl + rl^2 but a^2.
    const double tiny =
        (rl - (parts.hi * parts.lo + 0.5 * (parts.lo * parts.lo))) - (rh * rl + 0.5 * (rl * rl));
    const double low =
        ((tiny + (entry.minusLogLo + s2.lo)) + (s3.lo + eDouble * LN2_LO)) + cube * series;
    return {{s3.hi, low}, s1 + rh};  // s1 + rh leaves out r^2/2 and beyond: < 2^-18.9
}

// exp(y ln x) = (hi + lo) * 2^scale, within 2^-71.3 relative for |y| <= 5 and 2^-69.8 for
// |y| <= 16, where |y ln x| < 746.
struct ScaledDoubleDouble {
    DoubleDouble value;
    int scale;
};

[[gnu::always_inline]] inline ScaledDoubleDouble firstPhaseExp(double y, const LogOfX& logX) {
    constexpr double SHIFT = 0x1.8p52;
    const double kDouble = (y * logX.early * ENTRIES_OVER_LN2 + SHIFT) - SHIFT;
    const int k = static_cast<int>(kDouble);
    const DoubleDouble t = twoProduct(y, logX.value.hi);  // th and the first of its rest
    const double reduced = t.hi - kDouble * LN2_STEP_HI;  // exact, see above
    const DoubleDouble v = twoSum(reduced, y * logX.value.lo - kDouble * LN2_STEP_LO);
    const double vh = v.hi;
    const double vl = v.lo + t.lo;
    const DoubleDouble parts = firstBitsAndRest(vh);
    const double square = vh * vh;
    const double series = (0x1.5555555555555p-3 + 0x1.5555555555555p-5 * vh) +
                          square * (0x1.1111111111111p-7 + 0x1.6c16c16c16c17p-10 * vh);

    const DoubleDouble s1 = fastTwoSum(1.0, vh);
    const DoubleDouble s2 = fastTwoSum(s1.hi, 0.5 * (parts.hi * parts.hi));
    const double low = ((vl + vh * vl + 0.5 * (square * vl)) +
                        (parts.hi * parts.lo + 0.5 * (parts.lo * parts.lo))) +
                       ((s1.lo + s2.lo) + (square * vh) * series);

    const SplitDouble& step = EXP2_FRACTION[k & 255];
    // step.hi * s2.hi from halves of 26 bits (Veltkamp's, sign included) and 26 + 27 bits:
    // every partial product exact, the first the result's hi.
    const DoubleDouble stepParts = veltkampSplit(step.hi);
    const DoubleDouble expParts = firstBitsAndRest(s2.hi);
    const double productLow =
        (stepParts.lo * expParts.hi + stepParts.hi * expParts.lo) + stepParts.lo * expParts.lo;
    return {{stepParts.hi * expParts.hi, productLow + (step.hi * low + step.lo * s2.hi)}, k >> 8};
}

}  // namespace tevorlin

#endif  // TEVORLIN_POW_FIRST_PHASE_H
