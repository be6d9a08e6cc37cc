// Parsing of tevorlin-curve's command line: every value is checked in full.
#include "curve_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tevorlin::cli {

namespace {

// strtoll and strtod skip leading white space; a value on the command line may not have any.
bool startsCleanly(const std::string& text) {
    return !text.empty() && std::isspace(static_cast<unsigned char>(text.front())) == 0;
}

// A whole decimal number that fits a signed 32-bit integer.
bool parseInt32(const std::string& text, int32_t& value) {
    if (!startsCleanly(text)) {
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

// A decimal number; inf and nan pass here, for the library to judge.
bool parseDouble(const std::string& text, double& value) {
    if (!startsCleanly(text)) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || (errno == ERANGE && std::isinf(parsed))) {
        return false;  // trailing text, or too large for a double
    }
    value = parsed;
    return true;
}

// A comma-separated list of gammas: "2.2" or "1.8,2.2,2.6".
bool parseGammaList(const std::string& text, std::vector<double>& gammas) {
    std::vector<double> parsed;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        double gamma = 0.0;
        if (!parseDouble(text.substr(start, comma - start), gamma)) {
            return false;
        }
        parsed.push_back(gamma);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    gammas = parsed;
    return true;
}

bool parseFormat(const std::string& text, OutputFormat& format) {
    if (text == "text") {
        format = OutputFormat::Text;
    } else if (text == "csv") {
        format = OutputFormat::Csv;
    } else if (text == "json") {
        format = OutputFormat::Json;
    } else if (text == "c") {
        format = OutputFormat::C;
    } else {
        return false;
    }
    return true;
}

constexpr const char* INT32_EXPECTED = "a whole number from -2147483648 to 2147483647";

// Applies one option's value; returns false with error set when the value is bad.
bool applyValue(const std::string& name, const std::string& value, CurveOptions& options,
                std::string& error) {
    CurveSettings& s = options.settings;
    bool ok = true;
    const char* expected = INT32_EXPECTED;
    if (name == "--gamma") {
        ok = parseGammaList(value, options.gammas);
        expected = "a number from 0 to 5, or several separated by commas";
    } else if (name == "--multiplier") {
        ok = parseInt32(value, s.levelMultiplier);
    } else if (name == "--peak-scale") {
        ok = parseInt32(value, s.peakScale);
    } else if (name == "--mode") {
        ok = parseInt32(value, s.mode);
    } else if (name == "--sub-mode") {
        ok = parseInt32(value, s.subMode);
    } else if (name == "--format") {
        ok = parseFormat(value, options.format);
        expected = "text, csv, json or c";
    } else {  // --plot
        ok = !value.empty();
        options.plotPath = value;
        expected = "a file name";
    }
    if (!ok) {
        error = "invalid value for " + name + ": '" + value + "' (expected " + expected + ")";
    }
    return ok;
}

bool takesValue(const std::string& name) {
    return name == "--gamma" || name == "--multiplier" || name == "--peak-scale" ||
           name == "--mode" || name == "--sub-mode" || name == "--format" || name == "--plot";
}

}  // namespace

bool parseCurveOptions(const std::vector<std::string>& args, CurveOptions& options,
                       std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        const size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            inlineValue = true;
        }

        if (name == "--help" || name == "-h" || name == "--version") {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            (name == "--version" ? options.showVersion : options.showHelp) = true;
        } else if (takesValue(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    error = "option " + name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (!applyValue(name, value, options, error)) {
                return false;
            }
        } else {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    return true;
}

std::string curveUsage() {
    return "Usage: tevorlin-curve [OPTION]...\n"
           "Prints the gamma table that GeneratedGammaCurve fills for each gamma: by default\n"
           "256 lines, each an input code and its output code separated by a space.\n"
           "\n"
           "Settings:\n"
           "  --gamma G[,G...]  exponent from 0 to 5; several give one table each (default 2.2)\n"
           "                      tevorlin-curve --gamma 1.8,2.2,2.6\n"
           "  --multiplier N    level multiplier (default 16)\n"
           "                      tevorlin-curve --multiplier 4\n"
           "  --peak-scale N    top of the curve in steps of 1/255; 255 is the full range\n"
           "                    (default 255)\n"
           "                      tevorlin-curve --peak-scale 128\n"
           "  --mode N          base level count: 0 and 2 give 128, 1 gives 256, 3 takes it\n"
           "                    from --sub-mode (default 1)\n"
           "                      tevorlin-curve --mode 0\n"
           "  --sub-mode N      in mode 3: 0, 1, 2, 3 give 64, 128, 256, 512 (default 0)\n"
           "                      tevorlin-curve --mode 3 --sub-mode 2\n"
           "\n"
           "Output:\n"
           "  --format F        text (default; a column per gamma), csv (header row, a column\n"
           "                    per gamma), json (an object per table, an array for several),\n"
           "                    or c (static const int32_t arrays to paste into a host)\n"
           "                      tevorlin-curve --format json --gamma 1.8,2.2\n"
           "  --plot FILE.svg   write an SVG plot of the tables to FILE.svg instead\n"
           "                      tevorlin-curve --gamma 1.0,2.2,3.0 --plot curves.svg\n"
           "  --version         print the library's version\n"
           "  -h, --help        show this help\n"
           "\n"
           "Values may also be given as --option=value.\n"
           "Exit status: 0 on success, 2 on bad input (one line on stderr, nothing on stdout).\n";
}

}  // namespace tevorlin::cli
