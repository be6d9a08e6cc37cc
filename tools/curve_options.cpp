// SPDX-License-Identifier: MIT
// Parsing of tevorlin-curve's command line: every value is checked in full, and numbers are
// read the same way whatever the locale.
#include "curve_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace tevorlin::cli {

namespace {

// std::from_chars takes no '+'; a single one before a digit is still accepted, as strtod did.
std::string_view withoutPlus(std::string_view text) {
    // "+2.2" becomes "2.2", while "+-1" and "++1" keep their plus and are then refused by
    // from_chars. A lone "+" is too short to strip and is refused as well.
    if (text.size() >= 2 && text.front() == '+' && text[1] != '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

// Reads the whole text as a T with std::from_chars: no white space, no trailing text, no
// value out of T's range.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
    text = withoutPlus(text);
    T parsed{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Comparing end with the end of the text is what refuses trailing characters: "2.2x" stops at
    // the x with no error code. value is written only after this check, so a bad text leaves the
    // caller's default in place.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// A comma-separated list of gammas, "2.2" or "1.8,2.2,2.6", none of them repeated. Decimal
// only (no hex); inf and nan pass here, for the library to judge.
bool parseGammaList(const std::string& text, std::vector<double>& gammas, std::string& repeated) {
    std::vector<double> parsed;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // After the last comma the count is npos minus start, which substr cuts to what remains.
        // In "2.2," the last item is empty, and parseWhole refuses it.
        const std::string_view item = std::string_view(text).substr(start, comma - start);
        double gamma = 0.0;
        if (!parseWhole(item, gamma)) {
            return false;
        }
        // Compares values, not spellings, so "2.2,2.20" is a repeat. It also catches a decimal
        // comma such as "2,2", which reads as gamma 2 twice. A nan equals nothing, itself
        // included, so it is never found here.
        if (std::find(parsed.begin(), parsed.end(), gamma) != parsed.end()) {
            repeated = item;
            return false;
        }
        parsed.push_back(gamma);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Assigned only once the whole list is good, so a failure keeps the previous gammas; a later
    // --gamma replaces the list rather than adding to it.
    gammas = parsed;
    return true;
}

// One peak scale, "255", or three, "255,240,230": red, green and blue's own.
bool parsePeakScales(const std::string& text, std::vector<int32_t>& peakScales) {
    std::vector<int32_t> parsed;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        int32_t peakScale = 0;
        if (!parseWhole(std::string_view(text).substr(start, comma - start), peakScale)) {
            return false;
        }
        parsed.push_back(peakScale);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Two scales, or more than three, are refused here; whether three suit the format and the
    // number of gammas is left to pairTableSettings, since those options may come later. Equal
    // scales are allowed, unlike gammas.
    if (parsed.size() != 1 && parsed.size() != 3) {
        return false;
    }
    peakScales = parsed;
    return true;
}

// Names must match exactly, case included; on no match format keeps its value.
bool parseFormat(const std::string& text, OutputFormat& format) {
    static constexpr std::pair<const char*, OutputFormat> NAMES[] = {
        {"text", OutputFormat::Text}, {"csv", OutputFormat::Csv},   {"json", OutputFormat::Json},
        {"c", OutputFormat::C},       {"cube", OutputFormat::Cube}, {"spi1d", OutputFormat::Spi1d},
        {"icc", OutputFormat::Icc},   {"cal", OutputFormat::Cal}};
    for (const auto& [name, value] : NAMES) {
        if (text == name) {
            format = value;
            return true;
        }
    }
    return false;
}

// Names the limits that parseWhole enforces for an int32_t, and is the expected text of the
// options that set no other.
constexpr const char* INT32_EXPECTED = "a whole number from -2147483648 to 2147483647";

// Applies one option's value; returns false with error set when the value is bad.
bool applyValue(const std::string& name, const std::string& value, CurveOptions& options,
                std::string& error) {
    CurveSettings& s = options.settings;
    bool ok = true;
    const char* expected = INT32_EXPECTED;
    if (name == "--gamma") {
        std::string repeated;
        ok = parseGammaList(value, options.gammas, repeated);
        // A repeat gets a message of its own, because each item is a valid number and the general
        // message would not show what is wrong. For "2,2" it says that gamma 2 is given twice.
        if (!repeated.empty()) {
            error = "invalid value for --gamma: '" + value + "' gives gamma " + repeated +
                    " twice (a decimal point, not a comma, separates a gamma's digits)";
            return false;
        }
        // Only the syntax is checked here: a gamma of 7 parses, and is refused when generateTables
        // gets the library's status.
        expected = "a number from 0 to 5, or several separated by commas";
    } else if (name == "--multiplier") {
        ok = parseWhole(value, s.levelMultiplier);
    } else if (name == "--peak-scale") {
        ok = parsePeakScales(value, options.peakScales);
        // Keeps settings.peakScale equal to the first of peakScales. front() is valid after a
        // failed parse too, as the list then keeps its earlier, non-empty contents.
        s.peakScale = options.peakScales.front();
        if (value.find(',') != std::string::npos) {
            expected = "one whole number, or three (red, green, blue) separated by commas";
        }
    } else if (name == "--mode") {
        ok = parseWhole(value, s.mode);
    } else if (name == "--sub-mode") {
        ok = parseWhole(value, s.subMode);
    } else if (name == "--format") {
        ok = parseFormat(value, options.format);
        // Records that the option was used, even for the default format, so that --plot with
        // --format text is still refused.
        options.formatGiven = true;
        expected = "text, csv, json, c, cube, spi1d, icc or cal";
    } else if (name == "--panel-gamma") {
        // Above 0 (0 would light every code alike) and up to 5, where the pow's bound holds.
        ok = parseWhole(value, options.panelGamma) && options.panelGamma > 0.0 &&
             options.panelGamma <= 5.0;
        options.panelGammaGiven = true;
        expected = "a number above 0, up to 5";
    } else if (name == "--output") {
        // An empty path in the options means that none was given, so an empty value can't be
        // accepted as a name.
        ok = !value.empty();
        options.outputPath = value;
        expected = "a file name, or - for standard output";
    } else {  // --plot
        ok = !value.empty();
        options.plotPath = value;
        expected = "a file name, or - for standard output";
    }
    if (!ok) {
        error = "invalid value for " + name + ": '" + value + "' (expected " + expected + ")";
    }
    return ok;
}

// Each name here needs its own branch in applyValue, whose last branch treats any name left over
// as --plot.
bool takesValue(const std::string& name) {
    return name == "--gamma" || name == "--multiplier" || name == "--peak-scale" ||
           name == "--mode" || name == "--sub-mode" || name == "--format" || name == "--plot" ||
           name == "--output" || name == "--panel-gamma";
}

// Each name here needs a branch in setFlag, except the two help spellings, which its last branch
// handles.
bool isFlag(const std::string& name) {
    return name == "--help" || name == "-h" || name == "--version" || name == "--check";
}

void setFlag(const std::string& name, CurveOptions& options) {
    if (name == "--version") {
        options.showVersion = true;
    } else if (name == "--check") {
        options.selfCheck = true;
    } else {
        options.showHelp = true;
    }
}

}  // namespace

// Goes through the arguments once, writing each value into options as it is read, then checks the
// combinations. On failure options may hold the values read before the bad one. When an option is
// repeated, the last value wins.
bool parseCurveOptions(const std::vector<std::string>& args, CurveOptions& options,
                       std::string& error) {
    std::string firstValueOption;  // --check uses none of them
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--") {  // ends the options; the program takes no other arguments
            if (i + 1 < args.size()) {
                error = "unexpected argument '" + args[i + 1] + "'";
                return false;
            }
            break;
        }
        // The size test comes first, so front() is never called on an empty argument.
        if (name.size() < 2 || name.front() != '-') {  // "-" alone is an argument too
            error = "unexpected argument '" + name + "'";
            return false;
        }
        std::string value;
        bool inlineValue = false;
        const size_t equals = name.find('=');
        // Only long options are split, and at the first equals sign: "--output=a=b" gives the name
        // "--output" and the value "a=b", while "-h=1" stays whole and ends up as an unknown
        // option.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            inlineValue = true;
        }

        if (isFlag(name)) {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            setFlag(name, options);
        } else if (takesValue(name)) {
            if (firstValueOption.empty()) {
                firstValueOption = name;
            }
            // Tests the flag, not whether value is empty, so "--output=" is an empty value and
            // doesn't swallow the next argument.
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    error = "option " + name + " needs a value";
                    return false;
                }
                // The next argument is taken whatever it looks like, which lets "--peak-scale -5"
                // and "--output -" through; advancing i keeps it from being read again as an
                // option.
                value = args[++i];
            }
            if (!applyValue(name, value, options, error)) {
                return false;
            }
        } else {
            // Quotes the argument as typed, since name may have lost its "=value" part.
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    // The combinations are checked after the loop, so the order of the options doesn't matter.
    if (options.selfCheck && !firstValueOption.empty()) {
        error = "--check and " + firstValueOption +
                " cannot be used together (--check runs the reference sweep's own settings and "
                "prints its result)";
        return false;
    }
    if (!options.plotPath.empty() && options.formatGiven) {
        error = "--plot and --format cannot be used together (a plot is always SVG)";
        return false;
    }
    // panelGammaGiven, not the value, decides: an explicit 1 equals the default but is refused
    // without the icc format all the same.
    if (options.panelGammaGiven && options.format != OutputFormat::Icc) {
        error = "--panel-gamma describes the display in an ICC profile: only with --format icc";
        return false;
    }
    if (!options.plotPath.empty() && !options.outputPath.empty()) {
        error = "--plot and --output cannot be used together (--plot names its own file)";
        return false;
    }
    return true;
}

bool isColourFormat(OutputFormat format) {
    return format == OutputFormat::Cube || format == OutputFormat::Spi1d ||
           format == OutputFormat::Icc || format == OutputFormat::Cal;
}

}  // namespace tevorlin::cli
