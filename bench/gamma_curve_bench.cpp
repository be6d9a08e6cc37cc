// SPDX-License-Identifier: MIT
// What a call costs on the fast path against the plain computation (the correctly rounded pow for
// every value), on the same calls in one run, per curve shape and range; the same calls through
// the export, whose floating-point guard is the difference; and calls per second with several
// threads calling at once. A closing table gives the ratios. As libm benchmarks report them:
// the reciprocal throughput and latency of the correctly rounded pow and of the C library's on
// each shape's arguments, and of a call of each shape's mix at every width this processor runs;
// with --benchmark_repetitions=21 each gets its minimum, median, maximum and spread, and the
// context names the processor, compiler and C library beside Google Benchmark's load average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench_settings.h"
#include "fast_path_widths.h"
#include "machine_report.h"
#include "pow/correctly_rounded_pow.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

namespace {

using tevorlin::PowPath;
using Table = std::array<int32_t, TEVORLIN_TABLE_SIZE>;

// The minimum and maximum of a benchmark's repetitions, beside the mean, median, standard
// deviation and coefficient of variation Google Benchmark gives.
void withMinimumAndMaximum(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });
    b->ComputeStatistics("max", [](const std::vector<double>& times) {
        return *std::max_element(times.begin(), times.end());
    });
}

// Gammas in hundredths: the power curve from 0.45 to 1.9, the toe curve from 2.2 to 5; full
// ranges 4095 (multiplier 16, mode 1) and 131071 (multiplier 256, mode 3, sub-mode 3).
void callArguments(benchmark::internal::Benchmark* b) {
    for (int64_t gammaPercent : {45, 100, 190, 220, 300, 500}) {
        for (int64_t range : {4095, 131071}) {
            b->Args({gammaPercent, range});
        }
    }
    b->ArgNames({"gamma_x100", "range"});
    withMinimumAndMaximum(b);
}

// The internal call by the given path; the export, with its floating-point guard, by the fast
// path.
int32_t internalCall(int32_t* curve, double gamma, int32_t multiplier, int32_t mode, PowPath path) {
    return tevorlin::generateGammaCurve(curve, gamma, multiplier, 255, mode, 3, path);
}
int32_t exportedCall(int32_t* curve, double gamma, int32_t multiplier, int32_t mode, PowPath) {
    return GeneratedGammaCurve(curve, gamma, multiplier, 255, mode, 3);
}

template <PowPath path, auto call = internalCall>
void BM_Call(benchmark::State& state) {
    Table table{};
    const double gamma = static_cast<double>(state.range(0)) / 100.0;
    const bool wide = state.range(1) == 131071;
    const int32_t multiplier = wide ? 256 : 16;
    const int32_t mode = wide ? 3 : 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(table.data(), gamma, multiplier, mode, path));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(gamma <= 1.9 ? "power curve" : "toe curve");
}
BENCHMARK(BM_Call<PowPath::Plain>)->Name("BM_Plain")->Apply(callArguments);
BENCHMARK(BM_Call<PowPath::Fast>)->Name("BM_Fast")->Apply(callArguments);
BENCHMARK(BM_Call<PowPath::Fast, exportedCall>)->Name("BM_Export")->Apply(callArguments);

// A refused gamma (5.5) through the export and through the internal call: what a caller pays
// to be told no.
void BM_RefusedExport(benchmark::State& state) {
    Table table{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeneratedGammaCurve(table.data(), 5.5, 16, 255, 1, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefusedExport);
void BM_RefusedInternal(benchmark::State& state) {
    Table table{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(internalCall(table.data(), 5.5, 16, 1, PowPath::Fast));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefusedInternal);

// Calls per second through the export, gamma 2.2, from 1 to 8 threads.
void BM_CallThreads(benchmark::State& state) {
    Table table{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeneratedGammaCurve(table.data(), 2.2, 16, 255, 1, 0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());  // items per second: calls per second
}
BENCHMARK(BM_CallThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

// A pow over each shape's arguments in turn, every iteration one pow: independent pows
// (reciprocal throughput), or each x waiting for the pow before (latency).
template <bool correctlyRounded, bool latency>
void BM_Pow(benchmark::State& state) {
    const std::vector<std::pair<double, double>> arguments =
        bench::powArguments(state.range(0) == 1);
    size_t next = 0;
    double last = 0.0;
    for (auto _ : state) {
        const auto [x, y] = arguments[next];
        const double base = latency ? x + 0.0 * last : x;  // 0 * a finite pow: x, waited for
        last = correctlyRounded ? tevorlin::correctlyRoundedPow(base, y) : std::pow(base, y);
        benchmark::DoNotOptimize(last);
        next = next + 1 == arguments.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 1 ? "toe segment's arguments" : "power curve's arguments");
}
// The power curve's arguments (toe:0) and the toe segment's (toe:1), and with repetitions the
// minimum and maximum beside Google Benchmark's mean, median, standard deviation and CV.
void powShapes(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->ArgName("toe");
    withMinimumAndMaximum(b);
}
BENCHMARK(BM_Pow<true, false>)->Name("BM_PowThroughput/correctly_rounded")->Apply(powShapes);
BENCHMARK(BM_Pow<false, false>)->Name("BM_PowThroughput/libc")->Apply(powShapes);
BENCHMARK(BM_Pow<true, true>)->Name("BM_PowLatency/correctly_rounded")->Apply(powShapes);
BENCHMARK(BM_Pow<false, true>)->Name("BM_PowLatency/libc")->Apply(powShapes);

// A call of each of a shape's settings in turn by the path of argument 0 (toe:1 the toe
// curve's), every iteration one call: independent calls (reciprocal throughput), or each gamma
// waiting for the table before (latency).
template <bool latency>
void BM_Mix(benchmark::State& state) {
    const auto path = static_cast<PowPath>(state.range(0));
    const bool toe = state.range(1) == 1;
    const std::vector<bench::Setting> mix = bench::mixOf(toe);
    Table table{};
    size_t next = 0;
    for (auto _ : state) {
        const bench::Setting& s = mix[next];
        const double wait = latency ? 0.0 * table[TEVORLIN_TABLE_SIZE - 1] : 0.0;
        benchmark::DoNotOptimize(tevorlin::generateGammaCurve(
            table.data(), s.gamma + wait, s.levelMultiplier, 255, s.mode, s.subMode, path));
        benchmark::ClobberMemory();
        next = next + 1 == mix.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(path == PowPath::Fast ? "widest" : tevorlin::test::widthName(path)) +
                   (toe ? ", toe-curve mix" : ", power-curve mix"));
}
// Plain, the widest path and every width this processor runs, each on both shapes' mixes.
void mixArguments(benchmark::internal::Benchmark* b) {
    for (const PowPath path : bench::timedPaths()) {
        for (const int64_t toe : {0, 1}) {
            b->Args({static_cast<int64_t>(path), toe});
        }
    }
    b->ArgNames({"path", "toe"});
    withMinimumAndMaximum(b);
}
BENCHMARK(BM_Mix<false>)->Name("BM_MixThroughput")->Apply(mixArguments);
BENCHMARK(BM_Mix<true>)->Name("BM_MixLatency")->Apply(mixArguments);

// The console report, followed by a table of fast over plain call time for each setting.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that a saved report reads as text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // One repetition's time, or the median of several (reported after them).
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) {
                continue;
            }
            const std::string name = run.run_name.str();  // without the aggregate's name
            const double nanoseconds = run.GetAdjustedCPUTime();
            const std::pair<const char*, double Times::*> columns[] = {
                {"BM_Plain/", &Times::plain},
                {"BM_Fast/", &Times::fast},
                {"BM_Export/", &Times::exported}};
            for (const auto& [prefix, column] : columns) {
                const std::string p = prefix;
                if (name.rfind(p, 0) == 0) {
                    times_[name.substr(p.size())].*column = nanoseconds;
                }
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-30s %12s %12s %8s %12s %8s\n", "setting", "plain (ns)", "fast (ns)",
                    "ratio", "export (ns)", "guard");
        for (const auto& [setting, times] : times_) {
            if (times.plain > 0 && times.fast > 0 && times.exported > 0) {
                std::printf("%-30s %12.1f %12.1f %8.3f %12.1f %+7.1f%%\n", setting.c_str(),
                            times.plain, times.fast, times.fast / times.plain, times.exported,
                            100.0 * (times.exported / times.fast - 1.0));
            }
        }
    }

private:
    struct Times {
        double plain = 0, fast = 0, exported = 0;  // ns a call
    };
    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string command = argv[0];
    for (int i = 1; i < argc; ++i) {
        command += std::string(" ") + argv[i];
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::AddCustomContext("command", command);
    benchmark::AddCustomContext("processor", bench::processorName());
    benchmark::AddCustomContext("compiler", bench::compilerName());
    benchmark::AddCustomContext("C library", bench::cLibraryName());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
