// SPDX-License-Identifier: MIT
// What a call costs on the fast path against the plain computation (the correctly rounded pow for
// every value), on the same calls in one run, per curve shape and range; the same calls through
// the export, whose floating-point guard is the difference; and calls per second with several
// threads calling at once. A closing table gives the ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tevorlin.h"
#include "tevorlin_internal.h"

namespace {

using tevorlin::PowPath;
using Table = std::array<int32_t, TEVORLIN_TABLE_SIZE>;

// Gammas in hundredths: the power curve from 0.45 to 1.9, the toe curve from 2.2 to 5; full
// ranges 4095 (multiplier 16, mode 1) and 131071 (multiplier 256, mode 3, sub-mode 3).
void callArguments(benchmark::internal::Benchmark* b) {
    for (int64_t gammaPercent : {45, 100, 190, 220, 300, 500}) {
        for (int64_t range : {4095, 131071}) {
            b->Args({gammaPercent, range});
        }
    }
    b->ArgNames({"gamma_x100", "range"});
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

// The console report, followed by a table of fast over plain call time for each setting.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const std::string name = run.benchmark_name();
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
