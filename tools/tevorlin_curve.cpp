// SPDX-License-Identifier: MIT
// tevorlin-curve: prints, or plots, the tables GeneratedGammaCurve fills for given settings.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "checked_output.h"
#include "colour_channels.h"
#include "colour_warnings.h"
#include "curve_options.h"
#include "curve_tables.h"
#include "icc_profile.h"
#include "self_check.h"
#include "svg_plot.h"
#include "table_formats.h"
#include "tevorlin.h"

namespace {

constexpr int EXIT_FAILED = 1;     // output could not be written, or --check found a difference
constexpr int EXIT_BAD_USAGE = 2;  // a bad option or value

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "tevorlin-curve: %s\n", message.c_str());
    return status;
}

// When the profile was made: SOURCE_DATE_EPOCH when it is set (reproducible builds' rule, so
// that the same settings give the same bytes), else now. False with error set on a value that
// is not a whole number of seconds from 0 to the end of 9999.
bool creationTime(int64_t& time, std::string& error) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr) {
        time = static_cast<int64_t>(std::time(nullptr));
        return true;
    }
    const std::string_view text(epoch);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), time);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || time < 0 ||
        time > tevorlin::cli::ICC_LATEST_TIME) {
        error = "SOURCE_DATE_EPOCH is '" + std::string(text) +
                "', not a whole number of seconds since 1970 (up to the year 9999)";
        return false;
    }
    return true;
}

// The tables in the chosen format; false with error set when the settings do not fit it.
bool formatOutput(const tevorlin::cli::CurveOptions& options,
                  const std::vector<tevorlin::cli::CurveTable>& tables, std::string& out,
                  std::string& error) {
    using namespace tevorlin::cli;
    if (!isColourFormat(options.format)) {
        out = formatTables(options.format, options.settings, tables);
        return true;
    }
    ColourChannels channels;
    ProfileOptions profile;
    profile.panelGamma = options.panelGamma;
    if (!makeColourChannels(options.settings, tables, channels, error) ||
        (options.format == OutputFormat::Icc && !creationTime(profile.creationTime, error))) {
        return false;
    }
    for (const std::string& warning : colourWarnings(tables, channels)) {
        std::fprintf(stderr, "tevorlin-curve: %s\n", warning.c_str());
    }
    out = formatColourFile(options.format, options.settings, tables, channels, profile);
    return true;
}

// Runs the tool: sets out to what it prints on standard output, returns its exit status.
int run(const std::vector<std::string>& args, std::string& out) {
    using namespace tevorlin::cli;
    CurveOptions options;
    std::string error;
    if (!parseCurveOptions(args, options, error)) {
        return fail(EXIT_BAD_USAGE, error);
    }
    if (options.showHelp) {
        out = curveUsage();
        return 0;
    }
    if (options.showVersion) {
        out = std::string("tevorlin-curve ") + TEVORLIN_VERSION_STRING + "\n";
        return 0;
    }
    if (options.selfCheck) {
        std::string report;
        const bool matches = checkAgainstReference(report);
        if (!matches) {
            return fail(EXIT_FAILED, report);
        }
        out = report + "\n";
        return 0;
    }

    const bool toStandardOutput = options.outputPath.empty() || options.outputPath == "-";
    if (options.format == OutputFormat::Icc && toStandardOutput && standardOutputIsTerminal()) {
        return fail(EXIT_BAD_USAGE,
                    "an ICC profile is binary: not written to a terminal (use --output FILE)");
    }
    std::vector<CurveTable> tables;
    if (!generateTables(options, tables, error)) {
        return fail(EXIT_BAD_USAGE, error);
    }
    std::string content;
    std::string path = options.outputPath;
    if (options.plotPath.empty()) {
        if (!formatOutput(options, tables, content, error)) {
            return fail(EXIT_BAD_USAGE, error);
        }
    } else {
        content = renderSvgPlot(options.settings, tables);
        path = options.plotPath;
    }
    const bool binary = !options.plotPath.empty() || options.format == OutputFormat::Icc;
    if (path.empty() || path == "-") {
        if (binary) {
            useBinaryStandardOutput();  // the same bytes as in a file
        }
        out = content;
        return 0;
    }
    if (!writeFile(path, content, error)) {
        const char* what = options.plotPath.empty() ? "output" : "plot";
        return fail(EXIT_FAILED,
                    std::string("cannot write ") + what + " to '" + path + "': " + error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tevorlin::cli;
    try {
        std::string out;
        const int status = run(std::vector<std::string>(argv + 1, argv + argc), out);
        std::string reason;
        if (!writeStandardOutput(out, reason) || !closeStandardOutput(reason)) {
            return fail(EXIT_FAILED, "write error: " + reason);
        }
        return status;
    } catch (const std::exception& e) {
        return fail(EXIT_FAILED, e.what());
    } catch (...) {
        return fail(EXIT_FAILED, "unexpected error");
    }
}
