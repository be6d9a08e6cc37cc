// SPDX-License-Identifier: MIT
// What a user of a colour-tool file must be told about its tables: entries clamped into the
// range, a curve that falls somewhere, a curve that never reaches full drive.
#ifndef TEVORLIN_COLOUR_WARNINGS_H
#define TEVORLIN_COLOUR_WARNINGS_H

#include <string>
#include <vector>

#include "colour_channels.h"

namespace tevorlin::cli {

// One line (no newline) per finding, table by table: how many entries were clamped, where the
// clamped table first falls and by how much (readers that invert a curve need it monotone), and
// a last entry below the full-range code.
std::vector<std::string> colourWarnings(const std::vector<CurveTable>& tables,
                                        const ColourChannels& channels);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_COLOUR_WARNINGS_H
