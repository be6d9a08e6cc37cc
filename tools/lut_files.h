// SPDX-License-Identifier: MIT
// 1D LUT files: .cube (grading and compositing programs, OpenColorIO) and OpenColorIO's .spi1d.
#ifndef TEVORLIN_LUT_FILES_H
#define TEVORLIN_LUT_FILES_H

#include <string>
#include <vector>

#include "colour_channels.h"

namespace tevorlin::cli {

// A 1D .cube: TITLE, LUT_1D_SIZE 256, the 0..1 domain, and 256 rows of red, green and blue.
std::string cubeFile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                     const ColourChannels& channels);

// A .spi1d from 0 to 1: one component for one table, three for three.
std::string spi1dFile(const std::vector<CurveTable>& tables, const ColourChannels& channels);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_LUT_FILES_H
