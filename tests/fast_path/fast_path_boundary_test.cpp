// SPDX-License-Identifier: MIT
// Calls that land next to a decision boundary of the fast path (found by
// find_boundary_cases.cpp): a power entry within a hair of a whole code, a toe power within a
// hair of a float's rounding boundary or on a float tie. Each must give the plain table at
// every width; the margin must leave the first two to the library's pow, while a tie, which
// only whole exponents give, is made by exact products and needs no pow.
// Built once more with a margin of 0 (fast_path_boundary_no_margin), this test must fail: it
// catches a margin that is too small.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "fast/counters.h"
#include "fast_path_widths.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

namespace tevorlin {
namespace {

struct BoundaryCase {
    const char* name;
    double gamma;
    int32_t levelMultiplier, peakScale, mode, subMode;
    bool leftToPow = true;  // false: a whole exponent's toe, whose powers are exact products
};

void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.name; }

class FastPathBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(FastPathBoundary, TakesTheExactPathAndGivesThePlainTableAtEveryWidth) {
    const BoundaryCase& c = GetParam();
    std::array<int32_t, TABLE_SIZE> plain{};
    generateGammaCurve(plain.data(), c.gamma, c.levelMultiplier, c.peakScale, c.mode, c.subMode,
                       PowPath::Plain);
    for (const PowPath width : test::runnableFastWidths()) {
        std::array<int32_t, TABLE_SIZE> fast{};
        tablePowCalls = 0;
        ASSERT_EQ(generateGammaCurve(fast.data(), c.gamma, c.levelMultiplier, c.peakScale, c.mode,
                                     c.subMode, width),
                  TEVORLIN_OK);
        if (c.leftToPow) {
            EXPECT_GT(tablePowCalls, 0)
                << test::widthName(width) << ": no decision was left to the library's pow";
        } else {
            EXPECT_EQ(tablePowCalls, 0)
                << test::widthName(width) << ": a whole exponent's power was left to the pow";
        }
        EXPECT_EQ(fast, plain) << test::widthName(width);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Found, FastPathBoundary, ::testing::Values(
    // Power curve entries a hair from a whole code (a fast error of 2^-48 moves them across).
    BoundaryCase{"PowerNearWholeCode1", 0x1.778752e4960e5p+0, 3169629, 65, 1, 0},
    BoundaryCase{"PowerNearWholeCode2", 0x1.a409b7cb4bf5fp+0, 1826534, 91, 1, 0},
    BoundaryCase{"PowerNearWholeCode3", 0x1.2ee78c9628a02p+0, 2845997, 169, 1, 0},
    BoundaryCase{"PowerNearWholeCode4", 0x1.15da5248a7d49p-9, 4000000, 239, 1, 3},
    BoundaryCase{"PowerNearWholeCode5", 0x1.36b60dd953d64p-4, 4000000, 152, 1, 3},
    // Toe powers within 2^-45 of a float's rounding boundary.
    BoundaryCase{"ToeNearFloatBoundary1", 0x1.19de18p+1, 16, 255, 1, 0},
    BoundaryCase{"ToeNearFloatBoundary2", 0x1.26b5dep+1, 16, 255, 1, 0},
    // (124/256)^5 lies exactly halfway between two floats: the exact product rounds it to even.
    BoundaryCase{"ToeFloatTie1", 5.0, 2626246, 63, 1, 0, false},
    BoundaryCase{"ToeFloatTie2", 5.0, 2996941, 96, 1, 0, false},
    BoundaryCase{"ToeFloatTie3", 5.0, 1800477, 245, 1, 0, false},
    // (65/256)^4 too, in a range whose segment starts below input 65.
    BoundaryCase{"ToeFloatTieGamma4", 4.0, 256, 255, 3, 3, false}));
// clang-format on

}  // namespace
}  // namespace tevorlin
