// Parsing of tevorlin-curve's command line: every value is checked in full.
#include "curve_options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace tevorlin::cli {

namespace {

// A whole decimal number that fits a signed 32-bit integer.
bool parseInt32(const std::string& text, int32_t& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

// A decimal floating-point number (inf and nan included: the library judges them).
bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno == ERANGE && (parsed > 1.0 || parsed < -1.0)) {
        return false;  // overflow; an underflow to a tiny value is kept
    }
    if (*end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

bool parseCurveOptions(const std::vector<std::string>& args, CurveOptions& options,
                       std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }

        if (name == "--help" || name == "-h") {
            if (hasValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            options.showHelp = true;
            continue;
        }

        CurveSettings& s = options.settings;
        int32_t* integer = nullptr;
        if (name == "--multiplier") {
            integer = &s.levelMultiplier;
        } else if (name == "--peak-scale") {
            integer = &s.peakScale;
        } else if (name == "--mode") {
            integer = &s.mode;
        } else if (name == "--sub-mode") {
            integer = &s.subMode;
        } else if (name != "--gamma") {
            error = "unknown option '" + args[i] + "'";
            return false;
        }

        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (integer != nullptr) {
            if (!parseInt32(value, *integer)) {
                error = "invalid value for " + name + ": '" + value +
                        "' (expected a whole number from -2147483648 to 2147483647)";
                return false;
            }
        } else if (!parseDouble(value, s.gamma)) {
            error = "invalid value for --gamma: '" + value + "' (expected a number from 0 to 5)";
            return false;
        }
    }
    return true;
}

std::string curveUsage() {
    return "Usage: tevorlin-curve [OPTION]...\n"
           "Prints the gamma table that GeneratedGammaCurve fills: 256 lines, each an input\n"
           "code and its output code separated by a space.\n"
           "\n"
           "  --gamma G        exponent, 0 to 5 (default 2.2)\n"
           "  --multiplier N   level multiplier (default 16)\n"
           "  --peak-scale N   top of the curve in steps of 1/255, 255 = full range (default 255)\n"
           "  --mode N         base level count: 0 and 2 give 128, 1 gives 256, 3 uses\n"
           "                   --sub-mode (default 1)\n"
           "  --sub-mode N     in mode 3: 0, 1, 2, 3 give 64, 128, 256, 512 (default 0)\n"
           "  -h, --help       show this help\n"
           "\n"
           "Example:\n"
           "  tevorlin-curve --gamma 1.8 --multiplier 4 --mode 3 --sub-mode 2\n"
           "\n"
           "Exit status: 0 on success, 2 on bad input.\n";
}

}  // namespace tevorlin::cli
