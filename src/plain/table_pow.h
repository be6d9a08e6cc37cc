// SPDX-License-Identifier: MIT
// The one power function behind every table entry, for the plain computation and for the
// fast path's undecided entries alike.
#ifndef TEVORLIN_TABLE_POW_H
#define TEVORLIN_TABLE_POW_H

#include "exact_arithmetic.h"

#include "pow/correctly_rounded_pow.h"

namespace tevorlin {

// pow(x, y) as the tables define it: correctly rounded, so the same on every platform.
inline double tablePow(double x, double y) { return correctlyRoundedPow(x, y); }

}  // namespace tevorlin

#endif  // TEVORLIN_TABLE_POW_H
