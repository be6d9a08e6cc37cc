// SPDX-License-Identifier: MIT
// The printed forms of tevorlin-curve's tables: text, CSV, JSON and a C initialiser.
#ifndef TEVORLIN_TABLE_FORMATS_H
#define TEVORLIN_TABLE_FORMATS_H

#include <string>
#include <vector>

#include "curve_options.h"
#include "curve_tables.h"

namespace tevorlin::cli {

std::string formatTables(OutputFormat format, const CurveSettings& settings,
                         const std::vector<CurveTable>& tables);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_TABLE_FORMATS_H
