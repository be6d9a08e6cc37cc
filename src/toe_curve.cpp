// SPDX-License-Identifier: MIT
// The toe curve, used above gamma 1.9: identity below the knee, then an offset power
// segment that leaves the knee with slope 1 and would reach peakValue + 0.5 at input 256.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "tevorlin_internal.h"
#if TEVORLIN_FAST_PATH
#  include "fast_pow.h"
#endif

namespace tevorlin {

namespace {

constexpr double INPUT_STEP = 0.00390625;  // 1/256: the segment's base divides by 256

// r = pow(base, gamma32) rounded to a float, for the segment's input i; fast is the fast
// approximation of the power, or NaN where there is none.
float segmentPower(float base, float gamma32, double fast) {
    const auto gamma = static_cast<double>(gamma32);
    const auto exact = [&] { return std::pow(static_cast<double>(base), gamma); };
#if TEVORLIN_FAST_PATH
    if (!std::isnan(fast)) {
        return decideOnFastPow(
            fast, [](double p) { return static_cast<float>(p); }, exact);
    }
#else
    static_cast<void>(fast);
#endif
    return static_cast<float>(exact());
}

}  // namespace

void buildToeCurve(int32_t* curve, double gamma, const LevelParameters& levels, PowPath path) {
    double work[TABLE_SIZE];

    const double knee = solveKnee(levels.peakValue, gamma, 0.0, 256.0, path);
    const double slope = std::pow(knee * INPUT_STEP, gamma - 1.0);  // P
    // powerOffset = 256 / (((P * gamma) * maxCode) * peakFraction) - 1
    const double denominator =
        ((slope * gamma) * static_cast<double>(levels.maxCode)) * levels.peakFraction;
    // A curve of zero height would divide by zero here; it takes the limit of the segment as
    // the height falls to 0 instead.
    const bool zeroHeight = denominator == 0.0;
    const double powerOffset = zeroHeight ? 0.0 : 256.0 / denominator - 1.0;
    const int32_t toeLength = static_cast<int32_t>(knee);  // knee lies in [0, 256)

    const float gamma32 = static_cast<float>(gamma);
    // The fast approximations of the segment's powers, parked in the work table until each is
    // decided: for inputs 1 to 255 and single-precision exponents 1.8 to 5 (the analysed
    // domain), NaN elsewhere.
    std::fill(std::begin(work), std::end(work), std::numeric_limits<double>::quiet_NaN());
#if TEVORLIN_FAST_PATH
    const auto exponent32 = static_cast<double>(gamma32);
    if (path == PowPath::Fast && exponent32 >= 1.8 && exponent32 <= GAMMA_MAX) {
        fastPowers(LOG2_INPUT_OVER_256, exponent32, std::max(toeLength, 1), work);
    }
#endif
    for (int32_t j = 0; j < toeLength; ++j) {
        work[j] = j;
    }
    for (int32_t i = toeLength; i < TABLE_SIZE; ++i) {
        const float base = static_cast<float>(i * INPUT_STEP);
        const float r = segmentPower(base, gamma32, work[i]);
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
