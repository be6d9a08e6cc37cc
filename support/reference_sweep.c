/* SPDX-License-Identifier: MIT */
/* The reference sweep's settings. */
#include "reference_sweep.h"

#include <math.h>

static const int32_t MODES[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                   {3, 2}, {3, 3}, {3, 4}, {7, 0}};
static const int32_t MULTIPLIERS[] = {1, 2, 16, 256};
static const int32_t PEAK_SCALES[] = {0, 1, 128, 255};

enum { MULTIPLIER_COUNT = 4, PEAK_SCALE_COUNT = 4 };

/* Gamma g of the sweep: g / 100 for g up to 500, then 1.9, the next double above it, 5.0. */
double referenceSweepGamma(int g) {
    if (g <= 500) {
        return g / 100.0;
    }
    if (g == 501) {
        return 1.9;
    }
    return g == 502 ? nextafter(1.9, 5.0) : 5.0;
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
