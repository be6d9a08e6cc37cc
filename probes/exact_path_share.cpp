// SPDX-License-Identifier: MIT
// How many entries leave their decision to the library's correctly rounded pow, over random calls
// of each curve shape (power curve: gammas 0.45 to 1.9; toe curve: 2.2 to 5.0), and how many knees
// the plain bisection has to find, for the README.
//   exact_path_share [CALLS per shape, default 200000]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "fast/counters.h"
#include "tevorlin_internal.h"

int main(int argc, char** argv) {
    using namespace tevorlin;
    const long calls = argc > 1 ? std::atol(argv[1]) : 200000;
    std::mt19937_64 random(7);
    struct Shape {
        const char* name;
        double low, high;
    };
    for (const Shape shape : {Shape{"power curve", 0.45, 1.9}, Shape{"toe curve", 2.2, 5.0}}) {
        std::uniform_real_distribution<double> gammas(shape.low, shape.high);
        long exact = 0;
        kneeFallbacks = 0;
        for (long k = 0; k < calls; ++k) {
            const bool wide = k % 2 == 1;
            int32_t table[TABLE_SIZE];
            tablePowCalls = 0;
            generateGammaCurve(table, gammas(random), wide ? 256 : 16, 255, wide ? 3 : 1, 3,
                               PowPath::Fast);
            exact += tablePowCalls;
        }
        std::printf(
            "%s: %ld of %ld segment or curve entries took the exact path (%.2f per million)\n",
            shape.name, exact, calls * 255,
            1e6 * static_cast<double>(exact) / (static_cast<double>(calls) * 255.0));
        if (kneeFallbacks > 0 || shape.low > GAMMA_TOE_THRESHOLD) {
            std::printf("%s: %ld of %ld knees were left to the plain bisection\n", shape.name,
                        kneeFallbacks, calls);
        }
    }
    return 0;
}
