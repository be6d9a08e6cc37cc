// SPDX-License-Identifier: MIT
// pow(x, y) correctly rounded (to nearest, ties to even), with no C library: the same bits on
// every platform. Promised for finite x > 0 and |y| <= 16 with a normal result (the tables ask
// 0 < x <= 256 and |y| <= 5), and for x < 0 with a whole y, through |x|. The special cases are
// C's and IEEE 754's: pow(x, +-0) = pow(+1, y) = 1 (quiet NaNs included; a signalling one
// gives a quiet NaN, as glibc's pow does), signed zeros and infinities for x = +-0 or +-inf,
// pow(-1, +-inf) = 1, NaN for a NaN argument otherwise or x < 0 with y not whole. Subnormal
// results, and |y| > 16, are computed but not promised to round correctly; past |y| = 16 the
// normal ones are faithful (accurate_phase.h). Needs round-to-nearest, which every call of the
// library sets.
#ifndef TEVORLIN_CORRECTLY_ROUNDED_POW_H
#define TEVORLIN_CORRECTLY_ROUNDED_POW_H

#include "exact_arithmetic.h"  // for whoever computes with what is declared here

namespace tevorlin {

// The phase that settled a result (Ziv's strategy: each runs only where the one before could
// not decide the rounding).
enum class PowPhase { Special, Fast, Exact, Accurate, Last };

struct PowOutcome {
    double value;
    PowPhase phase;
};

// The largest |y| the promise holds for: the accurate phases' bound (accurate_phase.h) and the
// exact cases (exact_cases.h) are argued up to it.
inline constexpr double PROMISED_Y_MAX = 16.0;

PowOutcome powWithPhase(double x, double y);

#ifdef TEVORLIN_PROBES
// In the internals' builds for probes only: the phase every pow that reaches the first phase
// is settled by instead (Accurate or Last), so that a probe can measure the deepest path;
// Fast leaves each to the phase that settles it. The values are then only approximate.
inline thread_local PowPhase probeForcedPhase = PowPhase::Fast;
// False: the unfused first phase even where the processor has FMA (first_phase_fused.h).
inline thread_local bool probeFusedFirstPhase = true;
#endif

double correctlyRoundedPow(double x, double y);

}  // namespace tevorlin

#endif  // TEVORLIN_CORRECTLY_ROUNDED_POW_H
