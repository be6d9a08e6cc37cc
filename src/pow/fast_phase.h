// SPDX-License-Identifier: MIT
// The pow's first phase: ln x and exp t in double-double arithmetic, with proven bounds.
//
// ln x, for finite x > 0 (subnormal x is scaled by 2^54 first):
//   x = 2^e m, m in [1, 2), j = m's first 7 fraction bits; LOG_TABLE[j] holds c ~ 1/m with 24
//   significant bits and -ln c as hi + lo (2^-105). Then ln x = e ln 2 - ln c + log1p(r) with
//   r = m c - 1, and
//   - r exactly: m = mHi + mLo with mHi m's first 27 bits, so mHi c (51 bits) and mLo c
//     (50 bits) are exact, and so is mHi c - 1 (Sterbenz: mHi c is within 2^-7.9 of 1).
//     |r| <= 2^-8 + 2^-24 (1 + 2^-8) < 2^-7.99, from |m c_mid - 1| <= 2^-8 and c's rounding.
//     two-sum gives r = rd + rt, rd a double, |rt| <= 2^-53 |rd|.
//   - log1p(rd + rt) = rd - rd^2/2 + rd^3 P(rd) + rt (1 - rd) + O(rd^2 rt), with P the series'
//     terms from 1/3 to -rd^5/8. Truncation after rd^8: <= |r|^9/9 < 2^-75.1. Dropped rt terms:
//     < 2^-77. rd^2 = sq + sqLo exactly. P's coefficients round by 2^-54 relative: < 2^-79.5.
//     rd^3 P in double: six roundings of a value below 2^-25.5: < 2^-76.
//   - e ln 2 = e LN2_HI (exact for |e| < 2^11) + e LN2_LO (ln 2 within 2^-97: < 2^-86.8).
//   - the large terms are summed exactly by two-sums; the small ones, smallest first, round
//     by < 2^-78.3 in all (the last two additions, at most 2^-25.4 and 2^-34.6).
//   So |ln x - (hi + lo)| < 2^-74 absolutely (LOG_BOUND).
//
// t = y (hi + lo) as th + tl: two-product of y and hi exact, y lo and the sum add < 2^-85 for
//   |y| <= 5, |t| < 746. So |t - (th + tl)| < 5 * 2^-74 + 2^-85 < 2^-71.6.
//
// exp t, for |th| < 746:
//   k = the integer nearest th 256/ln 2 (the 1.5 * 2^52 shift rounds it), |k| < 2^18 + 2.
//   v = t - k ln2/256 with LN2_STEP_HI (34 bits, k LN2_STEP_HI exact) and LN2_STEP_LO: the
//   step's error (2^-97) times k, the product k LN2_STEP_LO and the sum round by < 2^-77.
//   |v| <= ln 2/512 + 2^-43 < 2^-9.52; two-sum gives v = vh + vl, |vl| <= 2^-53 |vh|.
//   exp v = 1 + vh + vh^2/2 + vh^3 R(vh) + vl (1 + vh) + O(vl^2), R from 1/6 to vh^3/720:
//   truncation after vh^6 < 2^-78.9, R and its product round by < 2^-81.
//   exp t = 2^(k >> 8) * 2^((k & 255)/256) * exp v, the table's 2^(j/256) as hi + lo (2^-105);
//   the final product adds < 2^-83.
//   A t error d gives a relative error of about d. In all, relative to exp t:
//     < 2^-71.6 + 2^-77 + 2^-78.5 + 2^-83 < 2^-71.5.
//
// FAST_PHASE_RADIUS, 2^-70, is the rounding test's radius: it covers the bound on ph + pl
// and the roundings of pl +- ph * 2^-70 (|pl| <= 2^-52 |ph|) with room to spare.
#ifndef TEVORLIN_POW_FAST_PHASE_H
#define TEVORLIN_POW_FAST_PHASE_H

#include <bit>
#include <cstdint>

#include "generated/fast_pow_tables.h"
#include "generated/pow_tables.h"
#include "pow/double_double.h"

namespace tevorlin {

inline constexpr double FAST_PHASE_RADIUS = 0x1p-70;  // relative
inline constexpr double LOG_BOUND = 0x1p-74;          // absolute, on ln x

// hi + lo within 2^-74 of ln x, for finite x > 0.
inline DoubleDouble fastLog(double x) {
    int extraExponent = 0;
    if (x < 0x1p-1022) {  // subnormal
        x *= 0x1p54;
        extraExponent = -54;
    }
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int e = static_cast<int>(bits >> 52) - 1023 + extraExponent;
    const uint64_t mantissaBits = (bits & 0x000F'FFFF'FFFF'FFFFULL) | 0x3FF0'0000'0000'0000ULL;
    const LogEntry& entry = LOG_TABLE[(bits >> 45) & 127];

    const double m = std::bit_cast<double>(mantissaBits);
    const double mHi = std::bit_cast<double>(mantissaBits & ~((uint64_t{1} << 26) - 1));
    const double mLo = m - mHi;
    const DoubleDouble r = twoSum(mHi * entry.inverse - 1.0, mLo * entry.inverse);
    const double rd = r.hi;
    const DoubleDouble square = twoProduct(rd, rd);

    const double series =
        0x1.5555555555555p-2 +
        rd * (-0.25 + rd * (0x1.999999999999ap-3 +
                            rd * (-0x1.5555555555555p-3 + rd * (0x1.2492492492492p-3 - rd * 0.125))));
    const double cube = square.hi * rd;

    const double eDouble = static_cast<double>(e);
    const DoubleDouble s1 = twoSum(eDouble * LN2_HI, entry.minusLogHi);
    const DoubleDouble s2 = twoSum(s1.hi, rd);
    const DoubleDouble s3 = twoSum(s2.hi, -0.5 * square.hi);
    double low = r.lo - rd * r.lo;
    low += -0.5 * square.lo;
    low += entry.minusLogLo;
    low += s1.lo;
    low += s2.lo;
    low += s3.lo;
    low += eDouble * LN2_LO;
    low += cube * series;
    return twoSum(s3.hi, low);
}

// t = y * ln x as th + tl, within 2^-71.6 of it for |y| <= 5, given ln x within 2^-74.
inline DoubleDouble timesLog(double y, DoubleDouble logX) {
    const DoubleDouble product = twoProduct(y, logX.hi);
    return {product.hi, product.lo + y * logX.lo};
}

// exp(th + tl) = (hi + lo) * 2^scale, within 2^-71.5 relative of exp of th + tl (whose own
// error adds as it is), for |th| < 746.
struct ScaledDoubleDouble {
    DoubleDouble value;
    int scale;
};

inline ScaledDoubleDouble fastExp(DoubleDouble t) {
    constexpr double SHIFT = 0x1.8p52;
    const double kDouble = (t.hi * ENTRIES_OVER_LN2 + SHIFT) - SHIFT;
    const int k = static_cast<int>(kDouble);
    const DoubleDouble reduced = twoSum(t.hi, -(kDouble * LN2_STEP_HI));
    const DoubleDouble v = twoSum(reduced.hi, (reduced.lo + t.lo) - kDouble * LN2_STEP_LO);
    const double vh = v.hi;
    const DoubleDouble square = twoProduct(vh, vh);
    const double series =
        0x1.5555555555555p-3 +
        vh * (0x1.5555555555555p-5 + vh * (0x1.1111111111111p-7 + vh * 0x1.6c16c16c16c17p-10));

    const DoubleDouble s1 = fastTwoSum(1.0, vh);
    const DoubleDouble s2 = fastTwoSum(s1.hi, 0.5 * square.hi);
    double low = v.lo + vh * v.lo;
    low += 0.5 * square.lo;
    low += s1.lo;
    low += s2.lo;
    low += (square.hi * vh) * series;
    const DoubleDouble expV = fastTwoSum(s2.hi, low);

    const SplitDouble& step = EXP2_FRACTION[k & 255];
    const DoubleDouble product = twoProduct(step.hi, expV.hi);
    return {{product.hi, product.lo + (step.hi * expV.lo + step.lo * expV.hi)}, k >> 8};
}

}  // namespace tevorlin

#endif  // TEVORLIN_POW_FAST_PHASE_H
