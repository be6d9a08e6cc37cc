// SPDX-License-Identifier: MIT
// The knee by the fast path. The plain bisection evaluates up to 25 residuals, each waiting
// for the last. Here its path is predicted from where r crosses +-1e-4 (a few steps of
// Halley's method, with an exp2 of its own that needs no exactness), then proven by at most
// three residuals, independent of each other, that stand in for the plain computation's (see
// below): r falls with m, and so do its bounds. The prediction only makes this quick; where the
// proof fails, the plain bisection runs.
//
// The bound. Let r_plain(m) be the residual as computed, and r(m) the same expression in
// exact arithmetic from the same doubles A, gamma and e (e = 1 - gamma is exact above
// gamma 1.9) and the exact m^e. With tablePow within 2^-40 of m^e and seven roundings of
// 2^-53 each (E's constants are rounded up, which leaves room for the rounding of E itself
// and of the comparisons made with it),
//   |r_plain(m) - r(m)| <= E(m) = 2^-40 T1 + 2^-50 (T1 + T2 + |peakValue| + 1),
//   T1 = A m^e / gamma and T2 = -e m / gamma, both positive.
// r falls: its slope T1' + T2' is negative, as -T1' / T2' = A m^-gamma > 1 for m < 256.
// So do r - E and r + E, with slopes (1 -+ 2^-40 -+ 2^-50) T1' + (1 -+ 2^-50) T2', as
// A m^-gamma >= (256 / (256 - 2^-17))^1.9 (1 - 2^-40) > 1 + 2^-24 at every mid. Hence:
// - if r_plain(q) - 2E(q) > 1e-4, then for every m < q
//   r_plain(m) >= r(m) - E(m) > r(q) - E(q) >= r_plain(q) - 2E(q) > 1e-4;
// - if r_plain(q) + 2E(q) < -1e-4, then r_plain(m) < -1e-4 for every m > q.
// The residual at the rightmost mid predicted above the band thus proves all the mids
// predicted above it, the one at the leftmost mid predicted below proves all those below,
// and the one at a mid predicted within it proves that. By induction over the steps, the
// plain bisection then takes the predicted path and returns its last mid.
//
// The proof needs r_plain at no q itself, only a value within E(q) of r(q): r_fast(q), computed
// in the same order from a power and an A whose product is within 2^-40 of m^e A, is one, so
// r_fast(q) -+ 2E(q) proves the same mids (E from T1_fast differs by 2^-39 of itself, inside
// the room its rounded-up constants leave). kneePower below is within 2^-45.6 of m^e, and
// the fast 2^(8 gamma) within 2^-51 of 256^gamma (so within 2^-50.9 of tablePow's A): their
// product is within 2^-45.5. So the exact A is needed only where the knee's own residual test
// is too close to call by r_fast: decided where |r_fast| + 2E <= 1e-4 (or |r_fast| - 2E >
// 1e-4), else by the plain residual, tablePow's A and m^e. P stays tablePow's, as the plain
// computation's double.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "absolute_value.h"
#include "fast/counters.h"
#include "fast/fast_path.h"
#include "fast/fast_pow.h"
#include "generated/fast_pow_tables.h"
#include "plain/knee_residual.h"
#include "simd/targets.h"  // TEVORLIN_ALWAYS_INLINE
#include "tevorlin_internal.h"

#if TEVORLIN_DOUBLE_BITS_IN_SSE2
#  include <emmintrin.h>
#endif

// Tests set this to spoil every prediction, which the proof must then refuse.
#ifndef TEVORLIN_KNEE_GUESS_OFFSET
#  define TEVORLIN_KNEE_GUESS_OFFSET 0
#endif

namespace tevorlin {

namespace {

// The one-lane fast pow, inline here (this unit has no target region of its own).
#include "simd/vec_scalar.h"

#include "fast/fast_pow_lanes.h"

constexpr double UNITS_PER_INPUT = 0x1p17;  // the mids of [0, 256] are whole units of 2^-17
constexpr int32_t LAST_UNIT = (256 << 17) - 1;

// 1/j for j from 128 to 256, rounded once each when the library is compiled.
constexpr auto RECIPROCALS = [] {
    std::array<double, 129> table{};
    for (int32_t j = 128; j <= 256; ++j) {
        table[static_cast<size_t>(j - 128)] = 1.0 / j;
    }
    return table;
}();

// 128 m for a positive normal x = 2^k m, m in [1, 2): x's significand with 2^7's exponent.
TEVORLIN_ALWAYS_INLINE double significandTimes128(double x) {
    constexpr uint64_t SIGNIFICAND = 0xFFFFFFFFFFFFFULL;
    constexpr uint64_t EXPONENT_OF_128 = 0x4060000000000000ULL;
#if TEVORLIN_DOUBLE_BITS_IN_SSE2
    const __m128d significand =
        _mm_and_pd(_mm_set_sd(x), _mm_castsi128_pd(_mm_set_epi64x(0, SIGNIFICAND)));
    return _mm_cvtsd_f64(
        _mm_or_pd(significand, _mm_castsi128_pd(_mm_set_epi64x(0, EXPONENT_OF_128))));
#else
    return std::bit_cast<double>((std::bit_cast<uint64_t>(x) & SIGNIFICAND) | EXPONENT_OF_128);
#endif
}

// log2(x) for a positive normal x. With x = 2^k m, m in [1, 2), and j/128 the nearest to m,
// log2(x) = k + log2(j/128) + log1p(u) / ln 2 with u = (128 m - j) / j, |u| <= 2^-8:
// - 128 m - j is exact, and u within 2^-52 |u| (the reciprocal and the product round);
// - log1p(u) by six terms of its series: truncation below 2^-58.8, the evaluation's roundings
//   below 2^-59.35 (both proven, proofs/), u's error below 2^-60; over ln 2, in all below
//   2^-57.1;
// - log2(j/256) is tabled within 2^-54, and + 1 rounds by 2^-54;
// - for |k| <= 17 (the knee's positions, from 2^-17), the last two additions round by at most
//   2^-49 each.
// So within 2^-47.8 absolutely at every position of the knee's search.
TEVORLIN_ALWAYS_INLINE double kneeLog2(double x) {
    constexpr double SHIFTER = 0x1.8p52;  // adding it rounds to an integer, kept in the low bits
    const auto exponent = static_cast<int32_t>(std::bit_cast<uint64_t>(x) >> 52) - 1023;
    const double scaled = significandTimes128(x);
    const double shifted = scaled + SHIFTER;  // 128 m in [128, 256): j in [128, 256]
    const auto j = static_cast<int32_t>(std::bit_cast<uint64_t>(shifted) & 0x1FF);
    const double u = (scaled - (shifted - SHIFTER)) * RECIPROCALS[static_cast<size_t>(j - 128)];
    const double u2 = u * u;  // Estrin's scheme: a shorter chain than Horner's
    const double log1p =
        u * ((1.0 - 0.5 * u) + u2 * ((1.0 / 3 - 0.25 * u) + u2 * (0.2 - (1.0 / 6) * u)));
    const double log2OfStep = j == 256 ? 1.0 : LOG2_INPUT_OVER_256[j] + 1.0;
    return exponent + log2OfStep + log1p * (1.0 / LN2);
}

// 2^t within about 2^-50 relative, for predictions only: 0 or infinity beyond the range the
// fast exp2 takes, NaN for NaN.
double predictionExp2(double t) {
    if (!(absoluteValue(t) <= 1000.0)) {
        return t > 0.0 ? std::numeric_limits<double>::infinity() : t < 0.0 ? 0.0 : t;
    }
    return fastExp2Lanes<VecScalar>(t);
}

// m^e for the knee's positions m, within 2^-45.6 relative: t = e log2(m), |e| <= 4 times
// 2^-47.8, and the product's rounding (|t| <= 68), is within 2^-45.3; 2^t by the fast exp2
// adds 2^-51 (fast/fast_pow.h). So within ln 2 * 2^-45.3 + 2^-51 < 2^-45.6 of m^e. Inline in
// the proof, whose three residuals the processor then overlaps.
TEVORLIN_ALWAYS_INLINE double kneePower(double m, double e) {
    return predictionExp2(e * kneeLog2(m));
}

// A crossing of r and the slope of r near it.
struct Crossing {
    double position;
    double slope;
};

// Where r(m) = target, by Halley's method on t = log2(m), from t: m = 2^t and m^e = 2^(e t)
// are then two exp2s independent of each other, and no logarithm is taken. Only a prediction:
// it need not converge, and its arithmetic need not be the residual's own.
Crossing findCrossing(const KneeResidual& residual, double target, double t) {
    const double e = residual.exponent;
    const double inverseGamma = 1.0 / residual.gamma;
    const double offset = 0.5 - residual.peakValue - target;
    double slope = 0.0;
    // F(t) = (A 2^(e t) - e 2^t) / gamma + offset, and its derivatives in t
    // m < 256, and both exp2s normal: no division below is by zero
    for (int step = 0; step < 8 && t < 8.0 && t >= -1000.0 && absoluteValue(e * t) <= 1000.0;
         ++step) {
        const double m = predictionExp2(t);
        const double leading = residual.scale * predictionExp2(e * t);  // A m^e
        const double f = (leading - e * m) * inverseGamma + offset;
        const double derivative = e * LN2 * inverseGamma * (leading - m);
        const double curvature = e * LN2 * LN2 * inverseGamma * (e * leading - m);
        slope = derivative / (LN2 * m);  // dr/dm
        const double denominator = 2.0 * derivative * derivative - f * curvature;
        if (denominator == 0.0) {
            break;  // no step to take
        }
        const double move = 2.0 * f * derivative / denominator;
        t -= move;
        if (absoluteValue(move) <= 0x1p-16) {
            // The error left is about the cube of this step's: done. 2^-move to second order
            // is within 2^-50 of it, and needs no third exp2.
            const double scale = move * LN2;
            return {m * (1.0 - scale * (1.0 - 0.5 * scale)), slope};
        }
    }
    return {predictionExp2(t), slope};
}

// 2^t within about 2^-20 relative, for |t| <= 1000: the tabled 2^(j/256) times 1 + f ln 2.
double roughExp2(double t) {
    constexpr double SHIFTER = 0x1.8p52 / 256;  // adding it rounds to a multiple of 1/256
    const double shifted = t + SHIFTER;
    const double rounded = shifted - SHIFTER;
    const double step = VecScalar::exp2Step(shifted);
    const double g = (t - rounded) * LN2;
    return VecScalar::scaleByTableSteps(step + step * g, shifted, rounded);
}

// A start for the crossing of (A m^e) / gamma + c m = height, c = -e / gamma, from t0 =
// log2(m0), where the leading term alone crosses. With m = m0 e^s that is e^(e s) + a e^s = 1,
// a = c m0 / height, whose root is s = -(a + a^2 / 2) / (e + a) + O(a^3): t0 moves by s / ln 2.
// Where a / |e| is below 2^-17, t0 is close enough already for a single step of Halley's
// method, and where a is no longer small the steps take it from t0.
double withSecondTerm(const KneeResidual& residual, double height, double t0) {
    const double e = residual.exponent;
    if (!(absoluteValue(t0) <= 1000.0)) {
        return t0;
    }
    const double a = roughExp2(t0) * ((-e / residual.gamma) / height);
    if (!(a > -0x1p-17 * e && a < -0.25 * e)) {
        return t0;
    }
    return t0 - (a + 0.5 * a * a) / ((e + a) * LN2);
}

// The knee, in units, that the bisection returns if r is above the band left of `upper` and
// below it right of `lower`: the unit in the band with the most trailing zero bits, which it
// meets first; or, if the band holds no unit, the odd one beside it, where the bracket test
// ends the search.
int32_t predictKnee(double upper, double lower) {
    if (!(upper <= lower)) {
        return LAST_UNIT / 2 + 1;  // NaN: any guess is safe, as the proof decides
    }
    // Clamped first, so that the conversions are defined.
    const double from = std::clamp(upper * UNITS_PER_INPUT, 0.0, LAST_UNIT + 1.0);
    const double to = std::clamp(lower * UNITS_PER_INPUT, 0.0, LAST_UNIT + 1.0);
    auto first = static_cast<int32_t>(from);  // ceil(from)
    first += first < from ? 1 : 0;
    const int32_t last = std::min(static_cast<int32_t>(to), LAST_UNIT);
    const int32_t low = std::max(first, 1);
    if (low <= last) {
        // last with its bits cleared below the highest bit in which it differs from low - 1
        const uint32_t highest = std::bit_floor(static_cast<uint32_t>((low - 1) ^ last));
        return static_cast<int32_t>(static_cast<uint32_t>(last) & ~(highest - 1U));
    }
    return std::clamp(first - 1, 0, LAST_UNIT) | 1;
}

// Whether the plain bisection returns the knee `unit`, by the proof above. The mids before
// it are the ends of the brackets it lies in; the last of those, lo and hi, are the unit minus
// and plus its lowest set bit, and every earlier mid lies outside [lo, hi]. Proving that r
// is above the band up to lo and below it from hi proves every decision on the way; where
// the unit is not the last step (odd), the residual test must end the search there.
// `residual` has the fast A; the exact one is made only for a residual test too close to call.
bool provesKnee(const KneeResidual& residual, int32_t unit) {
    if (unit < 1 || unit > LAST_UNIT) {
        return false;  // not a mid
    }
    const int32_t step = unit & -unit;  // its lowest set bit
    // The residuals are independent of each other, so the processor overlaps their pows.
    const bool decidedAbove = unit > step;               // a mid was decided to lie above the band
    const bool decidedBelow = unit + step <= LAST_UNIT;  // a mid was decided to lie below it
    const bool endsByResidual = step != 1;               // not the bisection's last step
    const auto fastResidual = [&](int32_t at) {
        const double m = at / UNITS_PER_INPUT;
        return residual.boundedFrom(kneePower(m, residual.exponent), m);
    };
    const BoundedResidual above =
        decidedAbove ? fastResidual(unit - step) : BoundedResidual{RESIDUAL_TOLERANCE + 1.0, 0.0};
    const BoundedResidual below =
        decidedBelow ? fastResidual(unit + step) : BoundedResidual{-RESIDUAL_TOLERANCE - 1.0, 0.0};
    const BoundedResidual atKnee = endsByResidual ? fastResidual(unit) : BoundedResidual{0.0, 0.0};
    if (!(above.value - above.twiceError > RESIDUAL_TOLERANCE &&
          below.value + below.twiceError < -RESIDUAL_TOLERANCE)) {
        return false;
    }
    const double distance = absoluteValue(atKnee.value);
    if (distance + atKnee.twiceError <= RESIDUAL_TOLERANCE) {
        return true;
    }
    if (distance - atKnee.twiceError > RESIDUAL_TOLERANCE) {
        return false;
    }
    const KneeResidual plain(residual.peakValue, residual.gamma);  // too close: tablePow's A
    return absoluteValue(plain.at(unit / UNITS_PER_INPUT)) <= RESIDUAL_TOLERANCE;
}

}  // namespace

double fastKneePower(double m, double e) { return kneePower(m, e); }

std::optional<double> fastKnee(double peakValue, double gamma, PowPath path) {
    // The gammas of the prediction's proof.
    if (path == PowPath::Plain || !(gamma > GAMMA_TOE_THRESHOLD && gamma <= GAMMA_MAX)) {
        return std::nullopt;
    }
    // A by the fast exp2, 2^(8 gamma) (8 gamma is exact): enough for the prediction and for the
    // proof, see above.
    const KneeResidual residual(peakValue, gamma, predictionExp2(8.0 * gamma));
    // Where the leading term alone crosses, (A m^e) / gamma = peakValue - 0.5 + 1e-4, r lies
    // above 1e-4 by (-e m) / gamma: a start left of the upper crossing.
    const double height = peakValue - 0.5 + RESIDUAL_TOLERANCE;
    double upper = std::numeric_limits<double>::infinity();
    double lower = upper;
    if (height > 0.0) {
        // log2 of m = (gamma height / A)^(1 / e), with log2(A) = 8 gamma
        const double product = gamma * height;
        const double leading = product >= std::numeric_limits<double>::min() &&
                                       product <= std::numeric_limits<double>::max()
                                   ? (kneeLog2(product) - 8.0 * gamma) * (1.0 / residual.exponent)
                                   : std::numeric_limits<double>::quiet_NaN();
        const Crossing crossing =
            findCrossing(residual, RESIDUAL_TOLERANCE, withSecondTerm(residual, height, leading));
        upper = crossing.position;
        // The band's other edge, a tangent's step further on.
        if (crossing.slope < 0.0) {
            lower = upper - 2.0 * RESIDUAL_TOLERANCE / crossing.slope;
        }
    }
    const int32_t knee = predictKnee(upper, lower) + TEVORLIN_KNEE_GUESS_OFFSET;
    if (provesKnee(residual, knee)) {
        return knee / UNITS_PER_INPUT;
    }
    countKneeFallback();
    return std::nullopt;
}

}  // namespace tevorlin
