// SPDX-License-Identifier: MIT
// The toe curve, used above gamma 1.9: identity below the knee, then an offset power
// segment that leaves the knee with slope 1 and would reach peakValue + 0.5 at input 256.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cstdint>

#include "fast/fast_path.h"
#include "plain/curve_rules.h"
#include "tevorlin_internal.h"

namespace tevorlin {

ToeFigures toeFigures(double gamma, const LevelParameters& levels, PowPath path) {
    const double knee = solveKnee(levels.peakValue, gamma, 0.0, 256.0, path);
    const double slope = tablePow(knee * TOE_INPUT_STEP, gamma - 1.0);  // P
    // powerOffset = 256 / (((P * gamma) * maxCode) * peakFraction) - 1
    const double denominator =
        ((slope * gamma) * static_cast<double>(levels.maxCode)) * levels.peakFraction;
    // A curve of zero height would divide by zero here; it takes the limit of the segment as
    // the height falls to 0 instead.
    const bool zeroHeight = denominator == 0.0;
    const double powerOffset = zeroHeight ? 0.0 : 256.0 / denominator - 1.0;
    return {knee, static_cast<int32_t>(knee), slope, powerOffset, zeroHeight};  // knee < 256
}

void buildToeCurve(int32_t* curve, double gamma, const LevelParameters& levels, PowPath path) {
    const ToeFigures toe = toeFigures(gamma, levels, path);
    const int32_t toeLength = toe.toeLength;
    const Segment segment{levels.peakValue, toe.powerOffset, toe.slope, gamma, toe.zeroHeight};
    // The segment: only the single-precision gamma reaches its powers.
    const auto exponent32 = static_cast<double>(static_cast<float>(gamma));
    if (fastToeCurve(curve, toeLength, exponent32, segment, path)) {
        return;
    }
    // Each value rounded as soon as it is made: the rounding takes one value at a time, so
    // the same entries come without a table of 256 doubles on the stack.
    for (int32_t j = 0; j < toeLength; ++j) {
        curve[j] = j;  // what rounding the toe's whole values gives
    }
    for (int32_t i = toeLength; i < TABLE_SIZE; ++i) {
        curve[i] = roundHalfUp(segment.at(segmentPower(i, exponent32)));
    }
}

}  // namespace tevorlin
