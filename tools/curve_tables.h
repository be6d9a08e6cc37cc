// SPDX-License-Identifier: MIT
// The tables of one tevorlin-curve run, one per gamma.
#ifndef TEVORLIN_CURVE_TABLES_H
#define TEVORLIN_CURVE_TABLES_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_options.h"
#include "tevorlin.h"

namespace tevorlin::cli {

struct CurveTable {
    double gamma;
    int32_t peakScale;
    int32_t status;  // what GeneratedGammaCurve returned
    std::array<int32_t, TEVORLIN_TABLE_SIZE> codes;
};

// The gamma and peak scale of one table.
struct TableSetting {
    double gamma;
    int32_t peakScale;
};

// The tables that gammas and peak scales give: one peak scale applies to every gamma; three
// (red, green and blue, for a colour format only) pair with one gamma or three. False with
// error set on other counts.
bool pairTableSettings(const std::vector<double>& gammas, const std::vector<int32_t>& peakScales,
                       bool colourFormat, std::vector<TableSetting>& pairs, std::string& error);

// Calls the library once per table; on a rejected gamma or peak scales that do not pair
// returns false with error set.
bool generateTables(const CurveOptions& options, std::vector<CurveTable>& tables,
                    std::string& error);

// The shortest decimal text that reads back as the same double ("2.2", not "2.2000000000000002");
// negative zero prints as "0".
std::string formatGamma(double gamma);

// A whole number in decimal; what std::to_string gives, from std::to_chars alone (which keeps
// the writers' WebAssembly module free of the C library's printf).
std::string integerText(int64_t value);

// How many leading entries equal their own input code: the length of the toe.
int identityLength(const CurveTable& table);

// The full-range output code of the settings, levelMultiplier x baseLevels - 1 (4095 for the
// typical call; -1 for a mode that gives no range).
int32_t fullRangeCode(const CurveSettings& settings);

// "gamma 2.2, levelMultiplier 16, peakScale 255, mode 1, subMode 0", the gammas joined by commas,
// and the peak scales too where the tables' differ.
std::string describeSettings(const CurveSettings& settings, const std::vector<CurveTable>& tables);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_CURVE_TABLES_H
