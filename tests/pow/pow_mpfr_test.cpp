// SPDX-License-Identifier: MIT
// The library's pow against MPFR's, bit for bit: 1.2 * 10^7 random arguments over its domains
// (in shards, so that they run side by side), the power curve's entries placed on their
// integer boundaries, the toe's powers nearest a float midpoint, the exact cases, and the
// special cases.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "pow/correctly_rounded_pow.h"
#include "pow/mpfr_pow.h"
#include "pow/pow_domains.h"

namespace tevorlin {
namespace {

constexpr int SHARDS = 4;
constexpr long DRAWS_PER_SHARD = 500000;

// pow(x, y) against MPFR's result, given where the caller has it already.
::testing::AssertionResult matchesMpfr(double x, double y, double expected) {
    const double computed = correctlyRoundedPow(x, y);
    if (computed == expected) {
        return ::testing::AssertionSuccess();
    }
    char text[160];
    std::snprintf(text, sizeof text, "pow(%a, %a) = %a, MPFR %a", x, y, computed, expected);
    return ::testing::AssertionFailure() << text;
}

::testing::AssertionResult matchesMpfr(double x, double y) {
    return matchesMpfr(x, y, mpfrPow(x, y));
}

class PowAgainstMpfr : public ::testing::TestWithParam<std::tuple<PowDomain, int>> {};

TEST_P(PowAgainstMpfr, RandomArguments) {
    const auto [domain, shard] = GetParam();
    std::mt19937_64 random(0x5EED0000U + static_cast<unsigned>(domain) * 16U +
                           static_cast<unsigned>(shard));
    long checked = 0;
    for (long k = 0; k < DRAWS_PER_SHARD; ++k) {
        const auto [x, y] = drawPowArguments(domain, random);
        const double expected = mpfrPow(x, y);
        if (!(std::fabs(expected) >= 0x1p-1022 && std::fabs(expected) <= 0x1.fffffffffffffp1023)) {
            continue;  // outside the normal range the pow promises
        }
        ASSERT_TRUE(matchesMpfr(x, y, expected));
        ++checked;
    }
    EXPECT_GT(checked, DRAWS_PER_SHARD * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Domains, PowAgainstMpfr,
                         ::testing::Combine(::testing::ValuesIn(ALL_POW_DOMAINS),
                                            ::testing::Range(0, SHARDS)),
                         [](const auto& named) {
                             return domainName(std::get<0>(named.param)) + "_shard" +
                                    std::to_string(std::get<1>(named.param));
                         });

// Where pow(i/255, gamma) * peakValue + 0.5 crosses a whole number as gamma moves by one
// unit in the last place: the power curve entries that any pow error would change.
TEST(PowHardCases, PowerCurveEntriesOnIntegerBoundaries) {
    std::mt19937_64 random(0xB0DA7E5U);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 3000; ++k) {
        const double x = static_cast<double>(1 + random() % 254) / 255.0;
        const double peakValue = std::exp2(4.0 + 14.0 * unit(random));
        const double low = 0.05 + 1.8 * unit(random);
        const auto crossing = wholeNumberCrossing(x, peakValue, low, low + 0.05);
        if (!crossing) {
            continue;
        }
        const auto [lowBits, highBits] = *crossing;
        for (uint64_t bits = lowBits - 2; bits <= highBits + 2; ++bits) {
            ASSERT_TRUE(matchesMpfr(x, std::bit_cast<double>(bits)));
        }
    }
}

// The toe's hardest pairs: every (i, float exponent) whose power lies within 2^-45 of a
// float midpoint, relative, as the exhaustive run (tests/pow/toe_exhaustive.sh) listed them.
TEST(PowHardCases, ToePowersNearestFloatMidpoints) {
    std::ifstream list(TEVORLIN_TOE_HARD_CASES);
    ASSERT_TRUE(list) << "cannot read " << TEVORLIN_TOE_HARD_CASES;
    std::string line;
    long cases = 0;
    while (std::getline(list, line)) {
        unsigned input = 0;
        unsigned exponentBits = 0;
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%u %x", &input, &exponentBits) != 2) {
            continue;
        }
        const double y = std::bit_cast<float>(exponentBits);
        ASSERT_TRUE(matchesMpfr(input / 256.0, y));
        ++cases;
    }
    EXPECT_GT(cases, 100);
}

// Powers that are doubles, and powers exactly halfway between two (rounded to even): the
// cases no approximation can settle.
TEST(PowHardCases, ExactPowersAndMidpoints) {
    struct Case {
        double x;
        double y;
    };
    std::vector<Case> cases = {{65 / 256.0, 4.0},  {29 / 256.0, 5.0},  {1 / 256.0, 2.125},
                               {16 / 256.0, 2.25}, {81 / 256.0, 0.25}, {256.0, 0.125},
                               {2.0, -3.0},        {0x1p-17, 0.5},     {0.5, 5.0},
                               {36 / 256.0, 2.5},  {225 / 256.0, 4.5}, {81 / 256.0, 3.75}};
    // Beyond the first phase's exponents: 101^8 is a midpoint.
    cases.insert(
        cases.end(),
        {{101.0, 8.0}, {3.0, 16.0}, {0.5, -16.0}, {7.0, 9.0}, {1 / 256.0, -6.5}, {6561.0, 3.875}});
    // W^3, W^5 with 54 significant bits: odd W near 2^17.8 (x = W^2, y = 1.5), near 2^10.7
    // (x = W^4, y = 1.25, and x = W^2, y = 2.5), scaled into the domain by powers of 4^k.
    for (uint64_t w = 210001; w < 210400; w += 38) {
        cases.push_back({static_cast<double>(w * w) * 0x1p-40, 1.5});
    }
    for (uint64_t w = 1641; w < 1774; w += 14) {
        cases.push_back({static_cast<double>(w * w * w * w) * 0x1p-40, 1.25});
        cases.push_back({static_cast<double>(w * w) * 0x1p-20, 2.5});
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(matchesMpfr(c.x, c.y));
        const PowOutcome outcome = powWithPhase(c.x, c.y);
        EXPECT_TRUE(outcome.phase == PowPhase::Exact || outcome.phase == PowPhase::Fast)
            << std::hexfloat << c.x << "^" << c.y;
    }
}

// C's and IEEE 754's special cases, signs of zeros and infinities included, and x < 0.
TEST(PowSpecialCases, AsCSays) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y, expected;
    };
    const Case cases[] = {
        {-0.0, 3.0, -0.0}, {-0.0, -3.0, -INF}, {0.0, -3.0, INF},    {-0.0, 2.0, 0.0},
        {-0.0, -2.5, INF}, {-0.0, 0.5, 0.0},   {0.0, -INF, INF},    {-0.0, INF, 0.0},
        {NAN_, 0.0, 1.0},  {NAN_, -0.0, 1.0},  {1.0, NAN_, 1.0},    {1.0, -INF, 1.0},
        {-1.0, INF, 1.0},  {-1.0, -INF, 1.0},  {0.5, INF, 0.0},     {0.5, -INF, INF},
        {-2.0, INF, INF},  {-2.0, -INF, 0.0},  {-INF, 3.0, -INF},   {-INF, -3.0, -0.0},
        {-INF, 2.0, INF},  {-INF, -0.5, 0.0},  {INF, -2.0, 0.0},    {INF, 0.5, INF},
        {-2.0, 3.0, -8.0}, {-2.0, -2.0, 0.25}, {-0.5, 0x1p53, 0.0}, {-1.0, 0x1p60, 1.0},
        {-2.0, 0.5, NAN_}, {NAN_, 1.0, NAN_},  {2.0, NAN_, NAN_},   {-8.0, 1.0 / 3, NAN_},
    };
    for (const Case& c : cases) {
        const double computed = correctlyRoundedPow(c.x, c.y);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(computed)) << c.x << "^" << c.y << " = " << computed;
        } else {
            EXPECT_EQ(std::bit_cast<uint64_t>(computed), std::bit_cast<uint64_t>(c.expected))
                << c.x << "^" << c.y << " = " << computed << ", not " << c.expected;
        }
    }
    // A negative x with a whole y: |x|'s correctly rounded power, signed by y's parity.
    EXPECT_TRUE(matchesMpfr(-0.7, 5.0));
    EXPECT_TRUE(matchesMpfr(-1.3, -12.0));
}

}  // namespace
}  // namespace tevorlin
