// SPDX-License-Identifier: MIT
// libFuzzer target: any six arguments, checked against every promise GeneratedGammaCurve makes.
//
// Input layout (missing bytes read as zero):
//   bytes 0-7   gamma, as the raw bits of a double (little-endian)
//   bytes 8-23  levelMultiplier, peakScale, mode, subMode (int32, little-endian)
//   byte 24     bit 0-3 all zero: pass a null table
//               bit 4: read gamma as a fraction of [-0.25, 5.25] instead of raw bits,
//               so the fuzzer also spends time inside the accepted range
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tevorlin.h"
#include "tevorlin_internal.h"

namespace {

constexpr size_t INPUT_SIZE = 25;
using Table = std::array<int32_t, TEVORLIN_TABLE_SIZE>;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void require(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

uint32_t readWord(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

int32_t readInt32(const uint8_t* bytes) { return static_cast<int32_t>(readWord(bytes)); }

double readGamma(const uint8_t* bytes, bool spread) {
    const uint64_t bits = uint64_t{readWord(bytes)} | uint64_t{readWord(bytes + 4)} << 32;
    if (spread) {
        return -0.25 + 5.5 * (static_cast<double>(bits >> 11) / 9007199254740992.0);  // 2^53
    }
    double gamma = 0;
    std::memcpy(&gamma, &bits, sizeof gamma);
    return gamma;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t input[INPUT_SIZE] = {};
    std::memcpy(input, data, size < INPUT_SIZE ? size : INPUT_SIZE);
    const double gamma = readGamma(input, (input[24] & 0x10) != 0);
    const int32_t levelMultiplier = readInt32(input + 8);
    const int32_t peakScale = readInt32(input + 12);
    const int32_t mode = readInt32(input + 16);
    const int32_t subMode = readInt32(input + 20);
    const bool nullTable = (input[24] & 0x0F) == 0;

    Table first;
    first.fill(0x13579BDF);
    int32_t* curve = nullTable ? nullptr : first.data();
    const int32_t status =
        GeneratedGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode);

    require(status == TEVORLIN_OK || status == TEVORLIN_REJECTED, "status is 0 or -1");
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
    second.fill(~0x13579BDF);
    require(GeneratedGammaCurve(second.data(), gamma, levelMultiplier, peakScale, mode, subMode) ==
                TEVORLIN_OK,
            "the same call succeeds again");
    require(first == second, "every entry is written, the same on every call");

    if (gamma <= 1.9) {
        for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
            const int32_t entry = first[static_cast<size_t>(i)];
            require(entry >= i && entry >= 2 * i - 36, "the power curve keeps both floors");
        }
    } else {
        const tevorlin::LevelParameters levels =
            tevorlin::deriveLevelParameters(levelMultiplier, peakScale, mode, subMode);
        const int toeLength =
            static_cast<int>(tevorlin::solveKnee(levels.peakValue, gamma, 0.0, 256.0));
        for (int j = 0; j < toeLength; ++j) {
            require(first[static_cast<size_t>(j)] == j, "toe entries equal their index");
        }
    }
    return 0;
}
