// SPDX-License-Identifier: MIT
// Every tabled constant against the function it tabulates, computed by MPFR rather than by the
// tables' generator: each value the double nearest what it stands for, each lo the double
// nearest what its hi leaves, and each split as close as the analyses take it
// (pow/first_phase.h, pow/accurate_phase.h, fast/fast_pow.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "generated/fast_pow_tables.h"
#include "generated/pow_tables.h"
#include "pow/mpfr_error.h"

namespace tevorlin {
namespace {

using test::Real;

constexpr mpfr_prec_t PRECISION = 512;

// hi + lo stands for `exact`: lo the double nearest exact - hi, and that within `bound` of 0
// (absolute). Where hi is a double nearest too, `hiNearest` says so.
::testing::AssertionResult splitOf(mpfr_srcptr exact, double hi, double lo, double bound,
                                   bool hiNearest) {
    Real rest(PRECISION);
    mpfr_sub_d(rest.get(), exact, hi, MPFR_RNDN);  // exact: hi is near exact
    char text[200];
    if (hiNearest && hi != mpfr_get_d(exact, MPFR_RNDN)) {
        std::snprintf(text, sizeof text, "hi %a is not the double nearest", hi);
        return ::testing::AssertionFailure() << text;
    }
    if (lo != mpfr_get_d(rest.get(), MPFR_RNDN)) {
        std::snprintf(text, sizeof text, "lo %a is not the double nearest the rest %a", lo,
                      mpfr_get_d(rest.get(), MPFR_RNDN));
        return ::testing::AssertionFailure() << text;
    }
    mpfr_sub_d(rest.get(), rest.get(), lo, MPFR_RNDN);
    const double error = std::fabs(mpfr_get_d(rest.get(), MPFR_RNDN));
    if (error > bound) {
        std::snprintf(text, sizeof text, "hi + lo is 2^%.2f from it, above 2^%.2f",
                      std::log2(error), std::log2(bound));
        return ::testing::AssertionFailure() << text;
    }
    return ::testing::AssertionSuccess();
}

void setLn2(mpfr_ptr out) { mpfr_const_log2(out, MPFR_RNDN); }

TEST(PowTables, LogTableHoldsMinusLnOfEachInverse) {
    Real minusLog(PRECISION);
    for (int j = 0; j < 256; ++j) {
        const LogEntry& entry = LOG_TABLE[j];
        mpfr_set_d(minusLog.get(), entry.inverse, MPFR_RNDN);
        mpfr_log(minusLog.get(), minusLog.get(), MPFR_RNDN);
        mpfr_neg(minusLog.get(), minusLog.get(), MPFR_RNDN);
        // hi on the grid of 2^-42, within half a step; lo the rest, nearest: within 2^-97
        EXPECT_EQ(std::fmod(entry.minusLogHi, 0x1p-42), 0.0) << "entry " << j;
        EXPECT_TRUE(splitOf(minusLog.get(), entry.minusLogHi, entry.minusLogLo, 0x1p-97, false))
            << "LOG_TABLE[" << j << "]";
        EXPECT_LE(std::fabs(entry.minusLogLo), 0x1p-43) << "entry " << j;
    }
}

TEST(PowTables, Exp2FractionsHoldEachPowerOfTwo) {
    Real power(PRECISION);
    for (int j = 0; j < 256; ++j) {
        mpfr_set_si(power.get(), j, MPFR_RNDN);
        mpfr_div_ui(power.get(), power.get(), 256, MPFR_RNDN);
        mpfr_exp2(power.get(), power.get(), MPFR_RNDN);
        EXPECT_TRUE(splitOf(power.get(), EXP2_FRACTION[j].hi, EXP2_FRACTION[j].lo, 0x1p-105, true))
            << "EXP2_FRACTION[" << j << "]";
    }
    for (int j = 0; j < 16; ++j) {
        mpfr_set_si(power.get(), j, MPFR_RNDN);
        mpfr_div_ui(power.get(), power.get(), 16, MPFR_RNDN);
        mpfr_exp2(power.get(), power.get(), MPFR_RNDN);
        EXPECT_TRUE(
            splitOf(power.get(), EXP2_SIXTEENTH.hi[j], EXP2_SIXTEENTH.lo[j], 0x1p-105, true))
            << "EXP2_SIXTEENTH[" << j << "]";
    }
}

TEST(PowTables, LogarithmsOfTheCurvesBasesAreTheNearestDoubles) {
    Real log2Base(PRECISION);
    for (int i = 1; i < 256; ++i) {
        for (const auto& [table, steps] :
             {std::pair{LOG2_INPUT_OVER_255, 255}, std::pair{LOG2_INPUT_OVER_256, 256}}) {
            mpfr_set_si(log2Base.get(), i, MPFR_RNDN);
            mpfr_div_ui(log2Base.get(), log2Base.get(), static_cast<unsigned long>(steps),
                        MPFR_RNDN);
            mpfr_log2(log2Base.get(), log2Base.get(), MPFR_RNDN);
            EXPECT_EQ(table[i], mpfr_get_d(log2Base.get(), MPFR_RNDN))
                << "log2(" << i << " / " << steps << ")";
        }
    }
}

TEST(PowTables, Ln2SplitsAndLimbs) {
    Real value(PRECISION);
    setLn2(value.get());
    // e LN2_HI exact for |e| < 2^11: 42 bits, then the rest; within 2^-98 (first_phase.h)
    EXPECT_EQ(std::fmod(LN2_HI, 0x1p-42), 0.0);
    EXPECT_TRUE(splitOf(value.get(), LN2_HI, LN2_LO, 0x1p-98, false)) << "LN2_HI + LN2_LO";
    // ln 2 / 256: 34 bits and the rest, within 2^-97
    mpfr_div_ui(value.get(), value.get(), 256, MPFR_RNDN);
    EXPECT_EQ(std::fmod(LN2_STEP_HI, 0x1p-42), 0.0);
    EXPECT_TRUE(splitOf(value.get(), LN2_STEP_HI, LN2_STEP_LO, 0x1p-97, false))
        << "LN2_STEP_HI + LN2_STEP_LO";
    // 256 / ln 2, nearest
    setLn2(value.get());
    mpfr_ui_div(value.get(), 256, value.get(), MPFR_RNDN);
    EXPECT_EQ(ENTRIES_OVER_LN2, mpfr_get_d(value.get(), MPFR_RNDN));
    // ln 2's fraction bits truncated, so that the first n limbs are within 2^-32n below it
    setLn2(value.get());
    for (const uint32_t limb : LN2_FRACTION_LIMBS) {
        mpfr_mul_2ui(value.get(), value.get(), 32, MPFR_RNDN);
        const unsigned long whole = mpfr_get_ui(value.get(), MPFR_RNDZ);
        EXPECT_EQ(limb, whole);
        mpfr_sub_ui(value.get(), value.get(), whole, MPFR_RNDN);
    }
}

}  // namespace
}  // namespace tevorlin
