// SPDX-License-Identifier: MIT
// The figures of a call's curve for the explorer, from the library's own code: the full-range
// code its settings give, and the toe curve's figures (the host calls writeToeFigures with a
// call's settings and reads knee, toe length, slope P and offset at toeFiguresAddress()).
#include <cstdint>

#include "plain/level_rules.h"
#include "tevorlin_internal.h"

namespace {

double figures[4];

}  // namespace

extern "C" {

__attribute__((export_name("fullRangeCode"))) int32_t fullRangeCode(int32_t levelMultiplier,
                                                                    int32_t mode, int32_t subMode) {
    return tevorlin::fullRangeCode(levelMultiplier, tevorlin::selectBaseLevels(mode, subMode));
}

__attribute__((export_name("toeFiguresAddress"))) double* toeFiguresAddress() { return figures; }

// Returns 1 with the figures written when the settings give a toe curve (an accepted gamma
// above 1.9), else 0.
__attribute__((export_name("writeToeFigures"))) int32_t writeToeFigures(
    double gamma, int32_t levelMultiplier, int32_t peakScale, int32_t mode, int32_t subMode) {
    using namespace tevorlin;
    if (!gammaAccepted(gamma) || !(gamma > GAMMA_TOE_THRESHOLD)) {
        return 0;
    }
    const LevelParameters levels = deriveLevelParameters(levelMultiplier, peakScale, mode, subMode);
    const ToeFigures toe = toeFigures(gamma, levels);
    figures[0] = toe.knee;
    figures[1] = toe.toeLength;
    figures[2] = toe.slope;
    figures[3] = toe.powerOffset;
    return 1;
}

}  // extern "C"
