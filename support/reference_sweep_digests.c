/* SPDX-License-Identifier: MIT */
/* The digests of the reference sweep's tables, made by the library in use. */
#include "reference_sweep.h"
#include "tevorlin.h"

int referenceSweepLine(int index, char line[REFERENCE_SWEEP_LINE_SIZE]) {
    return referenceSweepLineBy(index, GeneratedGammaCurve, line);
}
