// SPDX-License-Identifier: MIT
// The pow's accurate phases: x^y = exp(y ln x) in fixed point of 32 * F fraction bits (F = 6
// for the second phase, 12 for the last), started from the first phase's ln x.
//
// Error analysis, in units of ULP = 2^-32F (every operation of fixed_point.h truncates by
// less than 1 ULP; none overflows):
// exp t = 2^k exp u, u = t - k LN2 in [0, ln 2), LN2 within 1 ULP below ln 2:
//   - u's error is k ULP at most: a relative error below |k| ULP <= 2^10.1 ULP (|t| < 746);
//   - exp u = exp(w)^(2^8), w = u / 2^8 truncated (< 1 ULP, so 2^8 ULP relative after the
//     squarings), w < 2^-8.53;
//   - exp w by Horner's rule to SERIES_TERMS terms (chosen so that the rest is below 1 ULP):
//     each step truncates twice, and earlier errors shrink by w/i, so within 2^1.02 ULP;
//   - each of the 8 squarings doubles the relative error and truncates once more.
//   In all, relative to exp t: (2^10.1 + 2^8 (1 + 2^1.02 + 1) + 2^8) ULP < 2^11.21 ULP.
// ln x = e ln 2 + ln m, m = x / 2^e in [1, 2), from lnM within 2^-74 of ln m (the first
// phase's ln x minus e LN2):
//   - one Newton step: d = m exp(-lnM) - 1, ln m = lnM + d - d^2/2 + O(d^3); each step cubes
//     the error, and steps repeat until |d| <= 2^-(32F/3), so that |d|^3/3 < 1 ULP;
//   - the step's error: exp's, three truncations and the dropped d^3/3: < 2^11.21 ULP;
//   - e LN2 adds |e| ULP <= 1074 ULP: ln x within 2^11.75 ULP.
// t = y ln x: |y| <= PROMISED_Y_MAX = 16 times that, y's truncation times |ln x| <= 745 ULP,
// and the product's truncation. So x^y = exp t within 2^15.83 ULP relative, and a radius of
// 2^17 ULP (RADIUS_BIT) covers it on a mantissa below 2 (2^16.83) with room for the rounding
// of the interval's ends: F = 6 gives 2^-175, F = 12 gives 2^-367 (proofs/accurate_phase_bound.py
// redoes this sum). The first phase takes |y| <= 16 too; beyond it these phases alone decide.
// Past 16 the same sum grows with |y|: below 2^-117 relative for F = 6 wherever |t| < 746 can
// hold (|y| < 2^63), a faithful result but not a proven rounding. From |y| = 2^32, y's integer
// part does not fit: y = Y 2^s with |Y| < 2^32, and ln x 2^s (below 746 / 2^31) takes the
// shift, which leaves the product and its error as they were.
#ifndef TEVORLIN_POW_ACCURATE_PHASE_H
#define TEVORLIN_POW_ACCURATE_PHASE_H

#include "exact_arithmetic.h"

#include <bit>
#include <cstdint>

#include "generated/pow_tables.h"
#include "pow/double_double.h"
#include "pow/fixed_point.h"
#include "pow/power_of_two.h"

namespace tevorlin {

// The fewest terms n for which w^(n+1)/(n+1)! < 2^-fractionBits when w < 2^-8.5 (counting
// floor(log2 k) for log2 k, which only errs towards more terms).
constexpr uint32_t seriesTerms(int fractionBits) {
    int twiceBits = 0;
    for (uint32_t n = 0;; ++n) {
        twiceBits += 17 + 2 * (static_cast<int>(std::bit_width(n + 1)) - 1);  // the factor w/(n+1)
        if (twiceBits >= 2 * fractionBits) {
            return n;
        }
    }
}

// The accurate phase's verdict: the double nearest its approximation, and whether every
// value within its radius rounds to that double.
struct AccurateVerdict {
    double nearest;
    bool decided;
};

// The phases' precisions, in 32-bit words of fraction: 192 bits (within 2^-175) for the
// second phase, 384 (within 2^-367) for the last.
inline constexpr int ACCURATE_PHASE_WORDS = 6;
inline constexpr int LAST_PHASE_WORDS = 12;

// The analysis's bounds above, as log2 of ULP: exp t's relative, ln x's absolute and x^y's
// relative for |y| <= PROMISED_Y_MAX (tests/pow/ measures each, proofs/ composes them).
inline constexpr double ACCURATE_EXP_BOUND_LOG2_ULP = 11.21;
inline constexpr double ACCURATE_LOG_BOUND_LOG2_ULP = 11.75;
inline constexpr double ACCURATE_POW_BOUND_LOG2_ULP = 15.83;

template <int F>
class AccuratePow {
public:
    using Number = Fixed<F>;
    using Signed = SignedFixed<F>;
    static constexpr int SQUARINGS = 8;
    static constexpr uint32_t SERIES_TERMS = seriesTerms(Number::FRACTION_BITS);
    static constexpr int RADIUS_BIT = Number::FRACTION_BITS - 17;  // 2^17 ULP

    // x^y for finite x > 0, x != 1 and |y ln x| < 746, given ln x's first-phase approximation.
    [[gnu::noinline]] static AccurateVerdict pow(double x, double y, DoubleDouble logGuess) {
        const Signed logX = log(x, logGuess);
        const Signed t = exponentOf(y, logX);
        return verdict(exp(t));
    }

    // The parts below are public for the tests that measure each against its bound.
    struct Scaled {
        Number mantissa;
        int exponent;
    };

    // t = y ln x, from ln x: y scaled below 2^32 by a power of two (exactly), and ln x raised
    // by as much, so that the product is the same.
    static Signed exponentOf(double y, const Signed& logX) {
        const int yExponent = binaryParts(y < 0.0 ? -y : y).exponent;
        const int shift = yExponent > 31 ? yExponent - 31 : 0;  // y 2^-shift below 2^32: exact
        const Number yPart = Number::fromDouble(y * powerOfTwo(-shift));
        return {yPart * Number::shiftedLeft(logX.magnitude, shift), logX.negative != (y < 0)};
    }

private:
    // The double nearest power, and whether all within the radius round to it. Out of line,
    // so that its numbers take no stack while ln x and exp t are computed.
    [[gnu::noinline]] static AccurateVerdict verdict(const Scaled& power) {
        const Number radius = Number::powerOfTwo(RADIUS_BIT);
        const double low = rounded(power.mantissa - radius, power.exponent);
        const double high = rounded(power.mantissa + radius, power.exponent);
        return {rounded(power.mantissa, power.exponent), low == high};
    }

    static Number ln2() {
        Number value;
        for (int i = 1; i < Number::LIMBS; ++i) {
            value.limb[i] = LN2_FRACTION_LIMBS[i - 1];
        }
        return value;
    }

    static Signed fromDoubleDouble(DoubleDouble value) {
        return Signed{Number::fromDouble(value.hi), value.hi < 0} +
               Signed{Number::fromDouble(value.lo), value.lo < 0};
    }

public:
    // exp t = mantissa * 2^exponent, mantissa about [1, 2), for |t| < 746.
    static Scaled exp(const Signed& t) {
        const Number ln2Fixed = ln2();
        int k = static_cast<int>(t.magnitude.approximately() / LN2_HI);  // corrected below
        k = t.negative ? -k - 1 : k;
        Signed u = t + Signed{times(ln2Fixed, static_cast<uint32_t>(k < 0 ? -k : k)), k > 0};
        while (u.negative && !u.magnitude.isZero()) {
            u = u + Signed{ln2Fixed, false};
            --k;
        }
        while (!(u.magnitude < ln2Fixed)) {
            u = u + Signed{ln2Fixed, true};
            ++k;
        }
        const Number w = Number::shiftedRight(u.magnitude, SQUARINGS);
        const Number one = Number::integer(1);
        Number sum = one;
        for (uint32_t i = SERIES_TERMS; i >= 1; --i) {
            sum = one + dividedBy(sum * w, i);
        }
        for (int s = 0; s < SQUARINGS; ++s) {
            sum = sum * sum;
        }
        return {sum, k};
    }

    // ln x, refined from the first phase's guess by Newton's steps on ln m.
    static Signed log(double x, DoubleDouble guess) {
        const auto [mantissaBits, e] = binaryParts(x);
        const Number m = Number::fromDouble(std::bit_cast<double>(mantissaBits));
        const Signed eLn2{times(ln2(), static_cast<uint32_t>(e < 0 ? -e : e)), e < 0};

        Signed logM = fromDoubleDouble(guess) + -eLn2;
        for (int step = 0; step < 4 && !newtonStep(m, logM); ++step) {
        }
        return logM + eLn2;
    }

private:
    // One Newton step on ln m: d = m exp(-logM) - 1, logM + d - d^2/2; true once |d| is so
    // small that the next step would change nothing. Out of line, so that log's numbers and
    // the step's are not all on the stack while exp runs.
    [[gnu::noinline]] static bool newtonStep(const Number& m, Signed& logM) {
        const Scaled inverse = exp(-logM);
        Number product = m * inverse.mantissa;
        product = inverse.exponent >= 0 ? Number::shiftedLeft(product, inverse.exponent)
                                        : Number::shiftedRight(product, -inverse.exponent);
        const Signed d = Signed{product, false} + Signed{Number::integer(1), true};
        const Number halfSquare = Number::shiftedRight(d.magnitude * d.magnitude, 1);
        logM = logM + d + Signed{halfSquare, true};
        return d.magnitude < Number::powerOfTwo(Number::FRACTION_BITS / 3);
    }

    // v * 2^exponent rounded to the nearest double, ties to even.
    static double rounded(Number v, int exponent) {
        if (v.isZero()) {
            return 0.0;
        }
        while (v.limb[0] >= 2) {
            v = Number::shiftedRight(v, 1);
            ++exponent;
        }
        while (v.limb[0] == 0) {
            v = Number::shiftedLeft(v, 1);
            --exponent;
        }
        const uint64_t top = (uint64_t{v.limb[1]} << 32) | v.limb[2];
        uint64_t fraction = top >> 12;
        bool sticky = (top & 0x7FF) != 0;
        for (int i = 3; i < Number::LIMBS; ++i) {
            sticky = sticky || v.limb[i] != 0;
        }
        if (((top >> 11) & 1) != 0 && (sticky || (fraction & 1) != 0)) {
            ++fraction;
        }
        // 1.fraction, at most 2: exact as a double, and exactly scaled where normal.
        const double mantissa = 1.0 + static_cast<double>(fraction) * 0x1p-52;
        return scaledByPowerOfTwo(mantissa, exponent);
    }
};

}  // namespace tevorlin

#endif  // TEVORLIN_POW_ACCURATE_PHASE_H
