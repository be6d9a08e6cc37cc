// SPDX-License-Identifier: MIT
// The printed forms of tevorlin-curve's tables: text, CSV, JSON, a C initialiser, and the files
// colour tools read.
#ifndef TEVORLIN_TABLE_FORMATS_H
#define TEVORLIN_TABLE_FORMATS_H

#include <cstdint>
#include <string>
#include <vector>

#include "colour_channels.h"
#include "curve_options.h"
#include "curve_tables.h"
#include "icc_profile.h"

namespace tevorlin::cli {

std::string formatTables(OutputFormat format, const CurveSettings& settings,
                         const std::vector<CurveTable>& tables);

// A colour-tool file (format cube, spi1d, icc or cal) of the channels; profile dates an ICC
// profile and names its panel's response.
std::string formatColourFile(OutputFormat format, const CurveSettings& settings,
                             const std::vector<CurveTable>& tables, const ColourChannels& channels,
                             const ProfileOptions& profile);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_TABLE_FORMATS_H
