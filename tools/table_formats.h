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

namespace tevorlin::cli {

std::string formatTables(OutputFormat format, const CurveSettings& settings,
                         const std::vector<CurveTable>& tables);

// A colour-tool file (format cube, spi1d or icc) of the channels; creationTime, in seconds
// since 1970, dates an ICC profile.
std::string formatColourFile(OutputFormat format, const CurveSettings& settings,
                             const std::vector<CurveTable>& tables, const ColourChannels& channels,
                             int64_t creationTime);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_TABLE_FORMATS_H
