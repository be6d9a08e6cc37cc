// SPDX-License-Identifier: MIT
// The knee solver's residual and its bisection's tolerances, shared by the plain solver and
// the fast one.
#ifndef TEVORLIN_KNEE_RESIDUAL_H
#define TEVORLIN_KNEE_RESIDUAL_H

#include "exact_arithmetic.h"

#include <cmath>

#include "absolute_value.h"
#include "plain/table_pow.h"

namespace tevorlin {

inline constexpr double RESIDUAL_TOLERANCE = 1e-4;  // on |r(mid)|
inline constexpr double BRACKET_TOLERANCE = 1e-5;   // on mid - lo

// A residual as computed, and twice a bound on its error: 2 E(m), fast/fast_knee_solver.cpp.
struct BoundedResidual {
    double value;
    double twiceError;
};

// The power segment's parameters that do not depend on the position.
struct KneeResidual {
    double peakValue;
    double gamma;
    double exponent;  // e = 1 - gamma
    double scale;     // A = 256^gamma

    KneeResidual(double peak, double g) : KneeResidual(peak, g, tablePow(256.0, g)) {}

    // The same with another A (the fast knee takes one within 2^-50.9 of tablePow's).
    KneeResidual(double peak, double g, double a)
        : peakValue(peak), gamma(g), exponent(1.0 - g), scale(a) {}

    // r(m) = ((m^e * A) / gamma - (e * m) / gamma - peakValue) + 0.5, given power = m^e.
    // Rising in power (A and gamma are positive), whatever the rounding.
    double ofPower(double power, double m) const {
        return ((power * scale) / gamma - (exponent * m) / gamma - peakValue) + 0.5;
    }

    // r(m).
    double at(double m) const { return ofPower(tablePow(m, exponent), m); }

    // r(m) and 2 E(m) = 2^-39 T1 + 2^-49 (T1 + T2 + |peakValue| + 1), with T1 = (m^e A) / gamma
    // and T2 = -(e m) / gamma as computed from `power`: the bound for any power and A whose
    // product is within 2^-40 of m^e 256^gamma (tablePow's are within 2^-53 each).
    BoundedResidual boundedFrom(double power, double m) const {
        const double t1 = (power * scale) / gamma;
        const double t2 = -(exponent * m) / gamma;
        return {ofPower(power, m),
                0x1p-39 * t1 + 0x1p-49 * (t1 + t2 + absoluteValue(peakValue) + 1.0)};
    }

    // The same from tablePow's m^e.
    BoundedResidual boundedAt(double m) const { return boundedFrom(tablePow(m, exponent), m); }
};

}  // namespace tevorlin

#endif  // TEVORLIN_KNEE_RESIDUAL_H
