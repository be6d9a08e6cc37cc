// SPDX-License-Identifier: MIT
// The knee of the toe curve: where the identity toe hands over to the offset power segment.
#include <cmath>

#include "tevorlin_internal.h"

namespace tevorlin {

namespace {

constexpr double RESIDUAL_TOLERANCE = 1e-4;  // on |r(mid)|
constexpr double BRACKET_TOLERANCE = 1e-5;   // on mid - lo

// The power segment's parameters that do not depend on the position.
struct KneeResidual {
    double peakValue;
    double gamma;
    double exponent;  // e = 1 - gamma
    double scale;     // A = 256^gamma

    // r(m) = ((m^e * A) / gamma - (e * m) / gamma - peakValue) + 0.5
    double at(double m) const {
        return ((std::pow(m, exponent) * scale) / gamma - (exponent * m) / gamma - peakValue) + 0.5;
    }
};

}  // namespace

double solveKnee(double peakValue, double gamma, double lo, double hi) {
    const KneeResidual residual{peakValue, gamma, 1.0 - gamma, std::pow(256.0, gamma)};
    double mid = (lo + hi) * 0.5;
    double r = residual.at(mid);
    if (std::fabs(r) <= RESIDUAL_TOLERANCE) {
        return mid;
    }
    for (;;) {
        if (mid - lo <= BRACKET_TOLERANCE) {
            return mid;
        }
        if (r < 0) {
            hi = mid;
        } else if (r > 0) {
            lo = mid;
        } else {
            return 0.0;  // only a NaN residual compares neither way
        }
        mid = (lo + hi) * 0.5;
        r = residual.at(mid);
        if (std::fabs(r) <= RESIDUAL_TOLERANCE) {
            return mid;
        }
    }
}

}  // namespace tevorlin
