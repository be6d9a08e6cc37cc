// SPDX-License-Identifier: MIT
// The reference the library's pow is checked against: MPFR's pow at 53 bits, to nearest.
#ifndef TEVORLIN_TESTS_MPFR_POW_H
#define TEVORLIN_TESTS_MPFR_POW_H

#include <mpfr.h>

namespace tevorlin {

// x^y correctly rounded to a double by MPFR (results in the normal range).
inline double mpfrPow(double x, double y) {
    mpfr_t base;
    mpfr_t exponent;
    mpfr_t power;
    mpfr_inits2(53, base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(base, x, MPFR_RNDN);
    mpfr_set_d(exponent, y, MPFR_RNDN);
    mpfr_pow(power, base, exponent, MPFR_RNDN);
    const double value = mpfr_get_d(power, MPFR_RNDN);
    mpfr_clears(base, exponent, power, static_cast<mpfr_ptr>(nullptr));
    return value;
}

// Frees what MPFR keeps for the calling thread (its constants' caches): for each worker
// thread before it ends, so that the leak checker finds nothing.
inline void releaseMpfrThreadCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

}  // namespace tevorlin

#endif  // TEVORLIN_TESTS_MPFR_POW_H
