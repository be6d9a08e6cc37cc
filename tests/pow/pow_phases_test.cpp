// SPDX-License-Identifier: MIT
// Each phase of the pow on its own against MPFR: the accurate phases from a guess of ln x
// much worse than the first phase's (so that their Newton steps must do the work), and the
// exact cases' verdicts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "pow/accurate_phase.h"
#include "pow/exact_cases.h"
#include "pow/mpfr_pow.h"
#include "pow/pow_domains.h"

namespace tevorlin {
namespace {

template <int F>
void checkAccuratePhase(long draws) {
    std::mt19937_64 random(0xACC0000U + F);
    long decided = 0;
    for (long k = 0; k < draws; ++k) {
        const PowDomain domain = ALL_POW_DOMAINS[k % 5];
        const auto [x, y] = drawPowArguments(domain, random);
        const double expected = mpfrPow(x, y);
        if (x == 1.0 || y == 0.0 || !(expected >= 0x1p-1022)) {
            continue;
        }
        // ln x to about 2^-40: far from the first phase's 2^-74.
        const DoubleDouble guess{std::log(x) * (1.0 + 0x1p-40), 0.0};
        const AccurateVerdict verdict = AccuratePow<F>::pow(x, y, guess);
        ASSERT_EQ(verdict.nearest, expected)
            << std::hexfloat << domainName(domain) << ": pow(" << x << ", " << y << ")";
        decided += verdict.decided ? 1 : 0;
    }
    EXPECT_GT(decided, draws * 9 / 10);
}

TEST(PowAccuratePhases, SecondPhaseMatchesMpfr) { checkAccuratePhase<ACCURATE_PHASE_WORDS>(40000); }

TEST(PowAccuratePhases, LastPhaseMatchesMpfr) { checkAccuratePhase<LAST_PHASE_WORDS>(10000); }

// The fixed-point product where every column's sum passes 2^64: (1 - u)^2 with u the last
// limb's unit is 1 - 2u + u^2, truncated to 1 - 2u; and (2^11 - u) (1 - u), which carries into
// the integer limb.
template <int F>
void checkProductCarries() {
    Fixed<F> almostOne;
    for (int i = 1; i < Fixed<F>::LIMBS; ++i) {
        almostOne.limb[i] = 0xFFFF'FFFFU;
    }
    const Fixed<F> square = almostOne * almostOne;
    Fixed<F> expected = almostOne;
    expected.limb[Fixed<F>::LIMBS - 1] = 0xFFFF'FFFEU;
    for (int i = 0; i < Fixed<F>::LIMBS; ++i) {
        EXPECT_EQ(square.limb[i], expected.limb[i]) << "limb " << i;
    }
    Fixed<F> almostLarge = almostOne;
    almostLarge.limb[0] = 2047;
    const Fixed<F> product = almostLarge * almostOne;  // 2^11 - u - 2^11 u + u^2
    EXPECT_EQ(product.limb[0], 2047U);
    EXPECT_EQ(product.limb[1], 0xFFFF'FFFFU);
    EXPECT_EQ(product.limb[Fixed<F>::LIMBS - 1], 0xFFFF'FFFFU - 2048U);
}

TEST(PowAccuratePhases, FixedPointProductCarriesEveryColumn) {
    checkProductCarries<ACCURATE_PHASE_WORDS>();
    checkProductCarries<LAST_PHASE_WORDS>();
}

TEST(PowExactCases, FindsEveryExactPowerAndMidpointAndNothingElse) {
    struct Case {
        double x;
        double y;
        bool exact;
    };
    const Case cases[] = {
        {65 / 256.0, 4.0, true},                                     // 65^4 / 2^32
        {1 / 256.0, 2.125, true},                                    // 2^-17
        {1 / 256.0, 2.1, false},                                     // 2^-16.8: irrational
        {81 / 256.0, 0.25, true},                                    // 3 / 4
        {82 / 256.0, 0.25, false},                                   // not a fourth power
        {2.0, -3.0, true},                                           // 2^-3
        {3.0, -1.0, false},                                          // 1/3
        {static_cast<double>(210001ULL * 210001ULL), 1.5, true},     // W^3, a midpoint
        {static_cast<double>(4194305ULL * 4194305ULL), 1.5, false},  // W^3 above 2^54
        {256.0, 0x1p-11, false},                                     // 2^(8/2048): irrational
        {0x1p-16, 0x1p-4, true},                                     // 2^-1
        {0x1p-16, 0x1.8p-4, false},                                  // 2^-1.5
    };
    for (const Case& c : cases) {
        const auto found = exactPow(c.x, c.y);
        const double expected = mpfrPow(c.x, c.y);
        if (c.exact) {
            ASSERT_TRUE(found.has_value()) << std::hexfloat << c.x << "^" << c.y;
            EXPECT_EQ(*found, expected) << std::hexfloat << c.x << "^" << c.y;
        } else {
            EXPECT_FALSE(found.has_value()) << std::hexfloat << c.x << "^" << c.y;
        }
    }
}

}  // namespace
}  // namespace tevorlin
