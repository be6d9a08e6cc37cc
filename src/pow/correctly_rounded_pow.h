// SPDX-License-Identifier: MIT
// pow(x, y) correctly rounded (to nearest, ties to even), with no C library: the same bits on
// every platform. For x = 0, or finite 0 < x <= 256, with |y| <= 5 and a normal result:
// every argument the tables pass it. Elsewhere it stays defined (IEEE 754's special cases,
// NaN for x < 0 or NaN arguments) but is not promised to round correctly. Needs
// round-to-nearest, which every call of the library sets.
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

PowOutcome powWithPhase(double x, double y);

double correctlyRoundedPow(double x, double y);

}  // namespace tevorlin

#endif  // TEVORLIN_CORRECTLY_ROUNDED_POW_H
