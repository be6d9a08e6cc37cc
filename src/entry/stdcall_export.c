/* SPDX-License-Identifier: MIT */
/*
 * The export of tevorlin_stdcall.dll, for the 32-bit hosts that call only stdcall functions:
 * VB6 and 32-bit VBA. A stdcall caller would leave GeneratedGammaCurve's 28 bytes of arguments
 * on its stack; this one takes them off. The library is linked into the same DLL, so that a
 * host loading it by its full path from any folder needs no other file.
 */
#include <stdint.h>

#include "tevorlin.h"

__declspec(dllexport) int32_t
    __stdcall GeneratedGammaCurveStdcall(int32_t* curve, double gamma, int32_t levelMultiplier,
                                         int32_t peakScale, int32_t mode, int32_t subMode) {
    return GeneratedGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode);
}
