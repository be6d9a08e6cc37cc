// SPDX-License-Identifier: MIT
// The output range a call derives from its arguments.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cstdint>

#include "plain/level_rules.h"
#include "tevorlin_internal.h"

namespace tevorlin {

LevelParameters deriveLevelParameters(int32_t levelMultiplier, int32_t peakScale, int32_t mode,
                                      int32_t subMode) {
    LevelParameters levels{};
    levels.baseLevels = selectBaseLevels(mode, subMode);
    levels.maxCode = fullRangeCode(levelMultiplier, levels.baseLevels);
    levels.peakFraction = static_cast<double>(peakScale) / 255.0;
    levels.peakValue = levels.peakFraction * static_cast<double>(levels.maxCode);
    return levels;
}

}  // namespace tevorlin
