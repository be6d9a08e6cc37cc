// SPDX-License-Identifier: MIT
// The power curve, used up to gamma 1.9: a plain power curve held above two straight floors.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cstdint>

#include "fast/fast_path.h"
#include "plain/curve_rules.h"
#include "tevorlin_internal.h"

namespace tevorlin {

void buildPowerCurve(int32_t* curve, double gamma, const LevelParameters& levels, PowPath path) {
    if (fastPowerCurve(curve, gamma, levels.peakValue, path)) {
        return;
    }
    for (int32_t i = 0; i < TABLE_SIZE; ++i) {
        curve[i] = powerCurveEntry(i, tablePow(powerCurveBase(i), gamma), levels.peakValue);
    }
}

}  // namespace tevorlin
