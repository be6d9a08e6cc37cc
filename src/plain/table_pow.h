// SPDX-License-Identifier: MIT
// The one power function behind every table entry, for the plain computation and for the
// fast path's undecided entries alike.
#ifndef TEVORLIN_TABLE_POW_H
#define TEVORLIN_TABLE_POW_H

#include "exact_arithmetic.h"

#ifdef TEVORLIN_BASELINE_LIBC_POW
#  include <cmath>
#else
#  include "pow/correctly_rounded_pow.h"
#endif

namespace tevorlin {

#ifdef TEVORLIN_BASELINE_LIBC_POW
// Only in the benchmarks' baseline (LIBC_POW_BASELINE in src/CMakeLists.txt), never in a
// library: the C library's pow, whose results differ by platform, to time the plain
// computation as it was.
inline double tablePow(double x, double y) { return std::pow(x, y); }
#else
// pow(x, y) as the tables define it: correctly rounded, so the same on every platform.
inline double tablePow(double x, double y) { return correctlyRoundedPow(x, y); }
#endif

}  // namespace tevorlin

#endif  // TEVORLIN_TABLE_POW_H
