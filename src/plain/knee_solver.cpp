// SPDX-License-Identifier: MIT
// The knee of the toe curve: where the identity toe hands over to the offset power segment.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cmath>
#include <optional>

#include "absolute_value.h"
#include "fast/fast_path.h"
#include "plain/knee_residual.h"
#include "tevorlin_internal.h"

namespace tevorlin {

double solveKnee(double peakValue, double gamma, double lo, double hi, PowPath path) {
    if (lo == 0.0 && hi == 256.0) {
        if (const std::optional<double> knee = fastKnee(peakValue, gamma, path)) {
            return *knee;
        }
    }
    const KneeResidual residual(peakValue, gamma);
    double mid = (lo + hi) * 0.5;
    double r = residual.at(mid);
    if (absoluteValue(r) <= RESIDUAL_TOLERANCE) {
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
        if (absoluteValue(r) <= RESIDUAL_TOLERANCE) {
            return mid;
        }
    }
}

}  // namespace tevorlin
