// SPDX-License-Identifier: MIT
// The reference build's pow: MPFR's in place of the library's (linked instead of
// src/pow/correctly_rounded_pow.cpp), so that its tables are the plain computation's with a
// pow that is correctly rounded by another's hand.
#include "pow/correctly_rounded_pow.h"
#include "pow/mpfr_pow.h"

namespace tevorlin {

PowOutcome powWithPhase(double x, double y) { return {mpfrPow(x, y), PowPhase::Special}; }

double correctlyRoundedPow(double x, double y) { return mpfrPow(x, y); }

}  // namespace tevorlin
