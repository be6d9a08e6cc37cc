// SPDX-License-Identifier: MIT
// The power curve, used up to gamma 1.9: a plain power curve held above two straight floors.
#include <cmath>
#include <cstdint>

#include "tevorlin_internal.h"

namespace tevorlin {

void buildPowerCurve(int32_t* curve, double gamma, const LevelParameters& levels) {
    for (int32_t i = 0; i < TABLE_SIZE; ++i) {
        const double base = i / 255.0;                                    // 0.0 .. exactly 1.0
        const double h = std::pow(base, gamma) * levels.peakValue + 0.5;  // + 0.5: round half up
        const int32_t slopeFloor = 2 * i - 36;                            // second floor: 2i - 36
        int32_t entry;
        if (h >= i && h >= slopeFloor) {
            entry = truncateToCode(h);
        } else if (h > i) {
            entry = slopeFloor;
        } else {
            entry = i >= slopeFloor ? i : slopeFloor;
        }
        curve[i] = entry;
    }
}

}  // namespace tevorlin
