// SPDX-License-Identifier: MIT
// What a call costs on the fast path, at each vector width this processor runs, and on the
// plain computation, for builds without Google Benchmark too: the Windows DLLs under Wine
// above all. Every time is a ratio to the baseline, the plain computation with the C
// library's pow (bench/plain_with_libc_pow.cpp), made by the same compiler and measured side
// by side; beside them the fast path through GeneratedGammaCurve, whose floating-point guard
// is the difference; then each shape's mix (its settings' total time against the baseline's
// total), the correctly rounded pow against the C library's on each shape's arguments, and
// calls per second of GeneratedGammaCurve on 1 to 8 threads.
//   call_timing [MILLISECONDS per measurement, default 300]
//   call_timing --sweep FIRST STEP COUNT CALLS   the median microseconds a call of the export
//       over CALLS calls of gammas FIRST + (k mod COUNT) STEP, of 7 rounds (for
//       bench/wasm_call_timing.mjs, which times the same calls in Node)
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "fast_path_widths.h"
#include "plain_with_libc_pow.h"
#include "pow/correctly_rounded_pow.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

namespace {

using Clock = std::chrono::steady_clock;
using tevorlin::PowPath;

struct Setting {
    double gamma;
    int32_t levelMultiplier, mode, subMode;
    const char* range;
};

// The export, by the fast path inside its floating-point guard.
int32_t throughExport(int32_t* curve, double gamma, int32_t levelMultiplier, int32_t peakScale,
                      int32_t mode, int32_t subMode, PowPath) {
    return GeneratedGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode);
}

// The baseline, which has no paths.
int32_t baseline(int32_t* curve, double gamma, int32_t levelMultiplier, int32_t peakScale,
                 int32_t mode, int32_t subMode, PowPath) {
    return plainWithLibcPow(curve, gamma, levelMultiplier, peakScale, mode, subMode);
}

using CallFunction = int32_t (*)(int32_t*, double, int32_t, int32_t, int32_t, int32_t, PowPath);

// Nanoseconds a call, over about `milliseconds` of calls.
double nanosecondsPerCall(const Setting& s, PowPath path, int milliseconds,
                          CallFunction call = tevorlin::generateGammaCurve) {
    std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
    long calls = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(milliseconds);
    auto now = start;
    int32_t sink = 0;
    while (now < end) {
        for (int k = 0; k < 64; ++k) {
            call(table.data(), s.gamma, s.levelMultiplier, 255, s.mode, s.subMode, path);
            sink ^= table[200];
        }
        calls += 64;
        now = Clock::now();
    }
    if (sink == 0x7FFFFFFF) {
        std::puts("");  // keeps the calls
    }
    return std::chrono::duration<double, std::nano>(now - start).count() /
           static_cast<double>(calls);
}

// Whether this processor runs a path: the plain and widest ones always, a forced width where
// the processor has it (asked of it directly: Wine reports no AVX-512 to the library).
bool runsHere(PowPath path) {
    static const std::vector<PowPath> widths = tevorlin::test::runnableFastWidths();
    return path == PowPath::Plain || path == PowPath::Fast ||
           std::find(widths.begin(), widths.end(), path) != widths.end();
}

// Median nanoseconds a call of each of `calls`, over seven interleaved rounds of about a
// seventh of `milliseconds` each: under Wine single measurements drift by 10% and more.
template <size_t N>
std::array<double, N> interleavedMedians(
    const Setting& s, int milliseconds,
    const std::array<std::pair<PowPath, CallFunction>, N>& calls) {
    constexpr int ROUNDS = 7;
    std::array<std::array<double, ROUNDS>, N> times{};
    for (int round = 0; round < ROUNDS; ++round) {
        for (size_t c = 0; c < N; ++c) {
            times[c][static_cast<size_t>(round)] = nanosecondsPerCall(
                s, calls[c].first, std::max(1, milliseconds / ROUNDS), calls[c].second);
        }
    }
    std::array<double, N> medians{};
    for (size_t c = 0; c < N; ++c) {
        std::sort(times[c].begin(), times[c].end());
        medians[c] = times[c][ROUNDS / 2];
    }
    return medians;
}

// The arguments of each shape's pows: bases i/255 to gammas of the power curve, and bases
// i/256 to the single-precision gammas of the toe segment.
std::vector<std::pair<double, double>> powArguments(bool toe) {
    const double powerGammas[] = {0.45, 0.8, 1.2, 1.6, 1.9};
    const double toeGammas[] = {2.2, 2.7, 3.3, 4.1, 4.9};
    std::vector<std::pair<double, double>> arguments;
    for (const double gamma : toe ? toeGammas : powerGammas) {
        const double y = toe ? static_cast<double>(static_cast<float>(gamma)) : gamma;
        for (int i = 1; i < 256; ++i) {
            arguments.emplace_back(i / (toe ? 256.0 : 255.0), y);
        }
    }
    return arguments;
}

// Mean nanoseconds a pow over `arguments`, over about `milliseconds` of passes.
template <typename Pow>
double nanosecondsPerPow(const std::vector<std::pair<double, double>>& arguments, Pow pow,
                         int milliseconds) {
    long passes = 0;
    double sink = 0.0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(milliseconds);
    auto now = start;
    while (now < end) {
        for (const auto& [x, y] : arguments) {
            sink += pow(x, y);
        }
        ++passes;
        now = Clock::now();
    }
    if (sink == 0.5) {
        std::puts("");  // keeps the pows
    }
    return std::chrono::duration<double, std::nano>(now - start).count() /
           static_cast<double>(passes * static_cast<long>(arguments.size()));
}

// The correctly rounded pow against the C library's on each shape's arguments, medians of
// seven interleaved rounds.
void printPowTimes(int milliseconds) {
    constexpr int ROUNDS = 7;
    for (const bool toe : {false, true}) {
        const std::vector<std::pair<double, double>> arguments = powArguments(toe);
        std::array<double, ROUNDS> own{};
        std::array<double, ROUNDS> libc{};
        for (int round = 0; round < ROUNDS; ++round) {
            const int share = std::max(1, milliseconds / ROUNDS);
            own[static_cast<size_t>(round)] =
                nanosecondsPerPow(arguments, tevorlin::correctlyRoundedPow, share);
            libc[static_cast<size_t>(round)] = nanosecondsPerPow(
                arguments, [](double x, double y) { return std::pow(x, y); }, share);
        }
        std::sort(own.begin(), own.end());
        std::sort(libc.begin(), libc.end());
        std::printf(
            "pow, %s arguments: correctly rounded %.1f ns, the C library's %.1f ns: "
            "%.2f x\n",
            toe ? "toe segment's" : "power curve's", own[ROUNDS / 2], libc[ROUNDS / 2],
            own[ROUNDS / 2] / libc[ROUNDS / 2]);
    }
}

// Calls per second of GeneratedGammaCurve, with `threads` threads calling at once.
double callsPerSecond(int threads, int milliseconds) {
    std::vector<long> counts(static_cast<size_t>(threads), 0);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    const auto start = Clock::now();
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&counts, t, end] {
            std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
            long calls = 0;
            while (Clock::now() < end) {
                for (int k = 0; k < 16; ++k) {
                    GeneratedGammaCurve(table.data(), 2.2, 16, 255, 1, 0);
                }
                calls += 16;
            }
            counts[static_cast<size_t>(t)] = calls;
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const long total = std::accumulate(counts.begin(), counts.end(), 0L);
    return static_cast<double>(total) / std::chrono::duration<double>(Clock::now() - start).count();
}

// The median microseconds a call of GeneratedGammaCurve over `calls` calls of gammas
// first + (k mod count) step, of seven rounds.
double sweepMicroseconds(double first, double step, int count, int calls) {
    constexpr int ROUNDS = 7;
    std::array<double, ROUNDS> times{};
    std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
    int32_t sink = 0;
    for (double& time : times) {
        const auto start = Clock::now();
        for (int k = 0; k < calls; ++k) {
            GeneratedGammaCurve(table.data(), first + (k % count) * step, 16, 255, 1, 0);
            sink ^= table[200];
        }
        time = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
    }
    if (sink == 0x7FFFFFFF) {
        std::puts("");  // keeps the calls
    }
    std::sort(times.begin(), times.end());
    return times[ROUNDS / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--sweep") {
        const int count = argc == 6 ? std::atoi(argv[4]) : 0;
        const int calls = argc == 6 ? std::atoi(argv[5]) : 0;
        if (count <= 0 || calls <= 0) {
            std::fprintf(stderr, "usage: call_timing --sweep FIRST STEP COUNT CALLS\n");
            return 2;
        }
        std::printf("%.4f\n",
                    sweepMicroseconds(std::atof(argv[2]), std::atof(argv[3]), count, calls));
        return 0;
    }
    const int milliseconds = argc > 1 ? std::atoi(argv[1]) : 300;
    if (argc > 2 || milliseconds <= 0) {
        std::fprintf(stderr, "usage: call_timing [MILLISECONDS per measurement, default 300]\n");
        return 2;
    }
    const Setting settings[] = {
        {0.45, 16, 1, 0, "4095"},   {0.45, 256, 3, 3, "131071"}, {1.0, 16, 1, 0, "4095"},
        {1.0, 256, 3, 3, "131071"}, {1.9, 16, 1, 0, "4095"},     {1.9, 256, 3, 3, "131071"},
        {2.2, 16, 1, 0, "4095"},    {2.2, 256, 3, 3, "131071"},  {3.0, 16, 1, 0, "4095"},
        {3.0, 256, 3, 3, "131071"}, {5.0, 16, 1, 0, "4095"},     {5.0, 256, 3, 3, "131071"},
    };
    // The baseline, plain, the widest path, each forced width, and the export (the widest
    // path, guarded).
    constexpr size_t PATHS = 10;
    constexpr size_t BASELINE = 0;  // the columns the mixes and the guard compare
    constexpr size_t PLAIN = 1;
    constexpr size_t FAST = 2;
    const std::array<std::pair<PowPath, CallFunction>, PATHS> calls{{
        {PowPath::Plain, baseline},
        {PowPath::Plain, tevorlin::generateGammaCurve},
        {PowPath::Fast, tevorlin::generateGammaCurve},
        {PowPath::FastAvx512, tevorlin::generateGammaCurve},
        {PowPath::FastAvx2Fma, tevorlin::generateGammaCurve},
        {PowPath::FastAvx2, tevorlin::generateGammaCurve},
        {PowPath::FastSse2, tevorlin::generateGammaCurve},
        {PowPath::FastNeon, tevorlin::generateGammaCurve},
        {PowPath::FastScalar, tevorlin::generateGammaCurve},
        {PowPath::Fast, throughExport},
    }};
    const char* const names[PATHS] = {"libc ns", "plain", "fast", "avx512", "avx2+fma",
                                      "avx2",    "sse2",  "neon", "scalar", "guard"};
    std::printf(
        "ratios to the plain computation with the C library's pow (libc ns a call);\n"
        "plain: with the library's own pow; guard: the export against the fast path\n");
    std::printf("%-6s %-7s %-12s", "gamma", "range", "shape");
    for (const char* name : names) {
        std::printf(" %9s", name);
    }
    std::printf("\n");
    std::array<std::array<double, PATHS>, 2> totals{};  // power curve, toe curve
    for (const Setting& s : settings) {
        auto runnable = calls;
        for (auto& call : runnable) {
            if (!runsHere(call.first)) {
                call.first = PowPath::Plain;  // measured, not shown
            }
        }
        const std::array<double, PATHS> times =
            interleavedMedians<PATHS>(s, milliseconds, runnable);
        const size_t shape = s.gamma <= 1.9 ? 0 : 1;
        std::printf("%-6.2f %-7s %-12s %9.1f", s.gamma, s.range,
                    shape == 0 ? "power curve" : "toe curve", times[0]);
        for (size_t c = 1; c + 1 < PATHS; ++c) {
            if (runsHere(calls[c].first)) {
                std::printf(" %9.3f", times[c] / times[0]);
            } else {
                std::printf(" %9s", "-");
            }
        }
        std::printf(" %+8.1f%%\n", 100.0 * (times[PATHS - 1] / times[FAST] - 1.0));
        for (size_t c = 0; c < PATHS; ++c) {
            totals[shape][c] += times[c];
        }
    }
    for (size_t shape = 0; shape < 2; ++shape) {
        std::printf("%-27s %9.1f", shape == 0 ? "mix: power curve" : "mix: toe curve",
                    totals[shape][0]);
        for (size_t c = 1; c + 1 < PATHS; ++c) {
            if (runsHere(calls[c].first)) {
                std::printf(" %9.3f", totals[shape][c] / totals[shape][0]);
            } else {
                std::printf(" %9s", "-");
            }
        }
        std::printf(" %+8.1f%%\n", 100.0 * (totals[shape][PATHS - 1] / totals[shape][FAST] - 1.0));
    }
    const double baselineTotal = totals[0][BASELINE] + totals[1][BASELINE];
    std::printf("%-27s %9.1f %9.3f\n", "mix: both shapes", baselineTotal,
                (totals[0][PLAIN] + totals[1][PLAIN]) / baselineTotal);
    printPowTimes(milliseconds);
    for (int threads : {1, 2, 4, 8}) {
        std::printf("%d thread%s: %.0f calls per second (gamma 2.2)\n", threads,
                    threads == 1 ? "" : "s", callsPerSecond(threads, milliseconds));
    }
    return 0;
}
