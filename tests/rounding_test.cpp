// SPDX-License-Identifier: MIT
// Conversion of curve values to output codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>

#include "fast_pow_avx2.h"
#include "fast_pow_sse2.h"
#include "tevorlin_internal.h"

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

// A table of every case, in every lane of a pair or a quad.
struct CaseTable {
    double values[TABLE_SIZE];
    CaseTable() {
        for (int j = 0; j < TABLE_SIZE; ++j) {
            values[j] = CASES[static_cast<size_t>(j) % std::size(CASES)].value;
        }
    }
};

// A whole table rounded in vector registers from `first`, against roundHalfUp.
template <typename RoundTable>
void expectTableRoundingMatches(RoundTable roundTable) {
    const CaseTable table;
    const double* values = table.values;
    for (const int first : {0, 3}) {
        int32_t curve[TABLE_SIZE] = {};
        roundTable(values, curve, first);
        for (int j = first; j < TABLE_SIZE; ++j) {
            ASSERT_EQ(curve[j], roundHalfUp(values[j])) << "value " << values[j] << ", entry " << j;
        }
    }
}

#ifdef TEVORLIN_HAVE_SSE2
TEST(Rounding, TableRoundingInSse2MatchesRoundHalfUp) {
    expectTableRoundingMatches(roundHalfUpPairs);
}
#endif

#ifdef TEVORLIN_HAVE_AVX2
TEST(Rounding, TableRoundingInAvx2MatchesRoundHalfUp) {
    if (!avx2Available()) {
        GTEST_SKIP() << "no AVX2 here";
    }
    expectTableRoundingMatches(roundHalfUpTable);
}
#endif

}  // namespace
}  // namespace tevorlin
