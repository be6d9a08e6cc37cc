// SPDX-License-Identifier: MIT
// An ICC display profile (version 2.4) that carries the tables as its video-card gamma table.
#ifndef TEVORLIN_ICC_PROFILE_H
#define TEVORLIN_ICC_PROFILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "colour_channels.h"

namespace tevorlin::cli {

// The latest creation time a profile can state: the end of 9999, in seconds since 1970 (UTC).
constexpr int64_t ICC_LATEST_TIME = 253402300799;

struct ProfileOptions {
    int64_t creationTime = 0;  // 0 to ICC_LATEST_TIME seconds since 1970 (UTC)
    double panelGamma = 1.0;   // the panel's light for a drive d from 0 to 1: d^panelGamma
};

// A tone curve's entry: the panel's light for a drive of code / fullRange, as a curveType's
// 16-bit value, round((code / fullRange)^panelGamma x 65535) with halves up (rampValue itself
// for panel gamma 1). code lies in 0 .. fullRange.
uint16_t toneCurveValue(int32_t code, int32_t fullRange, double panelGamma);

// A display-class RGB profile of the display with the table loaded: sRGB primaries adapted to
// D50; per channel a tone curve (rTRC, gTRC, bTRC) of the panel's light at each input code; the
// table itself as the video card's (vcgt: 3 x 256 entries of 16 bits). Its header's reserved
// bytes, the profile ID among them, are zero.
std::string iccProfile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                       const ColourChannels& channels, const ProfileOptions& options);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_ICC_PROFILE_H
