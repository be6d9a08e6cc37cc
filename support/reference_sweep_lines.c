/* SPDX-License-Identifier: MIT */
/* The digests of the reference sweep's tables, made by a given function: a host that loads
 * the library itself links this alone, with no import of tevorlin.dll. */
#include <stdio.h>

#include "reference_sweep.h"
#include "table_digest.h"

int referenceSweepLineBy(int index, GammaCurveFunction generate,
                         char line[REFERENCE_SWEEP_LINE_SIZE]) {
    const SweepRange range = referenceSweepRange(index);
    uint64_t digest = TABLE_DIGEST_START;
    int g;
    for (g = 0; g < REFERENCE_SWEEP_GAMMAS; ++g) {
        int32_t table[TEVORLIN_TABLE_SIZE];
        if (generate(table, referenceSweepGamma(g), range.levelMultiplier, range.peakScale,
                     range.mode, range.subMode) != TEVORLIN_OK) {
            return -1;
        }
        digest = digestTable(digest, table);
    }
    snprintf(line, REFERENCE_SWEEP_LINE_SIZE, "mode %d/%d multiplier %d peakScale %d: %08lx%08lx",
             (int)range.mode, (int)range.subMode, (int)range.levelMultiplier, (int)range.peakScale,
             (unsigned long)(digest >> 32), (unsigned long)(digest & 0xFFFFFFFFU));
    return 0;
}
