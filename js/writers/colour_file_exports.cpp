// SPDX-License-Identifier: MIT
// The writers' WebAssembly module: tevorlin-curve's own colour-tool writers, for the npm
// package. The host puts up to three tables at tablesAddress(), calls writeColourFile, and
// reads the file (or, on a negative length, the tool's one-line error) at resultAddress().
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "colour_channels.h"
#include "icc_profile.h"
#include "table_formats.h"

namespace {

using namespace tevorlin::cli;

int32_t tables[3][TEVORLIN_TABLE_SIZE];
constexpr size_t RESULT_CAPACITY = 65536;  // a .cube of 24-digit values needs under 20 KiB
char result[RESULT_CAPACITY];

int32_t putResult(const std::string& text, bool isError) {
    if (text.size() > RESULT_CAPACITY) {
        return putResult("the file would exceed the module's buffer", true);
    }
    std::memcpy(result, text.data(), text.size());
    const auto size = static_cast<int32_t>(text.size());
    return isError ? -size : size;
}

}  // namespace

extern "C" {

__attribute__((export_name("tablesAddress"))) int32_t* tablesAddress() { return &tables[0][0]; }

__attribute__((export_name("resultAddress"))) char* resultAddress() { return result; }

// format: 0 cube, 1 spi1d, 2 icc; the tables for gamma0 (and gamma1, gamma2 when tableCount is
// 3) at tablesAddress(); creationTime in seconds since 1970 dates a profile. Returns the
// file's length, or minus the length of an error message.
__attribute__((export_name("writeColourFile"))) int32_t writeColourFile(
    int32_t format, int32_t tableCount, double gamma0, double gamma1, double gamma2,
    int32_t levelMultiplier, int32_t peakScale, int32_t mode, int32_t subMode,
    double creationTime) {
    static const OutputFormat FORMATS[] = {OutputFormat::Cube, OutputFormat::Spi1d,
                                           OutputFormat::Icc};
    if (format < 0 || format > 2 || tableCount < 1 || tableCount > 3 ||
        !(creationTime >= 0 && creationTime <= static_cast<double>(ICC_LATEST_TIME))) {
        return putResult("bad arguments to writeColourFile", true);
    }
    const double gammas[] = {gamma0, gamma1, gamma2};
    std::vector<CurveTable> curveTables;
    for (size_t i = 0; i < static_cast<size_t>(tableCount); ++i) {
        CurveTable table{gammas[i], 0, {}};
        std::memcpy(table.codes.data(), tables[i], sizeof tables[i]);
        curveTables.push_back(table);
    }
    const CurveSettings settings{levelMultiplier, peakScale, mode, subMode};
    ColourChannels channels;
    std::string error;
    if (!makeColourChannels(settings, curveTables, channels, error)) {
        return putResult(error, true);
    }
    return putResult(formatColourFile(FORMATS[format], settings, curveTables, channels,
                                      static_cast<int64_t>(creationTime)),
                     false);
}

}  // extern "C"
