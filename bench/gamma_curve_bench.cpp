// SPDX-License-Identifier: MIT
// What a call costs: per curve shape and range, against the pow calls it makes, and with
// several threads calling at once.
//
// The pow calls are those of a real call, recorded once through the linker's --wrap=pow and
// then replayed alone, so the ratio of the two shows what the library costs beyond its arithmetic.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "tevorlin.h"

extern "C" double __real_pow(double base, double exponent);

namespace {

using PowCall = std::pair<double, double>;
std::vector<PowCall>* recording = nullptr;  // set only while a call is being recorded

}  // namespace

extern "C" double __wrap_pow(double base, double exponent) {
    if (recording != nullptr) {
        recording->emplace_back(base, exponent);
    }
    return __real_pow(base, exponent);
}

namespace {

using Table = std::array<int32_t, TEVORLIN_TABLE_SIZE>;

double gammaOf(const benchmark::State& state) {
    return static_cast<double>(state.range(0)) / 100.0;
}
int32_t multiplierOf(const benchmark::State& state) { return static_cast<int32_t>(state.range(1)); }

void callArguments(benchmark::internal::Benchmark* b) {
    for (int64_t gammaPercent : {100, 190, 220, 500}) {
        for (int64_t multiplier : {16, 256}) {
            b->Args({gammaPercent, multiplier});
        }
    }
    b->ArgNames({"gamma_x100", "multiplier"});
}

void BM_Call(benchmark::State& state) {
    Table table{};
    const double gamma = gammaOf(state);
    const int32_t multiplier = multiplierOf(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeneratedGammaCurve(table.data(), gamma, multiplier, 255, 1, 0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(gamma <= 1.9 ? "power curve" : "toe curve");
}
BENCHMARK(BM_Call)->Apply(callArguments);

void BM_PowOnly(benchmark::State& state) {
    std::vector<PowCall> calls;
    Table table{};
    recording = &calls;
    GeneratedGammaCurve(table.data(), gammaOf(state), multiplierOf(state), 255, 1, 0);
    recording = nullptr;
    for (auto _ : state) {
        // Through __wrap_pow: the same path the library's own calls take.
        // cppcheck-suppress knownEmptyContainer ; filled through `recording` during the call
        benchmark::DoNotOptimize(
            std::accumulate(calls.begin(), calls.end(), 0.0, [](double sum, const PowCall& call) {
                return sum + __wrap_pow(call.first, call.second);
            }));
    }
    state.counters["pow_calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_PowOnly)->Apply(callArguments);

void BM_CallThreads(benchmark::State& state) {
    Table table{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GeneratedGammaCurve(table.data(), 2.2, 16, 255, 1, 0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());  // items per second: calls per second
}
BENCHMARK(BM_CallThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

// The console report, followed by a table of call time over pow time for each setting.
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
            for (const char* prefix : {"BM_Call/", "BM_PowOnly/"}) {
                const std::string p = prefix;
                if (name.rfind(p, 0) == 0) {
                    auto& entry = times_[name.substr(p.size())];
                    (p == "BM_Call/" ? entry.first : entry.second) = nanoseconds;
                }
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-30s %12s %12s %8s\n", "setting", "call (ns)", "pow (ns)", "ratio");
        for (const auto& [setting, times] : times_) {
            if (times.first > 0 && times.second > 0) {
                std::printf("%-30s %12.1f %12.1f %8.2f\n", setting.c_str(), times.first,
                            times.second, times.first / times.second);
            }
        }
    }

private:
    std::map<std::string, std::pair<double, double>> times_;  // setting -> (call, pow only)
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
