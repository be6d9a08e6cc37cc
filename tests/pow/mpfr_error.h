// SPDX-License-Identifier: MIT
// Errors measured against MPFR at a precision well beyond the approximation's: for the tests
// that hold each of the pow's phases to the bound its code states.
#ifndef TEVORLIN_TESTS_MPFR_ERROR_H
#define TEVORLIN_TESTS_MPFR_ERROR_H

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace tevorlin::test {

// An MPFR number that frees itself.
class Real {
public:
    explicit Real(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~Real() { mpfr_clear(value_); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

// |approximation - exact|, or that relative to |exact|, as a double (the exact value nonzero).
inline double absoluteError(mpfr_srcptr approximation, mpfr_srcptr exact) {
    Real difference(mpfr_get_prec(exact) + 64);
    mpfr_sub(difference.get(), approximation, exact, MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN));
}

inline double relativeError(mpfr_srcptr approximation, mpfr_srcptr exact) {
    Real difference(mpfr_get_prec(exact) + 64);
    mpfr_sub(difference.get(), approximation, exact, MPFR_RNDN);
    mpfr_div(difference.get(), difference.get(), exact, MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN));
}

// The largest error seen and the arguments it was seen at.
struct WorstError {
    double error = 0.0;
    std::string where;

    void add(double value, const char* format, double a, double b = 0.0) {
        if (value > error || value != value) {
            error = value;
            char text[160];
            std::snprintf(text, sizeof text, format, a, b);
            where = text;
        }
    }
};

}  // namespace tevorlin::test

#endif  // TEVORLIN_TESTS_MPFR_ERROR_H
