// SPDX-License-Identifier: MIT
// Where the plain builders hand their work to the fast path. Each call fills what its builder
// would, with exactly its decisions, and returns true; or it returns false (nullopt) and
// leaves the work to the plain computation: for PowPath::Plain, beyond the domains of the
// fast path's proofs, and in a build without it.
#ifndef TEVORLIN_FAST_PATH_H
#define TEVORLIN_FAST_PATH_H

#include <cstdint>
#include <optional>

#include "plain/curve_rules.h"
#include "tevorlin_internal.h"

namespace tevorlin {

// All 256 entries of the power curve.
bool fastPowerCurve(int32_t* curve, double gamma, double peakValue, PowPath path);

// All 256 entries of the toe curve: the toe below toeLength, then the segment's values, each
// rounded with roundHalfUp.
bool fastToeCurve(int32_t* curve, int32_t toeLength, double exponent32, const Segment& segment,
                  PowPath path);

// The knee solveKnee returns for the bracket [0, 256].
std::optional<double> fastKnee(double peakValue, double gamma, PowPath path);

// m^e within 2^-45.6 relative, for the knee's positions m (whole multiples of 2^-17 in
// (0, 256)) and its exponents e = 1 - gamma in [-4, -0.9): what its proof computes residuals from.
double fastKneePower(double m, double e);

}  // namespace tevorlin

#endif  // TEVORLIN_FAST_PATH_H
