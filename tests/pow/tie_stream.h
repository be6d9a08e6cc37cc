// SPDX-License-Identifier: MIT
// A seeded stream of calls aimed at the tables' ties, the same on every platform (integer
// arithmetic, IEEE doubles and the library's correctly rounded pow, nothing else):
// - power curves whose gamma is bisected, bit by bit, to where pow(i/255, gamma) * peakValue
//   + 0.5 crosses a whole number, so that entry i changes between the gamma and its neighbour;
// - toe curves whose float exponent puts the segment's power for an input nearer a float
//   midpoint than any of its 63 neighbours do, the gamma anywhere that rounds to that float;
// - and one call in four from a general mix of gammas in [0, 5] and settings.
#ifndef TEVORLIN_TESTS_TIE_STREAM_H
#define TEVORLIN_TESTS_TIE_STREAM_H

#include <bit>
#include <cmath>
#include <cstdint>

#include "pow/correctly_rounded_pow.h"
#include "pow/pow_domains.h"
#include "tevorlin_internal.h"

namespace tevorlin {

inline constexpr uint64_t TIE_STREAM_SEED = 0x7E5701A5EEDULL;
inline constexpr int32_t TIE_STREAM_BLOCK = 1 << 16;  // calls per digest
inline constexpr int32_t TIE_STREAM_BLOCKS = 16;      // 1,048,576 calls in all

struct StreamCall {
    double gamma;
    int32_t levelMultiplier;
    int32_t peakScale;
    int32_t mode;
    int32_t subMode;
};

// splitmix64, one state per call, so that any call can be made alone.
class StreamRandom {
public:
    explicit StreamRandom(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
    int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

// Settings as the general mix draws them: every mode and sub-mode, a few ranges.
inline StreamCall drawSettings(StreamRandom& random) {
    static constexpr int32_t MODES[][2] = {{0, 0}, {1, 0}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    static constexpr int32_t MULTIPLIERS[] = {1, 2, 16, 32, 255, 256, 1024};
    const auto& mode = MODES[random.below(7)];
    return {0.0, MULTIPLIERS[random.below(7)], 1 + random.below(255), mode[0], mode[1]};
}

// A gamma in (low, high] next to which entry `input` of the power curve changes.
inline double boundaryGamma(StreamRandom& random, int32_t input, double peakValue) {
    const double low = 0.02 + 1.8 * random.unit();
    const double high = low + 0.08;
    const auto crossing = wholeNumberCrossing(input / 255.0, peakValue, low, high);
    if (!crossing) {  // no whole number between: the span's own end
        return high;
    }
    return std::bit_cast<double>(random.below(2) == 0 ? crossing->first : crossing->second);
}

// A toe gamma whose float exponent brings pow(input/256, exponent) near a float midpoint.
inline double nearMidpointGamma(StreamRandom& random, int32_t input) {
    const double base = input / 256.0;
    const auto startBits = std::bit_cast<uint32_t>(static_cast<float>(1.91 + 3.0 * random.unit()));
    uint32_t bestBits = startBits;
    double bestDistance = 1.0;
    for (uint32_t bits = startBits; bits < startBits + 64; ++bits) {
        const double distance =
            distanceToFloatMidpoint(correctlyRoundedPow(base, std::bit_cast<float>(bits)));
        if (distance < bestDistance) {
            bestDistance = distance;
            bestBits = bits;
        }
    }
    // Anywhere within the float's rounding interval: a quarter of its unit either way.
    const float exponent = std::bit_cast<float>(bestBits);
    const double unit = std::nextafter(exponent, 1e30F) - static_cast<double>(exponent);
    return exponent + unit * (random.unit() - 0.5) * 0.5;
}

// The stream's call `index`.
inline StreamCall tieStreamCall(int64_t index) {
    StreamRandom random(TIE_STREAM_SEED ^ (static_cast<uint64_t>(index) * 0xD1B54A32D192ED03ULL));
    StreamCall call = drawSettings(random);
    const double peakValue =
        deriveLevelParameters(call.levelMultiplier, call.peakScale, call.mode, call.subMode)
            .peakValue;
    switch (index % 4) {
    case 0:
    case 1:
        call.gamma = boundaryGamma(random, 1 + random.below(254), peakValue);
        break;
    case 2:
        call.gamma = nearMidpointGamma(random, 1 + random.below(255));
        break;
    default:
        call.gamma = 5.0 * random.unit();
        break;
    }
    return call;
}

}  // namespace tevorlin

#endif  // TEVORLIN_TESTS_TIE_STREAM_H
