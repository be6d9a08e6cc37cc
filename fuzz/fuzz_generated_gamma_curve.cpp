// SPDX-License-Identifier: MIT
// libFuzzer target: any six arguments, checked against every promise GeneratedGammaCurve makes.
//
// The input's layout is in fuzz_input.h.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

using fuzzing::require;
using Table = std::array<int32_t, TEVORLIN_TABLE_SIZE>;

// Calls the function on a prefilled table and holds its status against the argument rule. A
// rejected call must have left the fill alone; an accepted one is repeated, then its entries are
// checked by the rule for its gamma range. The first broken promise aborts, which libFuzzer
// records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [gamma, levelMultiplier, peakScale, mode, subMode, nullTable] =
        fuzzing::readArguments(data, size);

    Table first;
    first.fill(0x13579BDF);
    int32_t* curve = nullTable ? nullptr : first.data();
    const int32_t status =
        GeneratedGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode);

    require(status == TEVORLIN_OK || status == TEVORLIN_REJECTED, "status is 0 or -1");
    // The range test is negated as a whole so that NaN, which fails both comparisons, must be
    // rejected too.
    const bool mustReject = nullTable || !(gamma >= 0.0 && gamma <= 5.0);
    require((status == TEVORLIN_REJECTED) == mustReject,
            "rejected exactly when the table is null or gamma is not within 0 to 5");
    if (status == TEVORLIN_REJECTED) {
        for (int32_t entry : first) {
            require(entry == 0x13579BDF, "a rejected call leaves the table untouched");
        }
        return 0;
    }

    Table second;
    // This fill differs from the first in every bit, so an entry that neither call wrote would
    // make the tables unequal.
    second.fill(~0x13579BDF);
    require(GeneratedGammaCurve(second.data(), gamma, levelMultiplier, peakScale, mode, subMode) ==
                TEVORLIN_OK,
            "the same call succeeds again");
    require(first == second, "every entry is written, the same on every call");

    if (gamma <= 1.9) {
        for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
            const int32_t entry = first[static_cast<size_t>(i)];
            // The floors meet at i = 36: entry 10 must be at least 10, entry 100 at least 164.
            require(entry >= i && entry >= 2 * i - 36, "the power curve keeps both floors");
        }
    } else {
        const tevorlin::LevelParameters levels =
            tevorlin::deriveLevelParameters(levelMultiplier, peakScale, mode, subMode);
        // The cast drops the fraction: a knee at 12.7 gives 12, so entries 0 to 11 are checked.
        const int toeLength =
            static_cast<int>(tevorlin::solveKnee(levels.peakValue, gamma, 0.0, 256.0));
        for (int j = 0; j < toeLength; ++j) {
            require(first[static_cast<size_t>(j)] == j, "toe entries equal their index");
        }
    }
    return 0;
}
