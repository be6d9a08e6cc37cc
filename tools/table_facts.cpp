// SPDX-License-Identifier: MIT
// What the tool's writers read off a table and its settings; no call of the library here, so
// the writers build alone (the WebAssembly writers' module too).
#include <charconv>

#include "curve_tables.h"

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
    int32_t baseLevels = 0;
    switch (s.mode) {
    case 0:
    case 2:
        baseLevels = 128;
        break;
    case 1:
        baseLevels = 256;
        break;
    case 3:
        baseLevels = s.subMode >= 0 && s.subMode <= 3 ? 64 << s.subMode : 0;
        break;
    default:
        break;
    }
    // levelMultiplier x baseLevels - 1 in 32-bit arithmetic, wrapping as the library's does
    const uint32_t product =
        static_cast<uint32_t>(s.levelMultiplier) * static_cast<uint32_t>(baseLevels);
    return static_cast<int32_t>(product - 1U);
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
