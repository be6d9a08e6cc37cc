// SPDX-License-Identifier: MIT
// What the tool's writers read off a table and its settings; no call of the library here, so
// the writers build alone (the WebAssembly writers' module too).
#include <algorithm>
#include <charconv>
#include <iterator>

#include "curve_tables.h"
#include "plain/level_rules.h"

namespace tevorlin::cli {

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 2.2 gives "2.2", with a point in every locale. Negative zero compares equal to 0.0 and is
// replaced, so it prints "0" and not "-0".
std::string formatGamma(double gamma) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, gamma == 0.0 ? 0.0 : gamma);
    // to_chars adds no terminating null, so the string's end has to come from result.ptr.
    return {text, result.ptr};
}

// Counts the leading codes that equal their own input and stops at the first that differs: codes
// 0, 1, 2, 4 give 3, even if a later code matches again. A table that is identity throughout gives
// TEVORLIN_TABLE_SIZE, which is one past the last input and must not be used as an index.
int identityLength(const CurveTable& table) {
    int length = 0;
    while (length < TEVORLIN_TABLE_SIZE && table.codes[static_cast<size_t>(length)] == length) {
        ++length;
    }
    return length;
}

// The longest int64_t text is 20 characters with its sign, so the buffer always has room and
// result.ec needs no test.
std::string integerText(int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

// The tevorlin:: qualifier is needed: it selects the two-argument rule of the enclosing namespace,
// where the plain name would find this function first.
int32_t fullRangeCode(const CurveSettings& s) {
    return tevorlin::fullRangeCode(s.levelMultiplier,
                                   tevorlin::selectBaseLevels(s.mode, s.subMode));
}

// On false, error is set and pairs is left empty; on true, error is not touched.
bool pairTableSettings(const std::vector<double>& gammas, const std::vector<int32_t>& peakScales,
                       bool colourFormat, std::vector<TableSetting>& pairs, std::string& error) {
    pairs.clear();
    // One peak scale is shared by every gamma, whatever the format, so this case comes before the
    // colour-format test. An empty gamma list gives no pairs and still succeeds.
    if (peakScales.size() == 1) {
        std::transform(gammas.begin(), gammas.end(), std::back_inserter(pairs), [&](double gamma) {
            return TableSetting{gamma, peakScales[0]};
        });
        return true;
    }
    if (peakScales.size() != 3 || !colourFormat) {
        error =
            "three peak scales (red, green, blue) are for the colour-tool formats: cube, "
            "spi1d, icc and cal";
        return false;
    }
    if (gammas.size() != 1 && gammas.size() != 3) {
        error = "three peak scales take one gamma or three (red, green, blue), not " +
                integerText(static_cast<int64_t>(gammas.size()));
        return false;
    }
    for (size_t channel = 0; channel < 3; ++channel) {
        // Gammas 1.8, 2.0, 2.2 pair with the peak scales by position; a single gamma is repeated
        // for all three channels.
        pairs.push_back({gammas[gammas.size() == 1 ? 0 : channel], peakScales[channel]});
    }
    return true;
}

std::string describeSettings(const CurveSettings& s, const std::vector<CurveTable>& tables) {
    std::string gammas;
    std::string peakScales;
    bool gammasDiffer = false;
    bool peakScalesDiffer = false;
    for (const CurveTable& table : tables) {
        // formatGamma never returns empty text, so an empty string here marks the first table,
        // which takes no comma.
        if (!gammas.empty()) {
            gammas += ',';
            peakScales += ',';
        }
        gammas += formatGamma(table.gamma);
        peakScales += integerText(table.peakScale);
        // The two flags are kept apart so that each list collapses by itself: gammas 2.2, 2.2, 2.2
        // beside peak scales 1, 2, 3 read "gamma 2.2" and "peakScale 1,2,3".
        gammasDiffer |= table.gamma != tables.front().gamma;
        peakScalesDiffer |= table.peakScale != tables.front().peakScale;
    }
    // One value where every table has it (one gamma beside three peak scales, or the reverse).
    if (!gammasDiffer && !tables.empty()) {
        gammas = formatGamma(tables.front().gamma);
    }
    if (!peakScalesDiffer && !tables.empty()) {
        peakScales = integerText(tables.front().peakScale);
    }
    return "gamma " + gammas + ", levelMultiplier " + integerText(s.levelMultiplier) +
           ", peakScale " + peakScales + ", mode " + integerText(s.mode) + ", subMode " +
           integerText(s.subMode);
}

}  // namespace tevorlin::cli
