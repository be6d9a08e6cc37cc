// SPDX-License-Identifier: MIT
// The toe curve, used above gamma 1.9: identity below the knee, then an offset power
// segment that leaves the knee with slope 1 and would reach peakValue + 0.5 at input 256.
#include <cmath>
#include <cstdint>

#include "tevorlin_internal.h"

namespace tevorlin {

namespace {

constexpr double INPUT_STEP = 0.00390625;  // 1/256: the segment's base divides by 256

}  // namespace

void buildToeCurve(int32_t* curve, double gamma, const LevelParameters& levels) {
    double work[TABLE_SIZE] = {};

    const double knee = solveKnee(levels.peakValue, gamma, 0.0, 256.0);
    const double slope = std::pow(knee * INPUT_STEP, gamma - 1.0);  // P
    // powerOffset = 256 / (((P * gamma) * maxCode) * peakFraction) - 1
    const double denominator =
        ((slope * gamma) * static_cast<double>(levels.maxCode)) * levels.peakFraction;
    // A curve of zero height would divide by zero here; it takes the limit of the segment as
    // the height falls to 0 instead.
    const bool zeroHeight = denominator == 0.0;
    const double powerOffset = zeroHeight ? 0.0 : 256.0 / denominator - 1.0;
    const int32_t toeLength = static_cast<int32_t>(knee);  // knee lies in [0, 256)

    for (int32_t j = 0; j < toeLength; ++j) {
        work[j] = j;
    }
    const float gamma32 = static_cast<float>(gamma);
    for (int32_t i = toeLength; i < TABLE_SIZE; ++i) {
        const float base = static_cast<float>(i * INPUT_STEP);
        const float r =
            static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(gamma32)));
        // y = ((r * (powerOffset + 1)) - powerOffset) * peakValue + 0.5; at zero height its
        // limit is y = (r - 1) * (256 / (P * gamma)) + 0.5.
        const double rd = r;
        work[i] = zeroHeight ? (rd - 1.0) * (256.0 / (slope * gamma)) + 0.5
                             : ((rd * (powerOffset + 1.0)) - powerOffset) * levels.peakValue + 0.5;
    }

    for (int32_t j = 0; j < TABLE_SIZE; ++j) {
        curve[j] = roundHalfUp(work[j]);
    }
}

}  // namespace tevorlin
