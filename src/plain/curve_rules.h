// SPDX-License-Identifier: MIT
// The rules that turn a power into a table value, shared by the plain builders and the fast
// path, which must decide exactly as they do.
#ifndef TEVORLIN_CURVE_RULES_H
#define TEVORLIN_CURVE_RULES_H

#include <cstdint>

#include "plain/rounding.h"
#include "plain/table_pow.h"

namespace tevorlin {

// The power curve's base for input i: i / 255, from 0.0 to exactly 1.0.
inline double powerCurveBase(int32_t i) { return i / 255.0; }

// The power curve's entry for input i from p = pow(i/255, gamma): max(h truncated, i, 2i - 36)
// with h = p * peakValue + 0.5. It never falls as p grows (for a negative peakValue, never
// rises), which is what lets the fast path decide it.
inline int32_t powerCurveEntry(int32_t i, double p, double peakValue) {
    const double h = p * peakValue + 0.5;   // + 0.5: round half up
    const int32_t slopeFloor = 2 * i - 36;  // second floor: 2i - 36
    if (h >= i && h >= slopeFloor) {
        return truncateToCode(h);
    }
    if (h > i) {
        return slopeFloor;
    }
    return i >= slopeFloor ? i : slopeFloor;
}

inline constexpr double TOE_INPUT_STEP = 0.00390625;  // 1/256: the segment's base divides by 256

// The toe segment's base for input i: i / 256 as a float (exact).
inline float segmentBase(int32_t i) { return static_cast<float>(i * TOE_INPUT_STEP); }

// The segment's exact power for input i: pow(base, gamma32) in double.
inline double segmentExactPower(int32_t i, double exponent32) {
    return tablePow(static_cast<double>(segmentBase(i)), exponent32);
}

// r for input i: the segment's power rounded to a float.
inline float segmentPower(int32_t i, double exponent32) {
    return static_cast<float>(segmentExactPower(i, exponent32));
}

// The toe segment's value at an input from r, its power rounded to a float.
struct Segment {
    double peakValue;
    double powerOffset;
    double slope;  // P
    double gamma;
    bool zeroHeight;

    // y = ((r * (powerOffset + 1)) - powerOffset) * peakValue + 0.5; at zero height its
    // limit is y = (r - 1) * (256 / (P * gamma)) + 0.5.
    double at(float r) const {
        const double rd = r;
        return zeroHeight ? (rd - 1.0) * (256.0 / (slope * gamma)) + 0.5
                          : ((rd * (powerOffset + 1.0)) - powerOffset) * peakValue + 0.5;
    }
};

}  // namespace tevorlin

#endif  // TEVORLIN_CURVE_RULES_H
