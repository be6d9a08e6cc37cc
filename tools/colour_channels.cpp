// SPDX-License-Identifier: MIT
// The channels of the colour-tool files.
#include "colour_channels.h"

#include <algorithm>

namespace tevorlin::cli {

// Both checks come before the fill, so a refused call leaves codes and clamped untouched, though
// fullRange may already be set.
bool makeColourChannels(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                        ColourChannels& channels, std::string& error) {
    if (tables.size() != 1 && tables.size() != 3) {
        error = "colour-tool formats take one gamma or three (red, green, blue), not " +
                integerText(static_cast<int64_t>(tables.size()));
        return false;
    }
    channels.fullRange = fullRangeCode(settings);
    // Below 1 there is no usable range: std::clamp needs a lower bound no higher than its upper
    // one, and fractionText and rampValue divide by this code.
    if (channels.fullRange < 1) {
        error = "these settings give no output range (full-range code " +
                integerText(channels.fullRange) + "), which colour-tool formats need";
        return false;
    }
    // One count per table, not per channel; assign also drops the counts of an earlier call.
    channels.clamped.assign(tables.size(), 0);
    for (size_t channel = 0; channel < 3; ++channel) {
        const size_t source = tables.size() == 1 ? 0 : channel;
        for (size_t input = 0; input < TEVORLIN_TABLE_SIZE; ++input) {
            const int32_t code = tables[source].codes[input];
            const int32_t kept = std::clamp(code, int32_t{0}, channels.fullRange);
            if (kept != code && source == channel) {
                ++channels.clamped[source];  // counted once, not per channel it fills
            }
            channels.codes[channel][input] = kept;
        }
    }
    return true;
}

std::string fractionText(int32_t code, int32_t fullRange) {
    return formatGamma(static_cast<double>(code) / static_cast<double>(fullRange));
}

uint16_t rampValue(int32_t code, int32_t fullRange) {
    // Exact in 64 bits: code and fullRange are below 2^31, and 2 x 65535 below 2^17.
    const int64_t twice = int64_t{code} * 2 * 65535 + fullRange;
    // Adding fullRange, half the divisor, rounds halves up: code 1 of 2 gives (131070 + 2) / 4 =
    // 32768 for an exact 32767.5. The result fits 16 bits as long as code lies from 0 to
    // fullRange.
    return static_cast<uint16_t>(twice / (int64_t{2} * fullRange));
}

}  // namespace tevorlin::cli
