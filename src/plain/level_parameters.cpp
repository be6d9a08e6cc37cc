// SPDX-License-Identifier: MIT
// The output range a call derives from its arguments.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cstdint>

#include "tevorlin_internal.h"

namespace tevorlin {

int32_t selectBaseLevels(int32_t mode, int32_t subMode) {
    switch (mode) {
    case 0:
    case 2:
        return 128;
    case 1:
        return 256;
    case 3:
        switch (subMode) {
        case 0:
            return 64;
        case 1:
            return 128;
        case 2:
            return 256;
        case 3:
            return 512;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

LevelParameters deriveLevelParameters(int32_t levelMultiplier, int32_t peakScale, int32_t mode,
                                      int32_t subMode) {
    LevelParameters levels{};
    levels.baseLevels = selectBaseLevels(mode, subMode);
    // maxCode = levelMultiplier * baseLevels - 1, wrapping modulo 2^32 without signed overflow.
    const uint32_t product =
        static_cast<uint32_t>(levelMultiplier) * static_cast<uint32_t>(levels.baseLevels);
    levels.maxCode = static_cast<int32_t>(product - 1U);
    levels.peakFraction = static_cast<double>(peakScale) / 255.0;
    levels.peakValue = levels.peakFraction * static_cast<double>(levels.maxCode);
    return levels;
}

}  // namespace tevorlin
