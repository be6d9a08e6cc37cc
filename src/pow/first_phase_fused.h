// SPDX-License-Identifier: MIT
// The pow's first phase with fused multiply-adds, where the processor has them: the same
// tables and the same Ziv test as first_phase.h, in fewer steps. Its code, and the proof of
// its bound, are in first_phase_fused.cpp; where it cannot decide, the unfused phase runs.
#ifndef TEVORLIN_POW_FIRST_PHASE_FUSED_H
#define TEVORLIN_POW_FIRST_PHASE_FUSED_H

#include "exact_arithmetic.h"

#include "pow/double_double.h"
#include "pow/first_phase.h"  // ScaledDoubleDouble, FIRST_PHASE_Y_MAX
#include "simd/cpu_features.h"
#include "simd/targets.h"

// Built where the compiler can target FMA for one file: on x86, the widths' own condition.
#if TEVORLIN_BUILD_AVX2
#  define TEVORLIN_BUILD_FUSED_POW 1
#else
#  define TEVORLIN_BUILD_FUSED_POW 0
#endif

namespace tevorlin {

inline constexpr double FUSED_LOG_BOUND = 0x1p-74;       // absolute, on ln x
inline constexpr double FUSED_PHASE_BOUND = 0x1.58p-70;  // relative, on exp t (2^-69.57)
inline constexpr double FUSED_PHASE_RADIUS = 0x1p-69;    // relative: the rounding test's
inline constexpr double FUSED_PHASE_Y_MAX = FIRST_PHASE_Y_MAX;

// Whether the processor and the system run the fused phase: asked anew at every call, as the
// fast path asks.
inline bool fusedFirstPhaseRuns() {
#if TEVORLIN_BUILD_FUSED_POW
    return cpu::hasFma();
#else
    return false;
#endif
}

// x^y correctly rounded, by the fused phase, where it decides: finite x > 0 other than 1, y
// finite and not 0 with |y| <= FUSED_PHASE_Y_MAX, and a normal result. Otherwise 0 (no
// result it decides is), and the unfused phases take it. Only where fusedFirstPhaseRuns().
double fusedFirstPhasePow(double x, double y);

// Its parts, for the tests that hold them to their bounds: ln x within FUSED_LOG_BOUND, and
// exp(y ln x) within FUSED_PHASE_BOUND relative, for |y| <= FUSED_PHASE_Y_MAX and |y ln x| <=
// 709.
DoubleDouble fusedFirstPhaseLog(double x);
ScaledDoubleDouble fusedFirstPhaseExp(double y, const DoubleDouble& logX);

}  // namespace tevorlin

#endif  // TEVORLIN_POW_FIRST_PHASE_FUSED_H
