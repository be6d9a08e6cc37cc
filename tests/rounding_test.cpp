// SPDX-License-Identifier: MIT
// Conversion of curve values to output codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "fast_path_widths.h"
#include "tevorlin_internal.h"
#if TEVORLIN_FAST_PATH
#  include "fast/kernels.h"
#endif

namespace tevorlin {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct ConversionCase {
    double value;
    int32_t truncated;
    int32_t roundedHalfUp;
};

constexpr ConversionCase CASES[] = {
    {0.0, 0, 0},
    {-0.0, 0, 0},
    {0.49999999999999994, 0, 0},
    {0.5, 0, 1},
    {2.4999, 2, 2},
    {2.5, 2, 3},
    {3.0, 3, 3},
    {-0.5, 0, 0},  // negative values truncate toward zero
    {-2.5, -2, -2},
    {-2.9, -2, -2},
    {2147483646.5, 2147483646, MAX},
    {2147483647.0, MAX, MAX},
    {2147483647.5, MAX, MAX},  // rounds up to 2^31: saturates
    {2147483648.0, MAX, MAX},
    {1e300, MAX, MAX},
    {INF, MAX, MAX},
    {-2147483648.0, MIN, MIN},
    {-2147483648.75, MIN, MIN},
    {-2147483649.0, MIN, MIN},
    {-1e300, MIN, MIN},
    {-INF, MIN, MIN},
    {NaN, MIN, MIN},
};

TEST(Rounding, TruncatesAndRoundsHalfUpWithSaturation) {
    for (const ConversionCase& c : CASES) {
        EXPECT_EQ(truncateToCode(c.value), c.truncated) << "value " << c.value;
        EXPECT_EQ(roundHalfUp(c.value), c.roundedHalfUp) << "value " << c.value;
    }
}

#if TEVORLIN_FAST_PATH
// A table of every case, in every lane of every width.
struct CaseTable {
    double values[TABLE_SIZE];
    CaseTable() {
        for (int j = 0; j < TABLE_SIZE; ++j) {
            values[j] = CASES[static_cast<size_t>(j) % std::size(CASES)].value;
        }
    }
};

// Values of at least 0.5 only, which the kernels round by trunc(v + 0.5): in each binade
// [2^k, 2^(k+1)) below 2^31, the doubles at and below 2^(k+1) - 0.5, the last below 2^(k+1),
// the tie 2^k + 0.5 and the double below it; and the top of the int32 range.
struct AtLeastHalfTable {
    double values[TABLE_SIZE];
    AtLeastHalfTable() {
        std::fill(std::begin(values), std::end(values), 0.5);
        int j = 0;
        const auto add = [&](double v) { values[j++] = std::max(v, 0.5); };
        for (int k = -1; k < 31; ++k) {
            const double next = std::ldexp(1.0, k + 1);
            const double tie = std::ldexp(1.0, k) + 0.5;
            add(next - 0.5);
            add(std::nextafter(next - 0.5, 0.0));
            add(std::nextafter(next, 0.0));
            add(tie);
            add(std::nextafter(tie, 0.0));
        }
        for (const double v : {2147483646.5, 2147483647.0, 2147483647.5, 2147483647.9999998}) {
            add(v);
        }
    }
};

// A whole table rounded by each width's kernel from two starts, against roundHalfUp.
void expectEveryWidthRoundsHalfUp(const double* values) {
    for (const PowPath width : test::runnableFastWidths()) {
        for (const int first : {0, 3}) {
            int32_t curve[TABLE_SIZE] = {};
            kernelsFor(width).roundTable(values, curve, first);
            for (int j = first; j < TABLE_SIZE; ++j) {
                ASSERT_EQ(curve[j], roundHalfUp(values[j]))
                    << test::widthName(width) << ": value " << values[j] << ", entry " << j;
            }
        }
    }
}

TEST(Rounding, TableRoundingAtEveryWidthMatchesRoundHalfUp) {
    expectEveryWidthRoundsHalfUp(CaseTable().values);
}

TEST(Rounding, TableRoundingOfValuesFromOneHalfAtEveryWidthMatchesRoundHalfUp) {
    expectEveryWidthRoundsHalfUp(AtLeastHalfTable().values);
}
#endif

}  // namespace
}  // namespace tevorlin
