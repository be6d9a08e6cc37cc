// SPDX-License-Identifier: MIT
// The call's checks and the choice of curve.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cstdint>

#include "tevorlin.h"  // the statuses
#include "tevorlin_internal.h"

namespace tevorlin {

int32_t generateGammaCurve(int32_t* curve, double gamma, int32_t levelMultiplier, int32_t peakScale,
                           int32_t mode, int32_t subMode, PowPath path) {
    if (curve == nullptr || !gammaAccepted(gamma)) {
        return TEVORLIN_REJECTED;
    }
    const LevelParameters levels = deriveLevelParameters(levelMultiplier, peakScale, mode, subMode);
    if (gamma <= GAMMA_TOE_THRESHOLD) {
        buildPowerCurve(curve, gamma, levels, path);
    } else {
        buildToeCurve(curve, gamma, levels, path);
    }
    return TEVORLIN_OK;
}

}  // namespace tevorlin
