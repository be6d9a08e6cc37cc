// SPDX-License-Identifier: MIT
// The library's one export: the whole call, in the floating-point state its tables are
// defined in, whatever state the caller left.
#include "exact_arithmetic.h"  // first: before any code it covers

#include <cstdint>

#include "entry/floating_point_guard.h"
#include "tevorlin.h"
#include "tevorlin_internal.h"

// generateGammaCurve lives in another file (curve_choice.cpp), so that none of its
// floating-point operations can be moved to before the guard sets the state. A refused call
// is answered first, from the bits alone, and leaves the caller's state as it is.
extern "C" TEVORLIN_API int32_t TEVORLIN_CALL GeneratedGammaCurve(int32_t* curve, double gamma,
                                                                  int32_t levelMultiplier,
                                                                  int32_t peakScale, int32_t mode,
                                                                  int32_t subMode) {
    if (curve == nullptr || !tevorlin::gammaAccepted(gamma)) {
        return TEVORLIN_REJECTED;
    }
    const tevorlin::CallerFloatingPoint caller = tevorlin::enterTableArithmetic();
    const int32_t status = tevorlin::generateGammaCurve(curve, gamma, levelMultiplier, peakScale,
                                                        mode, subMode, tevorlin::DEFAULT_POW_PATH);
    tevorlin::leaveTableArithmetic(caller);
    return status;
}
