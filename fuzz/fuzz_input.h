// SPDX-License-Identifier: MIT
// The fuzz targets' arguments, read from the fuzzer's bytes.
//
// Input layout (missing bytes read as zero):
//   bytes 0-7   gamma, as the raw bits of a double (little-endian)
//   bytes 8-23  levelMultiplier, peakScale, mode, subMode (int32, little-endian)
//   byte 24     bit 0-3 all zero: pass a null table
//               bit 4: read gamma as a fraction of [-0.25, 5.25] instead of raw bits,
//               so the fuzzer also spends time inside the accepted range
#ifndef TEVORLIN_FUZZ_INPUT_H
#define TEVORLIN_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzing {

inline constexpr size_t INPUT_SIZE = 25;

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

inline void require(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

inline uint32_t readWord(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

inline int32_t readInt32(const uint8_t* bytes) { return static_cast<int32_t>(readWord(bytes)); }

inline double readGamma(const uint8_t* bytes, bool spread) {
    const uint64_t bits = uint64_t{readWord(bytes)} | uint64_t{readWord(bytes + 4)} << 32;
    if (spread) {
        return -0.25 + 5.5 * (static_cast<double>(bits >> 11) / 9007199254740992.0);  // 2^53
    }
    double gamma = 0;
    std::memcpy(&gamma, &bits, sizeof gamma);
    return gamma;
}

struct Arguments {
    double gamma;
    int32_t levelMultiplier, peakScale, mode, subMode;
    bool nullTable;
};

inline Arguments readArguments(const uint8_t* data, size_t size) {
    uint8_t input[INPUT_SIZE] = {};
    std::memcpy(input, data, size < INPUT_SIZE ? size : INPUT_SIZE);
    return {readGamma(input, (input[24] & 0x10) != 0),
            readInt32(input + 8),
            readInt32(input + 12),
            readInt32(input + 16),
            readInt32(input + 20),
            (input[24] & 0x0F) == 0};
}

}  // namespace fuzzing

#endif  // TEVORLIN_FUZZ_INPUT_H
