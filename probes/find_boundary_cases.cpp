// SPDX-License-Identifier: MIT
// Finds calls that land next to a decision boundary of the fast path, for
// fast_path_boundary_test.cpp. Built against internals that count the fast path's calls of
// the library's pow, it prints calls that took the exact path on the power curve and the
// toe segment, and calls whose fast table would be wrong without the margin (against a
// build with a margin of 0). With MULTIPLIER, every call uses it in mode 1: a large one gives
// codes so fine that the power curve's entries often land within the margin of one.
//   find_boundary_cases [CALLS [MULTIPLIER]]
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "fast/counters.h"
#include "tevorlin_internal.h"

int main(int argc, char** argv) {
    using namespace tevorlin;
    const long calls = argc > 1 ? std::atol(argv[1]) : 200000;
    const long fixedMultiplier = argc > 2 ? std::atol(argv[2]) : 0;
    std::mt19937_64 random(20261223);
    int found[3] = {0, 0, 0};
    const char* const kinds[3] = {"power curve, exact path", "knee, exact path",
                                  "wrong without margin"};
    for (long k = 0; k < calls; ++k) {
        const bool toe = k % 2 == 1;
        const double gamma = toe ? std::uniform_real_distribution<double>(1.9, 5.0)(random)
                                 : std::uniform_real_distribution<double>(0.0, 1.9)(random);
        const auto multiplier = static_cast<int32_t>(fixedMultiplier != 0 ? fixedMultiplier
                                                     : k % 4 < 2          ? 16
                                                                          : 256);
        const int32_t mode = fixedMultiplier != 0 || k % 4 < 2 ? 1 : 3;
        const int32_t subMode = 3;
        const auto peakScale =
            static_cast<int32_t>(std::uniform_int_distribution<int32_t>(1, 255)(random));
        tablePowCalls = 0;
        int kind = -1;
        int32_t table[256];
        generateGammaCurve(table, gamma, multiplier, peakScale, mode, subMode, PowPath::Fast);
        if (tablePowCalls > 0) {
            kind = toe ? 1 : 0;
        }
        int32_t fast[256];
        int32_t plain[256];
        generateGammaCurve(fast, gamma, multiplier, peakScale, mode, subMode, PowPath::Fast);
        generateGammaCurve(plain, gamma, multiplier, peakScale, mode, subMode, PowPath::Plain);
        for (int i = 0; i < 256; ++i) {
            kind = fast[i] != plain[i] ? 2 : kind;
        }
        if (kind >= 0 && found[kind] < 4) {
            ++found[kind];
            std::printf("%s: {%a, %" PRId32 ", %" PRId32 ", %" PRId32 ", %" PRId32 "}\n",
                        kinds[kind], gamma, multiplier, peakScale, mode, subMode);
        }
    }
    return 0;
}
