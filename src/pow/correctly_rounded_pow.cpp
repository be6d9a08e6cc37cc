// SPDX-License-Identifier: MIT
// Ziv's strategy: the first phase (first_phase.h, within 2^-69.8) settles the rounding where
// its interval holds no rounding boundary; then the exact cases (exact_cases.h), which no
// approximation settles; then the accurate phase (accurate_phase.h, 192 fraction bits,
// within 2^-175) and, past it, the last (384 bits, within 2^-367). A value of x^y this close to
// a midpoint and not on one is unknown for any double pow; tests/pow/ checks the phases
// against MPFR, and the toe's whole domain by exhaustion (tests/pow/toe_exhaustive.sh).
#include "exact_arithmetic.h"  // first: before any code it covers

#include "pow/correctly_rounded_pow.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "absolute_value.h"
#include "pow/accurate_phase.h"
#include "pow/exact_cases.h"
#include "pow/first_phase.h"
#include "pow/first_phase_fused.h"
#include "pow/power_of_two.h"

namespace tevorlin {
namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();

// Whether v is a signalling NaN: a NaN whose quiet bit, the fraction's first, is clear.
bool isSignallingNan(double v) {
    const uint64_t magnitude = std::bit_cast<uint64_t>(v) & 0x7FFF'FFFF'FFFF'FFFFULL;
    return magnitude > 0x7FF0'0000'0000'0000ULL && magnitude < 0x7FF8'0000'0000'0000ULL;
}

// C's and IEEE 754's answers where no phase applies: NaNs, zeros, infinities, x = 1, y = 0
// and x < 0 (through |x| for a whole y, its sign by y's parity).
[[gnu::noinline]] double specialPow(double x, double y) {
    if (y == 0.0 || x == 1.0) {
        // 1 even for a quiet NaN; a signalling one gives a quiet NaN, as glibc's pow does.
        return isSignallingNan(x) || isSignallingNan(y) ? x + y : 1.0;
    }
    if (x != x || y != y) {
        return x + y;  // NaN
    }
    const double yAbs = y < 0.0 ? -y : y;
    const bool yWhole = std::floor(yAbs) == yAbs;  // infinities are, and handled first
    const bool yOdd = yWhole && yAbs < 0x1p53 && std::fmod(yAbs, 2.0) == 1.0;
    if (yAbs == INFINITE) {
        const double xAbs = x < 0.0 ? -x : x;
        if (xAbs == 1.0) {
            return 1.0;
        }
        return (xAbs > 1.0) == (y > 0.0) ? INFINITE : 0.0;
    }
    if (x == 0.0 || x == -INFINITE || x == INFINITE) {
        const bool large = (x != 0.0) == (y > 0.0);  // 0^-y and inf^y: infinite
        const double magnitude = large ? INFINITE : 0.0;
        return std::signbit(x) && yOdd ? -magnitude : magnitude;
    }
    if (x < 0.0) {
        if (!yWhole) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double magnitude = correctlyRoundedPow(-x, y);  // rounding is symmetric
        return yOdd ? -magnitude : magnitude;
    }
    return INFINITE;  // not reached: every other case is finite x > 0 and finite y
}

// x^n by multiplication where every partial product is exact: n in 1..5 whole, x with at most
// 53/n significant bits (the toe's bases i/256 have at most 8). Exact, so correctly rounded.
std::optional<double> shortWholePower(double x, double y) {
    // Whether y is whole first: random exponents almost never are, and the range test after
    // it would be mispredicted half the time. whole is y rounded to an integer where |y| <
    // 2^51; the range test refuses the rest (infinities; a NaN is not whole).
    const double whole = (y + 0x1.8p52) - 0x1.8p52;
    if (whole != y || !(y >= 1.0 && y <= 5.0)) {
        return std::nullopt;
    }
    const auto n = static_cast<int>(y);
    const int significantBits =
        53 - std::countr_zero(std::bit_cast<uint64_t>(x) | (uint64_t{1} << 52));
    if (significantBits * n > 53 || x < 0x1p-200) {
        return std::nullopt;
    }
    double value = x;
    for (int k = 1; k < n; ++k) {
        value *= x;
    }
    return value;
}

#if TEVORLIN_BUILD_FUSED_POW
// Whether the fused first phase comes first: where the processor has FMA, unless a probe
// asks for the unfused phases.
bool fusedPhaseFirst() {
#  ifdef TEVORLIN_PROBES
    if (!probeFusedFirstPhase || probeForcedPhase != PowPhase::Fast) {
        return false;
    }
#  endif
    return fusedFirstPhaseRuns();
}
#endif

// The phases after the first: rare (tests/pow/ counts them), and kept out of its way.
[[gnu::noinline]] PowOutcome slowPow(double x, double y, const DoubleDouble& logX) {
#ifdef TEVORLIN_PROBES
    if (probeForcedPhase == PowPhase::Last) {
        return {AccuratePow<LAST_PHASE_WORDS>::pow(x, y, logX).nearest, PowPhase::Last};
    }
#endif
    if (const auto exact = exactPow(x, y)) {
        return {*exact, PowPhase::Exact};
    }
    if (const AccurateVerdict accurate = AccuratePow<ACCURATE_PHASE_WORDS>::pow(x, y, logX);
        accurate.decided) {
        return {accurate.nearest, PowPhase::Accurate};
    }
    return {AccuratePow<LAST_PHASE_WORDS>::pow(x, y, logX).nearest, PowPhase::Last};
}

}  // namespace

PowOutcome powWithPhase(double x, double y) {
    // x finite and above 0, y finite and not 0, x not 1: all but the special cases.
    const uint64_t xBits = std::bit_cast<uint64_t>(x);
    const uint64_t yTwice = std::bit_cast<uint64_t>(y) << 1;
    if (xBits - 1 >= 0x7FEF'FFFF'FFFF'FFFFULL || yTwice - 1 >= 0xFFDF'FFFF'FFFF'FFFFULL ||
        x == 1.0) {
        return {specialPow(x, y), PowPhase::Special};
    }
    if (const auto exact = shortWholePower(x, y)) {
        return {*exact, PowPhase::Exact};
    }
#if TEVORLIN_BUILD_FUSED_POW
    if (fusedPhaseFirst()) {
        if (const double decided = fusedFirstPhasePow(x, y); decided != 0.0) {
            return {decided, PowPhase::Fast};
        }  // else the unfused first phase, as without FMA
    }
#endif
    const LogOfX logX = firstPhaseLog(x);
    // y ln x from all of ln x: near x = 1, hi alone may be far from it (hi + lo is not
    // normalised). |y ln x| < 1024 needs |y| < 2^63 (|ln x| > 2^-53), so that this product's
    // error, below |y| 2^-74.4 + 2^-42 < 2^-11 there (and 2^-21 relative beyond), keeps to the
    // thresholds' margins: results overflow past 709.78 and vanish below -745.13. The first
    // phase's th may pass the thresholds by 16 |lo| < 2^-21; its scale test then leaves the
    // result to slowPow.
    const double roughT = y * (logX.value.hi + logX.value.lo);
    if (roughT > 710.0) {
        return {INFINITE, PowPhase::Special};
    }
    if (roughT < -746.0) {
        return {0.0, PowPhase::Special};
    }
    const double yAbs = absoluteValue(y);
    if (!(yAbs <= FIRST_PHASE_WIDE_Y_MAX)) {
        return slowPow(x, y, logX.value);  // beyond the first phase's bound, never in a table
    }
#ifdef TEVORLIN_PROBES
    if (probeForcedPhase != PowPhase::Fast) {
        return slowPow(x, y, logX.value);
    }
#endif
    const ScaledDoubleDouble power = firstPhaseExp(y, logX);
    const double radius = power.value.hi * firstPhaseRadius(yAbs);
    const double low = power.value.hi + (power.value.lo - radius);
    if (low == power.value.hi + (power.value.lo + radius) && power.scale >= -1021 &&
        power.scale <= 1022) {
        return {low * powerOfTwo(power.scale), PowPhase::Fast};
    }
    return slowPow(x, y, logX.value);
}

double correctlyRoundedPow(double x, double y) { return powWithPhase(x, y).value; }

}  // namespace tevorlin
