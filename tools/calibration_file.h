// SPDX-License-Identifier: MIT
// ArgyllCMS's calibration file (.cal, a CGATS text), which dispwin loads into the video card
// and iccvcgt puts into a profile.
#ifndef TEVORLIN_CALIBRATION_FILE_H
#define TEVORLIN_CALIBRATION_FILE_H

#include <string>
#include <vector>

#include "colour_channels.h"

namespace tevorlin::cli {

// A display calibration of 256 sets: RGB_I, the input i / 255, and RGB_R, RGB_G and RGB_B, each
// channel's code / fullRange.
std::string calibrationFile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                            const ColourChannels& channels);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_CALIBRATION_FILE_H
