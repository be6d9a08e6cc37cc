// SPDX-License-Identifier: MIT
// The knee residual as computed stays within the error bound the fast knee solver's proof
// rests on, against the same expression in long double with powl: at random positions,
// heights and gammas, and where the residual nearly cancels to zero. The C library's pow, on
// the solver's bases, stays within the allowance the bound grants it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>

#include "reference/knee_residual.h"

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
    long double worstPow = 0;    // the C library's largest relative error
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
        const BoundedResidual computed = residual.boundedAt(m);
        const long double exact = t1 + t2 - peakValue + 0.5L;
        const long double share =
            fabsl(computed.value - exact) / (static_cast<long double>(computed.twiceError) / 2);
        ASSERT_LE(share, 1.0L) << std::hexfloat << "m " << m << ", gamma " << gamma
                               << ", peakValue " << peakValue;
        worstShare = std::max(worstShare, share);
        const double libraryPower = std::pow(m, residual.exponent);
        worstPow = std::max(worstPow, fabsl((libraryPower - power) / power));
        const long double scale = powl(256.0L, static_cast<long double>(gamma));
        worstPow = std::max(worstPow, fabsl((residual.scale - scale) / scale));
    }
    std::printf("residual error up to %.3g of its bound; C library's pow up to 2^%.2f\n",
                static_cast<double>(worstShare), static_cast<double>(log2l(worstPow)));
    EXPECT_LT(worstPow, 0x1p-40L);
}

}  // namespace
}  // namespace tevorlin
