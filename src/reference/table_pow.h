// SPDX-License-Identifier: MIT
// The one power function behind every table entry, for the plain computation and for the
// fast path's undecided entries alike.
#ifndef TEVORLIN_TABLE_POW_H
#define TEVORLIN_TABLE_POW_H

#include <cmath>

namespace tevorlin {

// pow(x, y) as the tables define it: the C library's double-precision pow.
inline double tablePow(double x, double y) { return std::pow(x, y); }

}  // namespace tevorlin

#endif  // TEVORLIN_TABLE_POW_H
