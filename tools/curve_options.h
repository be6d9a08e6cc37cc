// Command-line settings of tevorlin-curve.
#ifndef TEVORLIN_CURVE_OPTIONS_H
#define TEVORLIN_CURVE_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

namespace tevorlin::cli {

// The five settings of one call, defaulting to the typical call.
struct CurveSettings {
    double gamma = 2.2;
    int32_t levelMultiplier = 16;
    int32_t peakScale = 255;
    int32_t mode = 1;
    int32_t subMode = 0;
};

struct CurveOptions {
    CurveSettings settings;
    bool showHelp = false;
};

// Parses argv[1..]; on bad input returns false and sets error to a one-line message.
bool parseCurveOptions(const std::vector<std::string>& args, CurveOptions& options,
                       std::string& error);

// The text printed by --help.
std::string curveUsage();

}  // namespace tevorlin::cli

#endif  // TEVORLIN_CURVE_OPTIONS_H
