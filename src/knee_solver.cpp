// SPDX-License-Identifier: MIT
// The knee of the toe curve: where the identity toe hands over to the offset power segment.
#include <cmath>

#include "tevorlin_internal.h"
#if TEVORLIN_FAST_PATH
#  include "fast_pow.h"
#endif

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

    // r(m) = ((m^e * A) / gamma - (e * m) / gamma - peakValue) + 0.5, from power = m^e
    double fromPower(double power, double m) const {
        return ((power * scale) / gamma - (exponent * m) / gamma - peakValue) + 0.5;
    }
    double at(double m) const { return fromPower(std::pow(m, exponent), m); }
};

double solveKneePlain(const KneeResidual& residual, double lo, double hi) {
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

#if TEVORLIN_FAST_PATH
// What the search does with a residual: return (within the tolerance), move hi down (below),
// move lo up (above), or give up (NaN, which compares neither way).
enum class ResidualClass { Below, Within, Above, Undefined };

// Ordered as the residual, so the class never falls as r grows.
ResidualClass classify(double r) {
    if (std::fabs(r) <= RESIDUAL_TOLERANCE) {
        return ResidualClass::Within;
    }
    if (r < 0) {
        return ResidualClass::Below;
    }
    return r > 0 ? ResidualClass::Above : ResidualClass::Undefined;
}

// The class of r(m), decided by the fast path.
ResidualClass fastClassAt(const KneeResidual& residual, double m) {
    const SplitDouble log2m = fastLog2(m);
    const double e = residual.exponent;
    return decideOnFastPow(
        fastExp2(e * log2m.hi, e * log2m.lo),
        [&](double power) { return classify(residual.fromPower(power, m)); },
        [&] { return std::pow(m, e); });
}

// The plain search, step for step, with the classes of a midpoint and of both midpoints that
// may follow it evaluated together: the three evaluations overlap, and the search advances
// two levels for each wait on them. Returns the midpoint the plain search returns.
double solveKneeFast(const KneeResidual& residual, double lo, double hi) {
    double mid = (lo + hi) * 0.5;
    for (;;) {
        const double left = (lo + mid) * 0.5;   // the next midpoint if hi moves down to mid
        const double right = (mid + hi) * 0.5;  // the next midpoint if lo moves up to mid
        ResidualClass current = fastClassAt(residual, mid);
        const ResidualClass leftClass = fastClassAt(residual, left);
        const ResidualClass rightClass = fastClassAt(residual, right);
        for (int level = 0; level < 2; ++level) {
            // One pass of the plain search, from the residual test of mid.
            if (current == ResidualClass::Within || mid - lo <= BRACKET_TOLERANCE) {
                return mid;
            }
            if (current == ResidualClass::Undefined) {
                return 0.0;
            }
            const bool down = current == ResidualClass::Below;
            (down ? hi : lo) = mid;
            mid = (lo + hi) * 0.5;  // left or right, computed as the plain search does
            if (level == 0) {
                current = down ? leftClass : rightClass;
            }
        }
    }
}
#endif

}  // namespace

double solveKnee(double peakValue, double gamma, double lo, double hi, PowPath path) {
    const KneeResidual residual{peakValue, gamma, 1.0 - gamma, std::pow(256.0, gamma)};
#if TEVORLIN_FAST_PATH
    // The analysed domain: exponents 1 - gamma for gamma above 1.9 up to 5, and the bracket
    // the toe curve asks for, whose midpoints lie in [2^-17, 256).
    if (path == PowPath::Fast && gamma > GAMMA_TOE_THRESHOLD && gamma <= GAMMA_MAX && lo == 0.0 &&
        hi == 256.0) {
        return solveKneeFast(residual, lo, hi);
    }
#else
    static_cast<void>(path);
#endif
    return solveKneePlain(residual, lo, hi);
}

}  // namespace tevorlin
