// SPDX-License-Identifier: MIT
// The power curve, used up to gamma 1.9: a plain power curve held above two straight floors.
#include <cmath>
#include <cstdint>

#include "tevorlin_internal.h"
#if TEVORLIN_FAST_PATH
#  include "fast_pow.h"
#endif

namespace tevorlin {

namespace {

// The entry for input i from p = pow(i/255, gamma): max(h truncated, i, 2i - 36) with
// h = p * peakValue + 0.5. It never falls as p grows (for a negative peakValue, never rises),
// which is what lets the fast path decide it.
int32_t powerCurveEntry(int32_t i, double p, double peakValue) {
    const double h = p * peakValue + 0.5;   // + 0.5: round half up
    const int32_t slopeFloor = 2 * i - 36;  // second floor: 2i - 36
    if (h >= i && h >= slopeFloor) {
        return truncateToCode(h);
    }
    if (h > i) {
        return slopeFloor;
    }
    return i >= slopeFloor ? i : slopeFloor;
}

}  // namespace

void buildPowerCurve(int32_t* curve, double gamma, const LevelParameters& levels, PowPath path) {
#if TEVORLIN_FAST_PATH
    // The analysed domain: exponents 0 to 1.9 (the entry point sends no others).
    if (path == PowPath::Fast && gamma >= 0.0 && gamma <= GAMMA_TOE_THRESHOLD) {
        double powers[TABLE_SIZE];
        fastPowers(LOG2_INPUT_OVER_255, gamma, 1, powers);
        curve[0] = powerCurveEntry(0, std::pow(0.0, gamma), levels.peakValue);
        for (int32_t i = 1; i < TABLE_SIZE; ++i) {
            curve[i] = decideOnFastPow(
                powers[i], [&](double p) { return powerCurveEntry(i, p, levels.peakValue); },
                [&] { return std::pow(i / 255.0, gamma); });
        }
        return;
    }
#else
    static_cast<void>(path);
#endif
    for (int32_t i = 0; i < TABLE_SIZE; ++i) {
        const double base = i / 255.0;  // 0.0 .. exactly 1.0
        curve[i] = powerCurveEntry(i, std::pow(base, gamma), levels.peakValue);
    }
}

}  // namespace tevorlin
