// SPDX-License-Identifier: MIT
// Concurrent callers, each on its own table, get exactly what a lone caller gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "curve_test_support.h"

namespace tevorlin::test {
namespace {

// Builds the expected tables on one thread, then has many threads repeat the same calls at once
// and compare. The workers only count mismatches; the main thread asserts after joining them.
constexpr int THREADS = 16;
constexpr int ROUNDS = 20;

TEST(Concurrency, SixteenThreadsMatchALoneCaller) {
    // Both shapes, several ranges, and the mended zero-height case.
    const std::vector<Call> calls = {
        {1.0, 16, 255, 1, 0},  {1.9, 1, 255, 0, 0},  {2.2, 16, 255, 1, 0},
        {2.2, 256, 255, 3, 3}, {5.0, 32, 255, 3, 2}, {2.2, 16, 0, 1, 0},
    };
    std::vector<Table> expected(calls.size());
    std::transform(calls.begin(), calls.end(), expected.begin(),
                   [](const Call& c) { return generate(c); });

    // The count must equal the number of threads started: each arrives once, and with fewer
    // arrivals they would all wait forever.
    std::latch start(THREADS);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    threads.reserve(THREADS);
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            Table table{};
            start.arrive_and_wait();  // all threads call at once
            for (int round = 0; round < ROUNDS; ++round) {
                for (size_t k = 0; k < calls.size(); ++k) {
                    // Each thread starts t places further on, so different settings overlap: with
                    // six calls, thread 7 begins at index 1.
                    const size_t index = (k + static_cast<size_t>(t)) % calls.size();
                    const Call& c = calls[index];
                    table.fill(t);
                    const int32_t status = GeneratedGammaCurve(
                        table.data(), c.gamma, c.levelMultiplier, c.peakScale, c.mode, c.subMode);
                    if (status != TEVORLIN_OK || table != expected[index]) {
                        mismatches.fetch_add(1);
                    }
                }
            }
        });
    }
    // The threads use this function's locals by reference, so all must end before the count is
    // read and the locals go.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace tevorlin::test
