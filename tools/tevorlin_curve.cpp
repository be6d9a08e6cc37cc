// tevorlin-curve: prints, or plots, the tables GeneratedGammaCurve fills for given settings.
#include <cstdio>
#include <string>
#include <vector>

#include "curve_options.h"
#include "curve_tables.h"
#include "svg_plot.h"
#include "table_formats.h"
#include "tevorlin.h"

namespace {

constexpr int EXIT_BAD_INPUT = 2;

int badInput(const std::string& message) {
    std::fprintf(stderr, "tevorlin-curve: %s\n", message.c_str());
    return EXIT_BAD_INPUT;
}

bool writeFile(const std::string& path, const std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tevorlin::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    CurveOptions options;
    std::string error;
    if (!parseCurveOptions(args, options, error)) {
        return badInput(error);
    }
    if (options.showHelp) {
        std::fputs(curveUsage().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("tevorlin-curve %s\n", TEVORLIN_VERSION_STRING);
        return 0;
    }

    std::vector<CurveTable> tables;
    if (!generateTables(options, tables, error)) {
        return badInput(error);
    }
    if (!options.plotPath.empty()) {
        if (!writeFile(options.plotPath, renderSvgPlot(options.settings, tables))) {
            return badInput("cannot write plot to '" + options.plotPath + "'");
        }
        return 0;
    }
    std::fputs(formatTables(options.format, options.settings, tables).c_str(), stdout);
    return 0;
}
