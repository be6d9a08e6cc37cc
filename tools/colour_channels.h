// SPDX-License-Identifier: MIT
// The red, green and blue curves that colour tools take, made from one table or three.
#ifndef TEVORLIN_COLOUR_CHANNELS_H
#define TEVORLIN_COLOUR_CHANNELS_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_tables.h"

namespace tevorlin::cli {

struct ColourChannels {
    int32_t fullRange = 0;  // the code that maps to 1.0
    // Red, green and blue, each clamped to 0 .. fullRange.
    std::array<std::array<int32_t, TEVORLIN_TABLE_SIZE>, 3> codes{};
    std::vector<int> clamped;  // per table: how many of its entries were out of range
};

// One table gives the same curve in red, green and blue; three give them in that order. On any
// other count, or settings with no range (fullRange below 1), returns false with error set.
bool makeColourChannels(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                        ColourChannels& channels, std::string& error);

// An entry as a fraction of the full range, in the shortest decimal that reads back as the
// same double: code / fullRange.
std::string fractionText(int32_t code, int32_t fullRange);

// An entry as a 16-bit ramp value: round(code x 65535 / fullRange), halves up.
uint16_t rampValue(int32_t code, int32_t fullRange);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_COLOUR_CHANNELS_H
