/* SPDX-License-Identifier: MIT */
/*
 * The reference sweep: 72,576 tables over every mode, four multipliers, four peak scales and
 * 504 gammas (support/reference_sweep.json, which the JavaScript and Python tests read too),
 * summed up as one FNV-1a digest per output range. tests/golden/sweep_digests.txt records the
 * digests; every build must reproduce them.
 */
#ifndef TEVORLIN_REFERENCE_SWEEP_H
#define TEVORLIN_REFERENCE_SWEEP_H

#include <stddef.h>
#include <stdint.h>

#include "tevorlin.h"

#ifdef __cplusplus
extern "C" {
#endif

/* REFERENCE_SWEEP_RANGES (mode pairs x multipliers x peak scales) and REFERENCE_SWEEP_GAMMAS
 * (0 to 5 by 0.01, then 1.9, its next double and 5), from support/reference_sweep.json. */
#include "reference_sweep_settings.h"

#define REFERENCE_SWEEP_LINE_SIZE 96

typedef struct {
    int32_t mode;
    int32_t subMode;
    int32_t levelMultiplier;
    int32_t peakScale;
} SweepRange;

/* Gamma g of the sweep, 0 to REFERENCE_SWEEP_GAMMAS - 1. */
double referenceSweepGamma(int g);

/* The settings of range index, 0 to REFERENCE_SWEEP_RANGES - 1. */
SweepRange referenceSweepRange(int index);

/* The digest line of one range, "mode 3/2 multiplier 16 peakScale 255: 0123456789abcdef";
 * returns 0, or -1 when the library rejected one of the sweep's gammas. */
int referenceSweepLine(int index, char line[REFERENCE_SWEEP_LINE_SIZE]);

/* GeneratedGammaCurve's signature: a host that wraps each call passes its wrapper. */
typedef int32_t(TEVORLIN_CALL* GammaCurveFunction)(int32_t* curve, double gamma,
                                                   int32_t levelMultiplier, int32_t peakScale,
                                                   int32_t mode, int32_t subMode);

/* referenceSweepLine with every table made by generate. */
int referenceSweepLineBy(int index, GammaCurveFunction generate,
                         char line[REFERENCE_SWEEP_LINE_SIZE]);

#ifdef __cplusplus
}
#endif

#endif /* TEVORLIN_REFERENCE_SWEEP_H */
