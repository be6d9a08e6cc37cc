// SPDX-License-Identifier: MIT
// The fast path's side of the curve builders: its domain, the entries the kernels leave, and
// the kernels of the width the path asks for. (The knee's side is fast_knee_solver.cpp.)
#include "exact_arithmetic.h"  // first: before any code it covers

#include "fast/fast_path.h"

#include <cstdint>

#include "fast/kernels.h"
#include "plain/curve_rules.h"
#include "tevorlin_internal.h"

namespace tevorlin {

bool fastPowerCurve(int32_t* curve, double gamma, double peakValue, PowPath path) {
    // The analysed domain: exponents 0 to 1.9 (the entry point sends no others).
    if (path == PowPath::Plain || !(gamma >= 0.0 && gamma <= GAMMA_TOE_THRESHOLD)) {
        return false;
    }
    kernelsFor(path).powerCurve(curve, gamma, peakValue);
    // Base 0, which has no logarithm: pow(+0, y) is +0 for y > 0 and 1 for y = 0 in every C
    // library that follows IEEE 754 (C's Annex F), so no call is needed.
    curve[0] = powerCurveEntry(0, gamma == 0.0 ? 1.0 : 0.0, peakValue);
    return true;
}

bool fastToeCurve(int32_t* curve, int32_t toeLength, double exponent32, const Segment& segment,
                  PowPath path) {
    // The analysed domain: single-precision exponents 1.8 to 5.
    if (path == PowPath::Plain || !(exponent32 >= 1.8 && exponent32 <= GAMMA_MAX)) {
        return false;
    }
    const Kernels& kernels = kernelsFor(path);
    kernels.toeSegment(curve, toeLength == 0 ? 1 : toeLength, exponent32, segment);
    if (toeLength == 0) {  // base 0: no logarithm
        curve[0] = roundHalfUp(segment.at(segmentPower(0, exponent32)));
    }
    for (int32_t j = 0; j < toeLength; ++j) {
        curve[j] = j;  // what rounding the toe's whole values gives
    }
    return true;
}

}  // namespace tevorlin
