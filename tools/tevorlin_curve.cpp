// tevorlin-curve: prints the table GeneratedGammaCurve fills for the given settings.
#include <cstdio>
#include <string>
#include <vector>

#include "curve_options.h"
#include "tevorlin.h"

int main(int argc, char** argv) {
    using namespace tevorlin::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    CurveOptions options;
    std::string error;
    if (!parseCurveOptions(args, options, error)) {
        std::fprintf(stderr, "tevorlin-curve: %s\n", error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(curveUsage().c_str(), stdout);
        return 0;
    }

    const CurveSettings& s = options.settings;
    int32_t table[TEVORLIN_TABLE_SIZE];
    if (GeneratedGammaCurve(table, s.gamma, s.levelMultiplier, s.peakScale, s.mode, s.subMode) !=
        TEVORLIN_OK) {
        std::fprintf(stderr, "tevorlin-curve: gamma %.17g is rejected (it must lie from 0 to 5)\n",
                     s.gamma);
        return 2;
    }
    for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        std::printf("%d %ld\n", i, static_cast<long>(table[i]));
    }
    return 0;
}
