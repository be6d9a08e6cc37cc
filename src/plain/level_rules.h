// SPDX-License-Identifier: MIT
// How many levels a mode gives, and the full-range output code they make with a multiplier:
// the rule written once, for the library, the tool's writers and, through the writers'
// WebAssembly module, the explorer.
#ifndef TEVORLIN_LEVEL_RULES_H
#define TEVORLIN_LEVEL_RULES_H

#include <cstdint>

namespace tevorlin {

// Modes 0 and 2 give 128 levels and mode 1 256; mode 3 gives 64, 128, 256 or 512 for sub-modes
// 0 to 3. Anything else gives 0.
constexpr int32_t selectBaseLevels(int32_t mode, int32_t subMode) {
    switch (mode) {
    case 0:
    case 2:
        return 128;
    case 1:
        return 256;
    case 3:
        return subMode >= 0 && subMode <= 3 ? 64 << subMode : 0;
    default:
        return 0;
    }
}

// levelMultiplier * baseLevels - 1, wrapping modulo 2^32 without signed overflow.
constexpr int32_t fullRangeCode(int32_t levelMultiplier, int32_t baseLevels) {
    const uint32_t product =
        static_cast<uint32_t>(levelMultiplier) * static_cast<uint32_t>(baseLevels);
    return static_cast<int32_t>(product - 1U);
}

}  // namespace tevorlin

#endif
