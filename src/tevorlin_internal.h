// SPDX-License-Identifier: MIT
// Internals shared by the export, the plain builders and the fast path.
// Nothing here is exported; the tests link these functions directly.
#ifndef TEVORLIN_INTERNAL_H
#define TEVORLIN_INTERNAL_H

#include "exact_arithmetic.h"  // for whoever computes with what is declared here

#include <bit>
#include <cstdint>

#include "plain/rounding.h"  // truncateToCode and roundHalfUp

namespace tevorlin {

inline constexpr double GAMMA_MIN = 0.0;
inline constexpr double GAMMA_MAX = 5.0;
inline constexpr double GAMMA_TOE_THRESHOLD = 1.9;  // at or below: power curve; above: toe curve
inline constexpr int TABLE_SIZE = 256;

// Whether a call's gamma lies in [GAMMA_MIN, GAMMA_MAX] (NaN does not), read from its bits:
// the same answer in any floating-point state (a caller's denormals-are-zero would make a
// subnormal gamma compare as 0), so that the export can refuse one before it sets the state.
// Positive doubles order as their bits; -0 is the one negative double that is not below 0.
inline bool gammaAccepted(double gamma) {
    static_assert(GAMMA_MIN == 0.0 && GAMMA_MAX > 0.0);
    const uint64_t bits = std::bit_cast<uint64_t>(gamma);
    return bits <= std::bit_cast<uint64_t>(GAMMA_MAX) || bits == 0x8000'0000'0000'0000ULL;
}

// The output range of one call, derived once from its arguments.
struct LevelParameters {
    int32_t baseLevels;   // 64, 128, 256 or 512; 0 for an unrecognised mode
    int32_t maxCode;      // levelMultiplier * baseLevels - 1, modulo 2^32
    double peakFraction;  // peakScale / 255
    double peakValue;     // peakFraction * maxCode: the height of the curve's top
};

// Derives the output range from the call's arguments.
LevelParameters deriveLevelParameters(int32_t levelMultiplier, int32_t peakScale, int32_t mode,
                                      int32_t subMode);

// How the builders evaluate pow: tablePow for every value (the plain computation), or the
// fast path, which makes exactly the plain computation's decisions (fast/fast_pow.h): at the
// widest vector width the processor and the system allow (Fast), or at a width forced for
// tests (fast/dispatch.cpp).
enum class PowPath {
    Plain,
    Fast,
    FastAvx512,
    FastAvx2Fma,
    FastAvx2,
    FastSse2,
    FastNeon,
    FastScalar
};

#ifndef TEVORLIN_FAST_PATH
#  define TEVORLIN_FAST_PATH 1
#endif
// Whether this build has the fast path; without it, PowPath::Fast runs the plain computation.
inline constexpr bool FAST_PATH_BUILT = TEVORLIN_FAST_PATH != 0;
inline constexpr PowPath DEFAULT_POW_PATH = FAST_PATH_BUILT ? PowPath::Fast : PowPath::Plain;

// Fills all 256 entries with max(pow(i/255, gamma) * peakValue + 0.5 truncated, i, 2i - 36).
void buildPowerCurve(int32_t* curve, double gamma, const LevelParameters& levels,
                     PowPath path = PowPath::Plain);

// Bisects [lo, hi] for the input position where the toe hands over to the power segment. On
// [0, 256], the toe curve's own bracket, the fast path may find the bisection's answer
// without it (fast/fast_knee_solver.cpp); any other bracket is bisected as it stands.
double solveKnee(double peakValue, double gamma, double lo, double hi,
                 PowPath path = PowPath::Plain);

// What a toe curve is built from: the knee, where the toe of slope 1 hands over to the power
// segment; the toe's length (the knee truncated); the segment's slope term P =
// pow(knee / 256, gamma - 1); and its offset, 256 / (P gamma maxCode peakFraction) - 1 (0 for a
// curve of zero height, whose segment takes its limit instead).
struct ToeFigures {
    double knee;
    int32_t toeLength;
    double slope;
    double powerOffset;
    bool zeroHeight;
};

ToeFigures toeFigures(double gamma, const LevelParameters& levels, PowPath path = PowPath::Plain);

// Fills all 256 entries: identity below the knee, then an offset power segment of slope 1.
void buildToeCurve(int32_t* curve, double gamma, const LevelParameters& levels,
                   PowPath path = PowPath::Plain);

// The whole call behind GeneratedGammaCurve, by the given path.
int32_t generateGammaCurve(int32_t* curve, double gamma, int32_t levelMultiplier, int32_t peakScale,
                           int32_t mode, int32_t subMode, PowPath path);

}  // namespace tevorlin

#endif  // TEVORLIN_INTERNAL_H
