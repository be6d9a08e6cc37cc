// SPDX-License-Identifier: MIT
// A build without the fast path (TEVORLIN_FAST_PATH=OFF): every builder runs the plain
// computation.
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/fast_path.h"

namespace tevorlin {

bool fastPowerCurve(int32_t* /*curve*/, double /*gamma*/, double /*peakValue*/, PowPath /*path*/) {
    return false;
}

bool fastToeCurve(int32_t* /*curve*/, int32_t /*toeLength*/, double /*exponent32*/,
                  const Segment& /*segment*/, PowPath /*path*/) {
    return false;
}

std::optional<double> fastKnee(double /*peakValue*/, double /*gamma*/, PowPath /*path*/) {
    return std::nullopt;
}

}  // namespace tevorlin
