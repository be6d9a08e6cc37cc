// SPDX-License-Identifier: MIT
// What every benchmark times, so that their figures compare: each curve shape's six settings,
// whose times together make the shape's mix, the arguments of each shape's pows, and the paths
// a call takes.
#ifndef TEVORLIN_BENCH_SETTINGS_H
#define TEVORLIN_BENCH_SETTINGS_H

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "fast_path_widths.h"
#include "tevorlin_internal.h"

namespace bench {

struct Setting {
    double gamma;
    int32_t levelMultiplier, mode, subMode;
    const char* range;
};

// Gammas 0.45, 1 and 1.9 (the power curve) and 2.2, 3 and 5 (the toe curve), at full ranges
// 4095 and 131071.
constexpr Setting SETTINGS[] = {
    {0.45, 16, 1, 0, "4095"},   {0.45, 256, 3, 3, "131071"}, {1.0, 16, 1, 0, "4095"},
    {1.0, 256, 3, 3, "131071"}, {1.9, 16, 1, 0, "4095"},     {1.9, 256, 3, 3, "131071"},
    {2.2, 16, 1, 0, "4095"},    {2.2, 256, 3, 3, "131071"},  {3.0, 16, 1, 0, "4095"},
    {3.0, 256, 3, 3, "131071"}, {5.0, 16, 1, 0, "4095"},     {5.0, 256, 3, 3, "131071"},
};

// Whether a setting draws the toe curve (gammas above 1.9) rather than the power curve.
constexpr bool isToeCurve(const Setting& s) { return s.gamma > 1.9; }

// The shape's settings, in the order above.
inline std::vector<Setting> mixOf(bool toe) {
    std::vector<Setting> mix;
    std::copy_if(std::begin(SETTINGS), std::end(SETTINGS), std::back_inserter(mix),
                 [toe](const Setting& s) { return isToeCurve(s) == toe; });
    return mix;
}

// The paths a call is timed by: plain, the widest, and every width this processor runs.
inline std::vector<tevorlin::PowPath> timedPaths() {
    std::vector<tevorlin::PowPath> paths = {tevorlin::PowPath::Plain, tevorlin::PowPath::Fast};
    const std::vector<tevorlin::PowPath> widths = tevorlin::test::runnableFastWidths();
    paths.insert(paths.end(), widths.begin(), widths.end());
    return paths;
}

// The arguments of each shape's pows, 200,000 random ones (the same in every run): bases i/255
// (i from 1 to 255) to exponents in [0, 1.9] for the power curve, bases i/256 to
// single-precision exponents in [1.9, 5] for the toe segment.
inline std::vector<std::pair<double, double>> powArguments(bool toe) {
    constexpr int COUNT = 200000;
    std::mt19937_64 random(toe ? 0x70E5EEDU : 0x90E5EEDU);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::pair<double, double>> arguments;
    arguments.reserve(COUNT);
    for (int k = 0; k < COUNT; ++k) {
        const auto i = static_cast<double>(1 + random() % 255);
        const double y = toe ? static_cast<double>(static_cast<float>(1.9 + 3.1 * unit(random)))
                             : 1.9 * unit(random);
        arguments.emplace_back(i / (toe ? 256.0 : 255.0), y);
    }
    return arguments;
}

// Arguments beyond the curves: x in (0, 4) and 5 < y <= 16, drawn once with a fixed seed.
inline std::vector<std::pair<double, double>> largeExponentArguments() {
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> bases(0.0, 4.0);
    std::uniform_real_distribution<double> exponents(5.0, 16.0);
    std::vector<std::pair<double, double>> arguments;
    while (arguments.size() < 1275) {  // as many as a shape's
        const double x = bases(random);
        const double y = 21.0 - exponents(random);  // (5, 16]
        if (x > 0.0) {
            arguments.emplace_back(x, y);
        }
    }
    return arguments;
}

}  // namespace bench

#endif  // TEVORLIN_BENCH_SETTINGS_H
