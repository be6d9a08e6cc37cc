// SPDX-License-Identifier: MIT
// What the tool's writers read off a table and its settings; no call of the library here, so
// the writers build alone (the WebAssembly writers' module too).
#include <charconv>

#include "curve_tables.h"
#include "plain/level_rules.h"

namespace tevorlin::cli {

std::string formatGamma(double gamma) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, gamma == 0.0 ? 0.0 : gamma);
    return {text, result.ptr};
}

int identityLength(const CurveTable& table) {
    int length = 0;
    while (length < TEVORLIN_TABLE_SIZE && table.codes[static_cast<size_t>(length)] == length) {
        ++length;
    }
    return length;
}

std::string integerText(int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

int32_t fullRangeCode(const CurveSettings& s) {
    return tevorlin::fullRangeCode(s.levelMultiplier,
                                   tevorlin::selectBaseLevels(s.mode, s.subMode));
}

std::string describeSettings(const CurveSettings& s, const std::vector<CurveTable>& tables) {
    std::string gammas;
    for (const CurveTable& table : tables) {
        if (!gammas.empty()) {
            gammas += ',';
        }
        gammas += formatGamma(table.gamma);
    }
    return "gamma " + gammas + ", levelMultiplier " + integerText(s.levelMultiplier) +
           ", peakScale " + integerText(s.peakScale) + ", mode " + integerText(s.mode) +
           ", subMode " + integerText(s.subMode);
}

}  // namespace tevorlin::cli
