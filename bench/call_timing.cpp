// SPDX-License-Identifier: MIT
// What a call costs on the fast path, at each vector width this processor runs, and on the
// plain computation, for builds without Google Benchmark too: the Windows DLLs under Wine
// above all. Every time is a ratio to the baseline, the plain computation with the C
// library's pow (bench/plain_with_libc_pow.cpp), made by the same compiler and measured side
// by side; beside them the fast path through GeneratedGammaCurve, whose floating-point guard
// is the difference; then each shape's mix (its settings' total time against the baseline's
// total), the correctly rounded pow against the C library's on each shape's arguments, and
// calls per second of GeneratedGammaCurve on 1 to 8 threads. Last, as libm benchmarks report
// them, the reciprocal throughput and the latency of the pows and of a call at each width:
// minimum, median, maximum and spread of 21 interleaved trials. The processor, compiler, C
// library and load average come first, and the load average again at the end.
//   call_timing [MILLISECONDS per measurement, default 300]
//   call_timing --calls WIDTH CALLS MIX...   for each MIX, a comma-separated list of settings
//       GAMMA:MULTIPLIER:PEAKSCALE:MODE:SUBMODE, the microseconds a call over CALLS calls of its
//       settings in turn, by the export's guard and the kernels of WIDTH (a column's name
//       below), after as many untimed: one trial, for bench/wasm_call_timing.mjs, which times
//       the same calls in Node
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "bench_settings.h"
#include "entry/floating_point_guard.h"
#include "fast_path_widths.h"
#include "machine_report.h"
#include "plain_with_libc_pow.h"
#include "pow/correctly_rounded_pow.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"
#include "trial_statistics.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::isToeCurve;
using bench::powArguments;
using bench::Setting;
using bench::SETTINGS;
using tevorlin::PowPath;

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

// Mean nanoseconds a pow over `arguments`, over about `milliseconds` of passes: independent
// pows (reciprocal throughput), or each x waiting for the pow before (latency; the wait adds
// a multiply and an add, as in glibc's and CORE-MATH's latency runs).
template <typename Pow>
double nanosecondsPerPow(const std::vector<std::pair<double, double>>& arguments, Pow pow,
                         int milliseconds, bool latency = false) {
    long passes = 0;
    double sink = 0.0;
    double last = 0.0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(milliseconds);
    auto now = start;
    while (now < end) {
        if (latency) {
            for (const auto& [x, y] : arguments) {
                last = pow(x + 0.0 * last, y);  // 0 * a finite pow: x unchanged, but waited for
            }
            sink += last;
        } else {
            for (const auto& [x, y] : arguments) {
                sink += pow(x, y);
            }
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

// The correctly rounded pow against the C library's on each shape's arguments and on larger
// exponents, medians of seven interleaved rounds.
void printPowTimes(int milliseconds) {
    constexpr int ROUNDS = 7;
    const char* const names[] = {"power curve's arguments", "toe segment's arguments",
                                 "x in (0, 4) and 5 < y <= 16"};
    for (int set = 0; set < 3; ++set) {
        const std::vector<std::pair<double, double>> arguments =
            set == 2 ? bench::largeExponentArguments() : powArguments(set == 1);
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
            "pow, %s: correctly rounded %.1f ns, the C library's %.1f ns: "
            "%.2f x\n",
            names[set], own[ROUNDS / 2], libc[ROUNDS / 2], own[ROUNDS / 2] / libc[ROUNDS / 2]);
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

// Mean nanoseconds a call over a shape's settings in turn, over about `milliseconds`:
// independent calls (reciprocal throughput), or each call's gamma waiting for the last entry
// of the table before (latency).
double nanosecondsPerMixCall(bool toe, PowPath path, CallFunction call, int milliseconds,
                             bool latency) {
    const std::vector<Setting> mix = bench::mixOf(toe);
    std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
    long calls = 0;
    int32_t sink = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(milliseconds);
    auto now = start;
    while (now < end) {
        for (int k = 0; k < 8; ++k) {
            for (const Setting& s : mix) {
                const double wait = latency ? 0.0 * table[TEVORLIN_TABLE_SIZE - 1] : 0.0;
                call(table.data(), s.gamma + wait, s.levelMultiplier, 255, s.mode, s.subMode, path);
                sink ^= table[200];
            }
        }
        calls += 8 * static_cast<long>(mix.size());
        now = Clock::now();
    }
    if (sink == 0x7FFFFFFF) {
        std::puts("");  // keeps the calls
    }
    return std::chrono::duration<double, std::nano>(now - start).count() /
           static_cast<double>(calls);
}

// The reciprocal throughput and the latency of each shape's pows (the correctly rounded one
// and the C library's) and of a call of each shape's mix at every path this processor runs:
// minimum, median, maximum and interquartile range of TRIALS trials, every measurement's
// trial k taken before any's trial k + 1, so that a change of load falls on all of them.
void printThroughputAndLatency(int milliseconds) {
    constexpr int TRIALS = 21;
    const int share = std::max(1, milliseconds / TRIALS);
    struct Row {
        std::string name;
        std::function<double(bool latency, int milliseconds)> measure;
    };
    std::vector<Row> rows;
    const auto ownPow = [](double x, double y) { return tevorlin::correctlyRoundedPow(x, y); };
    const auto libcPow = [](double x, double y) { return std::pow(x, y); };
    for (const bool toe : {false, true}) {
        const std::string shape =
            toe ? "pow, toe segment's arguments: " : "pow, power curve's arguments: ";
        const auto arguments =
            std::make_shared<const std::vector<std::pair<double, double>>>(powArguments(toe));
        rows.push_back({shape + "correctly rounded", [arguments, ownPow](bool latency, int ms) {
                            return nanosecondsPerPow(*arguments, ownPow, ms, latency);
                        }});
        rows.push_back({shape + "the C library's", [arguments, libcPow](bool latency, int ms) {
                            return nanosecondsPerPow(*arguments, libcPow, ms, latency);
                        }});
    }
    const std::vector<PowPath> paths = bench::timedPaths();
    for (const bool toe : {false, true}) {
        const std::string shape = toe ? "call, toe-curve mix: " : "call, power-curve mix: ";
        rows.push_back({shape + "baseline (the C library's pow)", [toe](bool latency, int ms) {
                            return nanosecondsPerMixCall(toe, PowPath::Plain, baseline, ms,
                                                         latency);
                        }});
        std::transform(paths.begin(), paths.end(), std::back_inserter(rows), [&](PowPath path) {
            return Row{shape + tevorlin::test::widthName(path), [toe, path](bool latency, int ms) {
                           return nanosecondsPerMixCall(toe, path, tevorlin::generateGammaCurve, ms,
                                                        latency);
                       }};
        });
    }
    std::vector<std::array<std::vector<double>, 2>> trials(rows.size());
    for (int trial = 0; trial < TRIALS; ++trial) {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (const bool latency : {false, true}) {
                trials[r][latency ? 1 : 0].push_back(rows[r].measure(latency, share));
            }
        }
    }
    std::printf(
        "\nreciprocal throughput and latency, ns a pow or a call (a call: the mean over the "
        "shape's six settings),\n%d interleaved trials of about %d ms each: minimum, median, "
        "maximum, and spread (interquartile range over median)\n",
        TRIALS, share);
    std::printf("%-54s %37s %38s\n", "", "reciprocal throughput", "latency");
    std::printf("%-54s", "");
    for (int mode = 0; mode < 2; ++mode) {
        std::printf("   %8s %8s %8s %7s", "min", "median", "max", "spread");
    }
    std::printf("\n");
    for (size_t r = 0; r < rows.size(); ++r) {
        std::printf("%-54s", rows[r].name.c_str());
        for (const std::vector<double>& times : trials[r]) {
            const bench::TrialSummary summary = bench::summarize(times);
            std::printf("   %8.1f %8.1f %8.1f %6.1f%%", summary.minimum, summary.median,
                        summary.maximum, 100.0 * summary.spread);
        }
        std::printf("\n");
    }
}

// The settings of a --calls mix, "GAMMA:MULTIPLIER:PEAKSCALE:MODE:SUBMODE,..."; empty if one
// cannot be read.
struct CallSettings {
    double gamma;
    int32_t levelMultiplier, peakScale, mode, subMode;
};
std::vector<CallSettings> readMix(const std::string& text) {
    std::vector<CallSettings> mix;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        CallSettings s{};
        int used = 0;
        const std::string item = text.substr(start, end - start);
        if (std::sscanf(item.c_str(), "%lf:%d:%d:%d:%d%n", &s.gamma, &s.levelMultiplier,
                        &s.peakScale, &s.mode, &s.subMode, &used) != 5 ||
            static_cast<size_t>(used) != item.size()) {
            return {};
        }
        mix.push_back(s);
        start = end + 1;
    }
    return mix;
}

// Microseconds a call over `calls` calls of the mix's settings in turn, each as the export
// makes it (inside the floating-point guard) but by the kernels of `path`.
double mixMicroseconds(const std::vector<CallSettings>& mix, PowPath path, long calls) {
    std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
    int32_t sink = 0;
    const auto start = Clock::now();
    for (long k = 0; k < calls; ++k) {
        const CallSettings& s = mix[static_cast<size_t>(k) % mix.size()];
        const tevorlin::CallerFloatingPoint caller = tevorlin::enterTableArithmetic();
        tevorlin::generateGammaCurve(table.data(), s.gamma, s.levelMultiplier, s.peakScale, s.mode,
                                     s.subMode, path);
        tevorlin::leaveTableArithmetic(caller);
        sink ^= table[200];
    }
    const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (sink == 0x7FFFFFFF) {
        std::puts("");  // keeps the calls
    }
    return elapsed / static_cast<double>(calls);
}

// --calls WIDTH CALLS MIX...: one line of microseconds a call for each mix.
int timeMixes(int argc, char** argv, const char* const* names, const PowPath* paths,
              size_t pathCount) {
    const char* const usage = "usage: call_timing --calls WIDTH CALLS MIX...\n";
    if (argc < 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    const auto named = std::find_if(names, names + pathCount,
                                    [&](const char* name) { return std::string(name) == argv[2]; });
    const long calls = std::atol(argv[3]);
    if (named == names + pathCount || !runsHere(paths[named - names]) || calls <= 0) {
        std::fprintf(stderr, "call_timing: no width '%s' here, or no calls\n%s", argv[2], usage);
        return 2;
    }
    for (int a = 4; a < argc; ++a) {
        const std::vector<CallSettings> mix = readMix(argv[a]);
        if (mix.empty()) {
            std::fprintf(stderr, "call_timing: cannot read the settings '%s'\n%s", argv[a], usage);
            return 2;
        }
        mixMicroseconds(mix, paths[named - names], calls);  // warms the caches and the clock
        std::printf("%.4f\n", mixMicroseconds(mix, paths[named - names], calls));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (argc > 1 && std::string(argv[1]) == "--calls") {
        std::array<PowPath, PATHS> paths{};
        std::transform(calls.begin(), calls.end(), paths.begin(),
                       [](const auto& call) { return call.first; });
        return timeMixes(argc, argv, names + FAST, paths.data() + FAST, PATHS - FAST - 1);
    }
    const int milliseconds = argc > 1 ? std::atoi(argv[1]) : 300;
    if (argc > 2 || milliseconds <= 0) {
        std::fprintf(stderr, "usage: call_timing [MILLISECONDS per measurement, default 300]\n");
        return 2;
    }
    bench::printMachine(argc, argv);
    std::printf("widths this processor runs:");
    for (const PowPath width : tevorlin::test::runnableFastWidths()) {
        std::printf("%s%s", width == tevorlin::test::runnableFastWidths().front() ? " " : ", ",
                    tevorlin::test::widthName(width));
    }
    std::printf("\n");
    std::printf(
        "\nratios to the plain computation with the C library's pow (libc ns a call);\n"
        "plain: with the library's own pow; guard: the export against the fast path\n");
    std::printf("%-6s %-7s %-12s", "gamma", "range", "shape");
    for (const char* name : names) {
        std::printf(" %9s", name);
    }
    std::printf("\n");
    std::array<std::array<double, PATHS>, 2> totals{};  // power curve, toe curve
    for (const Setting& s : SETTINGS) {
        auto runnable = calls;
        for (auto& call : runnable) {
            if (!runsHere(call.first)) {
                call.first = PowPath::Plain;  // measured, not shown
            }
        }
        const std::array<double, PATHS> times =
            interleavedMedians<PATHS>(s, milliseconds, runnable);
        const size_t shape = isToeCurve(s) ? 1 : 0;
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
    printThroughputAndLatency(milliseconds);
    std::printf("\nload average at the end (1, 5, 15 minutes): %s\n", bench::loadAverage().c_str());
    return 0;
}
