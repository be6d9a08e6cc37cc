// SPDX-License-Identifier: MIT
// The writers' WebAssembly module: tevorlin-curve's own writers (its table formats, its SVG
// plot and the colour-tool files) for the npm package and the explorer. The host puts up to
// MAX_TABLES gammas at gammasAddress(), their peak scales at peakScalesAddress() (pairTables
// pairs them as the tool does) and their tables at tablesAddress(), calls writeFile,
// and reads the file (or, on a negative length, the tool's one-line error) at resultAddress().
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "colour_channels.h"
#include "colour_warnings.h"
#include "icc_profile.h"
#include "svg_plot.h"
#include "table_formats.h"

namespace {

using namespace tevorlin::cli;

constexpr int32_t MAX_TABLES = 64;
double gammas[MAX_TABLES];
int32_t peakScales[MAX_TABLES];
int32_t tables[MAX_TABLES][TEVORLIN_TABLE_SIZE];
// The last file written. A pointer, not a string: the module runs no constructors or
// destructors of its own, having no start-up.
std::string* result = nullptr;

int32_t putResult(std::string text, bool isError) {
    if (result == nullptr) {
        result = new std::string;
    }
    *result = std::move(text);
    const auto size = static_cast<int32_t>(result->size());
    return isError ? -size : size;
}

// The format numbers the package uses, in its order.
constexpr OutputFormat TABLE_FORMATS[] = {OutputFormat::Text, OutputFormat::Csv, OutputFormat::Json,
                                          OutputFormat::C};
constexpr int32_t SVG_PLOT = 4;
constexpr OutputFormat COLOUR_FORMATS[] = {OutputFormat::Cube, OutputFormat::Spi1d,
                                           OutputFormat::Icc, OutputFormat::Cal};
constexpr int32_t LAST_FORMAT = SVG_PLOT + 4;
constexpr int32_t WARNINGS = LAST_FORMAT + 1;  // not a file: the colour files' warnings

std::vector<CurveTable> tablesGiven(int32_t tableCount) {
    std::vector<CurveTable> curveTables;
    for (size_t i = 0; i < static_cast<size_t>(tableCount); ++i) {
        CurveTable table{gammas[i], peakScales[i], 0, {}};
        std::memcpy(table.codes.data(), tables[i], sizeof tables[i]);
        curveTables.push_back(table);
    }
    return curveTables;
}

}  // namespace

extern "C" {

__attribute__((export_name("maxTables"))) int32_t maxTables() { return MAX_TABLES; }

__attribute__((export_name("gammasAddress"))) double* gammasAddress() { return gammas; }

__attribute__((export_name("peakScalesAddress"))) int32_t* peakScalesAddress() {
    return peakScales;
}

__attribute__((export_name("tablesAddress"))) int32_t* tablesAddress() { return &tables[0][0]; }

// The tables' gammas and peak scales from gammaCount gammas and peakCount peak scales at their
// addresses, written back there as a pair per table (the tool's rule, for a colour format when
// colourFormat is 1). Returns the count of tables, or minus the length of an error message.
__attribute__((export_name("pairTables"))) int32_t pairTables(int32_t gammaCount, int32_t peakCount,
                                                              int32_t colourFormat) {
    if (gammaCount < 1 || gammaCount > MAX_TABLES || peakCount < 1 || peakCount > MAX_TABLES) {
        return putResult("bad arguments to pairTables", true);
    }
    std::vector<TableSetting> pairs;
    std::string error;
    if (!pairTableSettings(std::vector<double>(gammas, gammas + gammaCount),
                           std::vector<int32_t>(peakScales, peakScales + peakCount),
                           colourFormat != 0, pairs, error)) {
        return putResult(error, true);
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        gammas[i] = pairs[i].gamma;
        peakScales[i] = pairs[i].peakScale;
    }
    return static_cast<int32_t>(pairs.size());
}

__attribute__((export_name("resultAddress"))) const char* resultAddress() {
    return result != nullptr ? result->data() : nullptr;
}

// format: 0 text, 1 CSV, 2 JSON, 3 C, 4 the SVG plot, 5 cube, 6 spi1d, 7 icc, 8 cal, or 9 the
// colour files' warnings, a line each; the first tableCount gammas and tables as above;
// creationTime in seconds since 1970 dates a profile, panelGamma (above 0, up to 5) describes
// its panel. Returns the file's length, or minus the length of an error message.
__attribute__((export_name("writeFile"))) int32_t writeFile(int32_t format, int32_t tableCount,
                                                            int32_t levelMultiplier,
                                                            int32_t peakScale, int32_t mode,
                                                            int32_t subMode, double creationTime,
                                                            double panelGamma) {
    if (format < 0 || format > WARNINGS || tableCount < 1 || tableCount > MAX_TABLES ||
        !(creationTime >= 0 && creationTime <= static_cast<double>(ICC_LATEST_TIME)) ||
        !(panelGamma > 0 && panelGamma <= 5)) {
        return putResult("bad arguments to writeFile", true);
    }
    const std::vector<CurveTable> curveTables = tablesGiven(tableCount);
    const CurveSettings settings{levelMultiplier, peakScale, mode, subMode};
    if (format < SVG_PLOT) {
        return putResult(formatTables(TABLE_FORMATS[format], settings, curveTables), false);
    }
    if (format == SVG_PLOT) {
        return putResult(renderSvgPlot(settings, curveTables), false);
    }
    ColourChannels channels;
    std::string error;
    if (!makeColourChannels(settings, curveTables, channels, error)) {
        return putResult(error, true);
    }
    if (format == WARNINGS) {
        std::string lines;
        for (const std::string& warning : colourWarnings(curveTables, channels)) {
            lines += warning + '\n';
        }
        return putResult(lines, false);
    }
    const ProfileOptions profile{static_cast<int64_t>(creationTime), panelGamma};
    return putResult(formatColourFile(COLOUR_FORMATS[format - SVG_PLOT - 1], settings, curveTables,
                                      channels, profile),
                     false);
}

}  // extern "C"
