// SPDX-License-Identifier: MIT
// tevorlin-curve's command line.
#ifndef TEVORLIN_CURVE_OPTIONS_H
#define TEVORLIN_CURVE_OPTIONS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevorlin::cli {

// The settings shared by every table of one run; the defaults are the typical call.
struct CurveSettings {
    int32_t levelMultiplier = 16;
    int32_t peakScale = 255;
    int32_t mode = 1;
    int32_t subMode = 0;
};

enum class OutputFormat { Text, Csv, Json, C, Cube, Spi1d, Icc, Cal };

// The formats that colour tools read: they take one gamma or three, and values from 0 to 1.
bool isColourFormat(OutputFormat format);

struct CurveOptions {
    std::vector<double> gammas{2.2};  // one table per gamma
    CurveSettings settings;           // its peakScale the first of peakScales
    // One peak scale for every table, or three: red, green and blue's own.
    std::vector<int32_t> peakScales{255};
    OutputFormat format = OutputFormat::Text;
    bool formatGiven = false;  // --format was on the command line
    // The display's own response, light = drive^panelGamma, that an ICC profile's tone curves
    // describe; 1 is a panel whose light is linear in its drive.
    double panelGamma = 1.0;
    bool panelGammaGiven = false;
    std::string plotPath;    // empty: print the tables; "-": plot to standard output
    std::string outputPath;  // empty or "-": standard output
    bool showHelp = false;
    bool showVersion = false;
    bool selfCheck = false;  // --check: compare the reference sweep with the built-in digests
};

// Parses the arguments after the program name; on a usage error returns false and sets error
// to a one-line message naming the bad argument or value.
bool parseCurveOptions(const std::vector<std::string>& args, CurveOptions& options,
                       std::string& error);

// The text printed by --help.
std::string curveUsage();

}  // namespace tevorlin::cli

#endif  // TEVORLIN_CURVE_OPTIONS_H
