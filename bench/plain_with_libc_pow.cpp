// SPDX-License-Identifier: MIT
// The benchmarks' baseline: the plain computation with the C library's pow, compiled with the
// internals' namespace renamed (tevorlin_internals' LIBC_POW_BASELINE, src/CMakeLists.txt), so
// that it links beside the library's own. Here `tevorlin` names that renamed namespace.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "plain_with_libc_pow.h"
#include "tevorlin_internal.h"

int32_t plainWithLibcPow(int32_t* curve, double gamma, int32_t levelMultiplier, int32_t peakScale,
                         int32_t mode, int32_t subMode) {
    return tevorlin::generateGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode,
                                        tevorlin::PowPath::Plain);
}
