// SPDX-License-Identifier: MIT
// What a call costs on the fast path against the plain computation, for builds without Google
// Benchmark: the Windows DLLs under Wine above all, where the plain computation runs MinGW's
// pow. Both paths are this build's own internals, made by the same compiler; then calls per
// second of GeneratedGammaCurve on 1 to 8 threads.
//   call_timing [MILLISECONDS per measurement, default 300]
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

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

// Nanoseconds a call, over about `milliseconds` of calls.
double nanosecondsPerCall(const Setting& s, PowPath path, int milliseconds) {
    std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
    long calls = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(milliseconds);
    auto now = start;
    int32_t sink = 0;
    while (now < end) {
        for (int k = 0; k < 64; ++k) {
            tevorlin::generateGammaCurve(table.data(), s.gamma, s.levelMultiplier, 255, s.mode,
                                         s.subMode, path);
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

}  // namespace

int main(int argc, char** argv) {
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
    std::printf("%-6s %-7s %-12s %12s %12s %8s\n", "gamma", "range", "shape", "plain (ns)",
                "fast (ns)", "ratio");
    for (const Setting& s : settings) {
        const double plain = nanosecondsPerCall(s, PowPath::Plain, milliseconds);
        const double fast = nanosecondsPerCall(s, PowPath::Fast, milliseconds);
        std::printf("%-6.2f %-7s %-12s %12.1f %12.1f %8.3f\n", s.gamma, s.range,
                    s.gamma <= 1.9 ? "power curve" : "toe curve", plain, fast, fast / plain);
    }
    for (int threads : {1, 2, 4, 8}) {
        std::printf("%d thread%s: %.0f calls per second (gamma 2.2)\n", threads,
                    threads == 1 ? "" : "s", callsPerSecond(threads, milliseconds));
    }
    return 0;
}
