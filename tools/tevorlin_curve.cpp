// SPDX-License-Identifier: MIT
// tevorlin-curve: prints, or plots, the tables GeneratedGammaCurve fills for given settings.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "checked_output.h"
#include "curve_options.h"
#include "curve_tables.h"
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

    std::vector<CurveTable> tables;
    if (!generateTables(options, tables, error)) {
        return fail(EXIT_BAD_USAGE, error);
    }
    if (options.plotPath.empty()) {
        out = formatTables(options.format, options.settings, tables);
        return 0;
    }
    const std::string svg = renderSvgPlot(options.settings, tables);
    if (options.plotPath == "-") {
        useBinaryStandardOutput();  // the same bytes as a plot file
        out = svg;
        return 0;
    }
    if (!replaceFile(options.plotPath, svg, error)) {
        return fail(EXIT_FAILED, "cannot write plot to '" + options.plotPath + "': " + error);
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
