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

// A display-class RGB profile: sRGB primaries with linear tone curves, so that it changes
// nothing but the video card's table, and that table (vcgt: 3 x 256 entries of 16 bits) from
// the channels. Created at the given time, 0 to ICC_LATEST_TIME seconds since 1970 (UTC); the
// header's profile ID is the profile's MD5.
std::string iccProfile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                       const ColourChannels& channels, int64_t creationTime);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_ICC_PROFILE_H
