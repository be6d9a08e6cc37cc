// SPDX-License-Identifier: MIT
// How often each phase of the pow settles the plain computation's entries, per million, over
// random calls of each curve shape (power curve: gammas 0.45 to 1.9, bases i/255; toe
// segment: 2.2 to 5.0, bases i/256 to the gamma's float) and beyond them (x in (0, 4), y in
// (5, 16]), and what a pow costs on average and where the accurate phase settles it, for the
// README.
//   pow_phase_share [CALLS per shape, default 20000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "pow/correctly_rounded_pow.h"

int main(int argc, char** argv) {
    using namespace tevorlin;
    using Clock = std::chrono::steady_clock;
    const long calls = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937_64 random(11);
    struct Shape {
        const char* name;
        double low, high;
        double inputStep;
        bool floatExponent;
    };
    std::vector<std::pair<double, double>> all;       // every entry's arguments
    std::vector<std::pair<double, double>> accurate;  // those the accurate phase settled
    for (const Shape shape : {Shape{"power curve", 0.45, 1.9, 1 / 255.0, false},
                              Shape{"toe segment", 2.2, 5.0, 1 / 256.0, true}}) {
        std::uniform_real_distribution<double> gammas(shape.low, shape.high);
        long counts[5] = {};
        for (long k = 0; k < calls; ++k) {
            const double gamma = gammas(random);
            const double y = shape.floatExponent ? static_cast<float>(gamma) : gamma;
            for (int i = 1; i < 256; ++i) {
                const PowOutcome outcome = powWithPhase(i * shape.inputStep, y);
                ++counts[static_cast<int>(outcome.phase)];
                all.emplace_back(i * shape.inputStep, y);
                if (outcome.phase == PowPhase::Accurate) {
                    accurate.emplace_back(i * shape.inputStep, y);
                }
            }
        }
        const double perMillion = 1e6 / (static_cast<double>(calls) * 255.0);
        std::printf(
            "%s, per million entries: first phase %.1f, exact case %.1f, accurate phase "
            "%.1f, last phase %.1f\n",
            shape.name, static_cast<double>(counts[1]) * perMillion,
            static_cast<double>(counts[2]) * perMillion,
            static_cast<double>(counts[3]) * perMillion,
            static_cast<double>(counts[4]) * perMillion);
    }
    // Beyond the curves: x in (0, 4) and 5 < y <= 16, 255 calls for each of a shape's.
    {
        std::uniform_real_distribution<double> bases(0.0, 4.0);
        std::uniform_real_distribution<double> exponents(5.0, 16.0);
        long counts[5] = {};
        for (long k = 0; k < calls * 255; ++k) {
            const double x = bases(random);
            ++counts[static_cast<int>(
                powWithPhase(x > 0.0 ? x : 1.5, 21.0 - exponents(random)).phase)];
        }
        const double perMillion = 1e6 / (static_cast<double>(calls) * 255.0);
        std::printf(
            "x in (0, 4) and 5 < y <= 16, per million calls: first phase %.1f, exact case %.1f, "
            "accurate phase %.1f, last phase %.1f\n",
            static_cast<double>(counts[1]) * perMillion,
            static_cast<double>(counts[2]) * perMillion,
            static_cast<double>(counts[3]) * perMillion,
            static_cast<double>(counts[4]) * perMillion);
    }
    // Timed in loops, the clock outside: all entries, then those the accurate phase settled.
    for (const auto* set : {&all, &accurate}) {
        double sink = 0.0;
        const auto start = Clock::now();
        for (const auto& [x, y] : *set) {
            sink += correctlyRoundedPow(x, y);
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        std::printf("%s: %.1f ns a pow over %zu (%g)\n",
                    set == &all ? "every entry" : "entries the accurate phase settled",
                    1e9 * took.count() / static_cast<double>(set->size()), set->size(), sink);
    }
    return 0;
}
