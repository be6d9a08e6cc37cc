/* SPDX-License-Identifier: MIT */
/* The reference sweep's settings. */
#include "reference_sweep.h"

/* The settings of support/reference_sweep.json (reference_sweep_settings.h). */
static const int32_t MODES[][2] = REFERENCE_SWEEP_MODES;
static const int32_t MULTIPLIERS[] = REFERENCE_SWEEP_MULTIPLIERS;
static const int32_t PEAK_SCALES[] = REFERENCE_SWEEP_PEAK_SCALES;
static const double MORE_GAMMAS[] = REFERENCE_SWEEP_MORE_GAMMAS;

enum {
    MULTIPLIER_COUNT = sizeof MULTIPLIERS / sizeof MULTIPLIERS[0],
    PEAK_SCALE_COUNT = sizeof PEAK_SCALES / sizeof PEAK_SCALES[0]
};

/* Gamma g of the sweep: g / 100 up to the hundredths' end, then the further gammas. */
double referenceSweepGamma(int g) {
    return g <= REFERENCE_SWEEP_HUNDREDTHS ? g / 100.0
                                           : MORE_GAMMAS[g - REFERENCE_SWEEP_HUNDREDTHS - 1];
}

SweepRange referenceSweepRange(int index) {
    SweepRange range;
    const int m = index / (MULTIPLIER_COUNT * PEAK_SCALE_COUNT);
    range.mode = MODES[m][0];
    range.subMode = MODES[m][1];
    range.levelMultiplier = MULTIPLIERS[index / PEAK_SCALE_COUNT % MULTIPLIER_COUNT];
    range.peakScale = PEAK_SCALES[index % PEAK_SCALE_COUNT];
    return range;
}
