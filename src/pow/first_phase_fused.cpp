// SPDX-License-Identifier: MIT
// The pow's first phase with fused multiply-adds: ln x and exp t as in first_phase.h, from
// the same tables, with each exact product one std::fma (hi = a b, lo = fma(a, b, -hi)) in
// place of Veltkamp's splits, and shorter sums. Compiled for FMA in its own target region,
// run only where fusedFirstPhaseRuns(); its only fused operations are its std::fma calls.
//
// ln x, for finite x > 0: x = 2^e m, c = LOG_TABLE's 1/m with 24 bits, -ln c = hi + lo.
//   - r = m c - 1 exactly: ph = m c rounded, pl = fma(m, c, -ph) its rest (|pl| <= 2^-53),
//     rh = ph - 1 exact (Sterbenz), so r = rh + pl, |r| < 2^-8.99; rd = rh + pl rounded.
//   - log1p(r) = rh - rh^2/2 + pl (1 - rh) + r^3 P(r) - pl^2/2 + O(r^8/8), P from 1/3 to
//     r^4/7 as in first_phase.h (truncation < 2^-74.9, Sollya); rd for r in r^3 P, < 2^-79.9
//     (|r - rd| <= 2^-62); pl^2/2 left out, < 2^-107. rh^2 = square + fma's rest exactly,
//     -square/2 exact.
//   - rh + (-square/2) by fast two-sum (|rh| >= rh^2/2), each of its sums one fma with the
//     exact -square/2: u, exactly. s1 = e LN2_HI + hi exact
//     (both on the grid of 2^-42, below 2^11). s1 + u by fast two-sum, exact even where |s1|
//     < |u|: where its exponent is the smaller, s1 lies on u's grid (ulp(u) <= 2^-61 divides
//     2^-42), which is all Dekker's sum needs.
//   - the small terms and rd^3 P(rd), in double in the order written: < 2^-78 (Gappa).
//   With e ln 2 from LN2_HI + LN2_LO (< 2^-87.8) and -ln c's lo (< 2^-97): |ln x - (hi + lo)|
//   < 2^-74.71 (FUSED_LOG_BOUND, 2^-74), |lo| < 2^-28.4.
//
// t = y (hi + lo): th = y hi and its rest exact, tl = fma(y, lo, rest) rounded (< 2^-79).
//   k = the integer nearest th 256/ln 2 (fma with the 1.5 * 2^52 shift), |k| < 2^18 + 2
//   where the result is normal; vh = th - k LN2_STEP_HI exact (as in first_phase.h), |vh| <=
//   ln 2/512 + 2^-25.8; rest = tl - k LN2_STEP_LO rounded (< 2^-78), |rest| < 2^-24.8. With
//   LN2_STEP's own error times k (< 2^-79), t's errors: 5 * 2^-74 + 2^-79 + 2^-78 + 2^-79.
//
// exp v = 1 + vh + rest + Q(v), Q(v) = v^2/2 + v^3 R(v), R from 1/6 to v^3/720 (truncation
//   < 2^-78.78, Sollya), v = vh + rest. Q is taken at w = v rounded: |w - v| <= 2^-62 and
//   |Q'| <= 2^-9.49, so < 2^-71.49. 1 + vh by fast two-sum, exact; low = (its rest + rest) +
//   Q(w) in double: < 2^-71.95 (Gappa), |low| < 2^-19.9.
//   exp t = 2^(k >> 8) 2^((k & 255)/256) exp v, the table's hi + lo (2^-105): the product of
//   the two hi exact (hi and fma's rest), lo = fma(hi, low, fma(lo, 1 + vh, that rest)):
//   < 2^-71.99 (Gappa), |lo| < 2^-18.8, with the table's lo times low left out (< 2^-72.9).
//   In all, relative (the absolute terms over exp v >= 0.998): < 2^-69.60 (FUSED_PHASE_BOUND,
//   2^-69.57).
//
// FUSED_PHASE_RADIUS, 2^-69, is the rounding test's radius: it covers the bound and the
// rounding of lo +- hi * 2^-69 (half an ulp of 2^-18.8, 2^-72, relative to hi >= 0.998).
//
// proofs/fused_phase_bound.py checks these: Sollya the series, Gappa each sum in the order
// the code runs it, exact rationals the composed bounds and the radius.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "pow/first_phase_fused.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "generated/fast_pow_tables.h"
#include "generated/pow_tables.h"
#include "pow/double_double.h"
#include "pow/power_of_two.h"

#if TEVORLIN_BUILD_FUSED_POW
TEVORLIN_TARGET_REGION_BEGIN("fma")
namespace tevorlin {
namespace {

[[gnu::always_inline]] inline DoubleDouble fusedLog(double x) {
    const auto [mantissaBits, e] = binaryParts(x);
    const LogEntry& entry = LOG_TABLE[(mantissaBits >> 44) & 255];

    const double m = std::bit_cast<double>(mantissaBits);
    const double ph = m * entry.inverse;
    const double pl = std::fma(m, entry.inverse, -ph);  // exact
    const double rh = ph - 1.0;                         // exact
    const double rd = rh + pl;
    const double rd2 = rd * rd;
    const double series =
        std::fma(rd2,
                 std::fma(rd2, 0x1.2492492492492p-3,
                          std::fma(-0x1.5555555555555p-3, rd, 0x1.999999999999ap-3)),
                 std::fma(-0.25, rd, 0x1.5555555555555p-2));
    const double cube = rd2 * rd;
    const double square = rh * rh;
    const double squareLo = std::fma(rh, rh, -square);    // exact
    const double uHi = std::fma(-0.5, square, rh);        // rh - square/2: fast two-sum,
    const double uLo = std::fma(-0.5, square, rh - uHi);  // with -square/2 exact in each fma

    const double eDouble = static_cast<double>(e);
    const double s1 = std::fma(eDouble, LN2_HI, entry.minusLogHi);  // exact
    const DoubleDouble sum = fastTwoSum(s1, uHi);
    const double tail = std::fma(-0.5, squareLo, std::fma(-rh, pl, pl));
    const double low = std::fma(
        cube, series, ((tail + uLo) + std::fma(eDouble, LN2_LO, entry.minusLogLo)) + sum.lo);
    return {sum.hi, low};
}

[[gnu::always_inline]] inline ScaledDoubleDouble fusedExp(double y, const DoubleDouble& logX) {
    constexpr double SHIFT = 0x1.8p52;
    const double th = y * logX.hi;
    const double tl = std::fma(y, logX.lo, std::fma(y, logX.hi, -th));
    const double kDouble = std::fma(th, ENTRIES_OVER_LN2, SHIFT) - SHIFT;
    const int k = static_cast<int>(kDouble);
    const double vh = std::fma(-kDouble, LN2_STEP_HI, th);  // exact
    const double rest = std::fma(-kDouble, LN2_STEP_LO, tl);
    const double w = vh + rest;
    const double square = w * w;
    const double series = std::fma(
        w,
        std::fma(w, std::fma(w, 0x1.6c16c16c16c17p-10, 0x1.1111111111111p-7), 0x1.5555555555555p-5),
        0x1.5555555555555p-3);
    const double q = std::fma(square * w, series, 0.5 * square);
    const DoubleDouble one = fastTwoSum(1.0, vh);
    const double low = (one.lo + rest) + q;

    const SplitDouble& step = EXP2_FRACTION[k & 255];
    const double hi = step.hi * one.hi;
    const double lo =
        std::fma(step.hi, low, std::fma(step.lo, one.hi, std::fma(step.hi, one.hi, -hi)));
    return {{hi, lo}, k >> 8};
}

}  // namespace

DoubleDouble fusedFirstPhaseLog(double x) { return fusedLog(x); }

ScaledDoubleDouble fusedFirstPhaseExp(double y, const DoubleDouble& logX) {
    return fusedExp(y, logX);
}

double fusedFirstPhasePow(double x, double y) {
    if (!(y >= -FUSED_PHASE_Y_MAX && y <= FUSED_PHASE_Y_MAX)) {
        return 0.0;
    }
    const ScaledDoubleDouble power = fusedExp(y, fusedLog(x));
    const double radius = power.value.hi * FUSED_PHASE_RADIUS;
    const double low = power.value.hi + (power.value.lo - radius);
    if (low == power.value.hi + (power.value.lo + radius) && power.scale >= -1021 &&
        power.scale <= 1022) {
        return low * powerOfTwo(power.scale);
    }
    return 0.0;
}

}  // namespace tevorlin
TEVORLIN_TARGET_REGION_END
#else
namespace tevorlin {
// Never called: fusedFirstPhaseRuns() is false where the phase is not built.
double fusedFirstPhasePow(double, double) { return 0.0; }
DoubleDouble fusedFirstPhaseLog(double) { return {0.0, 0.0}; }
ScaledDoubleDouble fusedFirstPhaseExp(double, const DoubleDouble&) { return {{0.0, 0.0}, 0}; }
}  // namespace tevorlin
#endif
