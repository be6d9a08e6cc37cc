// SPDX-License-Identifier: MIT
// Generating and describing the tables of one tevorlin-curve run.
#include "curve_tables.h"

namespace tevorlin::cli {

bool generateTables(const CurveOptions& options, std::vector<CurveTable>& tables,
                    std::string& error) {
    const CurveSettings& s = options.settings;
    tables.clear();
    for (double gamma : options.gammas) {
        CurveTable table{gamma, 0, {}};
        table.status = GeneratedGammaCurve(table.codes.data(), gamma, s.levelMultiplier,
                                           s.peakScale, s.mode, s.subMode);
        if (table.status != TEVORLIN_OK) {
            error = "gamma " + formatGamma(gamma) + " is rejected (it must lie from 0 to 5)";
            return false;
        }
        tables.push_back(table);
    }
    return true;
}

}  // namespace tevorlin::cli
