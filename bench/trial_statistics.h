// SPDX-License-Identifier: MIT
// A measurement's trials summed up as libm benchmarks report them: the minimum (the least
// disturbed trial), the median, the maximum and the interquartile range.
#ifndef TEVORLIN_BENCH_TRIAL_STATISTICS_H
#define TEVORLIN_BENCH_TRIAL_STATISTICS_H

#include <algorithm>
#include <vector>

namespace bench {

struct TrialSummary {
    double minimum = 0, median = 0, maximum = 0;
    double spread = 0;  // interquartile range over median
};

// The summary of at least one trial (quartiles by the nearest rank).
inline TrialSummary summarize(std::vector<double> trials) {
    std::sort(trials.begin(), trials.end());
    const size_t n = trials.size();
    const auto rank = [&](size_t numerator) { return trials[(n - 1) * numerator / 4]; };
    const double median = n % 2 == 1 ? trials[n / 2] : (trials[n / 2 - 1] + trials[n / 2]) / 2;
    return {trials.front(), median, trials.back(), (rank(3) - rank(1)) / median};
}

}  // namespace bench

#endif  // TEVORLIN_BENCH_TRIAL_STATISTICS_H
