// SPDX-License-Identifier: MIT
// The knee solver's residual and its bisection's tolerances, shared by the plain solver and
// the fast one.
#ifndef TEVORLIN_KNEE_RESIDUAL_H
#define TEVORLIN_KNEE_RESIDUAL_H

#include <cmath>

namespace tevorlin {

inline constexpr double RESIDUAL_TOLERANCE = 1e-4;  // on |r(mid)|
inline constexpr double BRACKET_TOLERANCE = 1e-5;   // on mid - lo

// The power segment's parameters that do not depend on the position.
struct KneeResidual {
    double peakValue;
    double gamma;
    double exponent;  // e = 1 - gamma
    double scale;     // A = 256^gamma

    KneeResidual(double peak, double g)
        : peakValue(peak), gamma(g), exponent(1.0 - g), scale(std::pow(256.0, g)) {}

    // r(m) = ((m^e * A) / gamma - (e * m) / gamma - peakValue) + 0.5, given power = m^e.
    // Rising in power (A and gamma are positive), whatever the rounding.
    double ofPower(double power, double m) const {
        return ((power * scale) / gamma - (exponent * m) / gamma - peakValue) + 0.5;
    }

    // r(m), with the C library's pow.
    double at(double m) const { return ofPower(std::pow(m, exponent), m); }
};

}  // namespace tevorlin

#endif  // TEVORLIN_KNEE_RESIDUAL_H
