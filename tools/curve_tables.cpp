// SPDX-License-Identifier: MIT
// Generating and describing the tables of one tevorlin-curve run.
#include "curve_tables.h"

namespace tevorlin::cli {

bool generateTables(const CurveOptions& options, std::vector<CurveTable>& tables,
                    std::string& error) {
    const CurveSettings& s = options.settings;
    std::vector<TableSetting> pairs;
    // Pairing comes before tables is cleared, so counts that don't match leave the caller's tables
    // as they were.
    if (!pairTableSettings(options.gammas, options.peakScales, isColourFormat(options.format),
                           pairs, error)) {
        return false;
    }
    tables.clear();
    for (const TableSetting& pair : pairs) {
        CurveTable table{pair.gamma, pair.peakScale, 0, {}};
        table.status = GeneratedGammaCurve(table.codes.data(), pair.gamma, s.levelMultiplier,
                                           pair.peakScale, s.mode, s.subMode);
        // A table is added only once the library accepts its gamma. The first refusal ends the
        // run, leaving in tables those made before it, so callers must go by the result, not by
        // whether tables is empty.
        if (table.status != TEVORLIN_OK) {
            error = "gamma " + formatGamma(pair.gamma) + " is rejected (it must lie from 0 to 5)";
            return false;
        }
        tables.push_back(table);
    }
    return true;
}

}  // namespace tevorlin::cli
