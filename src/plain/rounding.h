// SPDX-License-Identifier: MIT
// Conversion of curve values to output codes: the one place a double becomes an integer.
// Inline, as every entry of every table passes through here.
#ifndef TEVORLIN_ROUNDING_H
#define TEVORLIN_ROUNDING_H

#include "exact_arithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "absolute_value.h"

namespace tevorlin {

inline constexpr double TWO_POW_31 = 2147483648.0;

// Truncates toward zero; saturates at the int32 limits (NaN gives INT32_MIN).
inline int32_t truncateToCode(double value) {
    if (std::isnan(value)) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= TWO_POW_31) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -TWO_POW_31) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);  // in range: the cast truncates toward zero
}

// Rounds non-negative values half up and truncates negative ones toward zero; saturates:
// with t = trunc(v), t when t + 0.5 > v, else ceil(v).
inline int32_t roundHalfUp(double value) {
    if (absoluteValue(value) < TWO_POW_31) {
        // In range t is the cast, and ceil(v) is t + 1: v >= t + 0.5 makes v positive and not
        // whole. (The C library's trunc and ceil are calls on SSE2; this is not.)
        const auto truncated = static_cast<int32_t>(value);
        if (static_cast<double>(truncated) + 0.5 > value) {
            return truncated;
        }
        return truncated < std::numeric_limits<int32_t>::max() ? truncated + 1 : truncated;
    }
    const double truncated = std::trunc(value);  // NaN, infinities and values beyond int32
    return truncateToCode(truncated + 0.5 > value ? truncated : std::ceil(value));
}

}  // namespace tevorlin

#endif  // TEVORLIN_ROUNDING_H
