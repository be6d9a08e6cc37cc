// SPDX-License-Identifier: MIT
// Conversion of curve values to output codes: the one place a double becomes an integer.
#include <cmath>
#include <cstdint>
#include <limits>

#include "tevorlin_internal.h"

namespace tevorlin {

namespace {
constexpr double TWO_POW_31 = 2147483648.0;
}  // namespace

int32_t truncateToCode(double value) {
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

int32_t roundHalfUp(double value) {
    const double truncated = std::trunc(value);
    // t + 0.5 > v keeps t; otherwise ceil(v): half up for v >= 0, toward zero for v < 0.
    return truncateToCode(truncated + 0.5 > value ? truncated : std::ceil(value));
}

}  // namespace tevorlin
