// SPDX-License-Identifier: MIT
// The knee residual as computed stays within the error bound the fast knee solver's proof
// rests on, against the same expression in long double with powl: at random positions,
// heights and gammas, and where the residual nearly cancels to zero. The library's pow and the
// fast knee's, on the solver's bases, stay within the allowance the bound grants them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>

#include "fast/fast_path.h"
#include "plain/knee_residual.h"

namespace tevorlin {
namespace {

TEST(KneeResidualBound, HoldsAgainstLongDouble) {
    if (LDBL_MANT_DIG < 64) {
        GTEST_SKIP() << "long double is no more precise than double here";
    }
    std::mt19937_64 random(0x4B524230U);
    std::uniform_real_distribution<double> gammas(1.9, 5.0);
    std::uniform_int_distribution<int> units(1, (256 << 17) - 1);  // every mid is a whole unit
    std::uniform_real_distribution<double> log2Heights(-2.0, 40.0);
    long double worstShare = 0;  // of the bound E, the largest error seen
    long double worstPow = 0;    // the library's pow's largest relative error
    long double worstFast = 0;   // the fast knee power's
    for (int k = 0; k < 400000; ++k) {
        const double drawn = gammas(random);
        const double gamma = drawn > 1.9 ? drawn : 5.0;  // above 1.9, up to 5
        const double m = units(random) * 0x1p-17;
        const KneeResidual probe(0.0, gamma);
        const long double power = powl(m, static_cast<long double>(probe.exponent));
        const long double t1 = static_cast<long double>(probe.scale) * power / gamma;
        const long double t2 = -static_cast<long double>(probe.exponent) * m / gamma;
        // Half the heights cancel the residual to within a few units of zero.
        const double peakValue = k % 2 == 0
                                     ? std::exp2(log2Heights(random))
                                     : static_cast<double>(t1 + t2 + 0.5L) +
                                           std::uniform_real_distribution<double>(-4, 4)(random);
        const KneeResidual residual(peakValue, gamma);
        const long double exact = t1 + t2 - peakValue + 0.5L;
        const double libraryPower = tablePow(m, residual.exponent);
        const double fastPower = fastKneePower(m, residual.exponent);
        for (const double computedPower : {libraryPower, fastPower}) {
            const BoundedResidual computed = residual.boundedFrom(computedPower, m);
            const long double share =
                fabsl(computed.value - exact) / (static_cast<long double>(computed.twiceError) / 2);
            ASSERT_LE(share, 1.0L) << std::hexfloat << "m " << m << ", gamma " << gamma
                                   << ", peakValue " << peakValue << ", power " << computedPower;
            worstShare = std::max(worstShare, share);
        }
        worstPow = std::max(worstPow, fabsl((libraryPower - power) / power));
        worstFast = std::max(worstFast, fabsl((fastPower - power) / power));
        const long double scale = powl(256.0L, static_cast<long double>(gamma));
        worstPow = std::max(worstPow, fabsl((residual.scale - scale) / scale));
    }
    std::printf(
        "residual error up to %.3g of its bound; the pow up to 2^%.2f, the fast knee "
        "power up to 2^%.2f\n",
        static_cast<double>(worstShare), static_cast<double>(log2l(worstPow)),
        static_cast<double>(log2l(worstFast)));
    // Correctly rounded, so within half a unit (2^-53) of the truth; powl's own error (MinGW's
    // x87 one) adds a little. The bound grants 2^-40.
    EXPECT_LT(worstPow, 0x1p-52L);
    EXPECT_LT(worstFast, 0x1.4p-46L);  // 2^-45.68, below the 2^-45.6 claimed
}

}  // namespace
}  // namespace tevorlin
