/* SPDX-License-Identifier: MIT */
/* The reference sweep of tables and its digests. */
#include "reference_sweep.h"

#include <math.h>
#include <stdio.h>

#include "tevorlin.h"

/* Pairs of mode and sub-mode; only mode 3 is swept over several sub-modes. */
static const int32_t MODES[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                   {3, 2}, {3, 3}, {3, 4}, {7, 0}};
static const int32_t MULTIPLIERS[] = {1, 2, 16, 256};
static const int32_t PEAK_SCALES[] = {0, 1, 128, 255};

/* These must equal the lengths of the two arrays above, because referenceSweepRange divides by
   them to decode an index. */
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

/* FNV-1a, 64-bit, over each entry's four bytes in little-endian order. */
static uint64_t digestTable(uint64_t digest, const int32_t* table) {
    int i, byte;
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        /* As unsigned, a negative entry has defined shifts: -1 feeds in four 0xFF bytes. */
        const uint32_t entry = (uint32_t)table[i];
        for (byte = 0; byte < 4; ++byte) {
            digest ^= (entry >> (8 * byte)) & 0xFFU;
            digest *= 0x100000001B3U;
        }
    }
    return digest;
}

SweepRange referenceSweepRange(int index) {
    SweepRange range;
    /* The peak scale varies fastest, then the multiplier, then the mode pair, so index must lie in
       0 to 143. Index 70 gives m = 4 (mode 3, sub-mode 1), multiplier 17 % 4 = 1 (2) and peak
       scale 70 % 4 = 2 (128). */
    const int m = index / (MULTIPLIER_COUNT * PEAK_SCALE_COUNT);
    range.mode = MODES[m][0];
    range.subMode = MODES[m][1];
    range.levelMultiplier = MULTIPLIERS[index / PEAK_SCALE_COUNT % MULTIPLIER_COUNT];
    range.peakScale = PEAK_SCALES[index % PEAK_SCALE_COUNT];
    return range;
}

int referenceSweepLine(int index, char line[REFERENCE_SWEEP_LINE_SIZE]) {
    const SweepRange range = referenceSweepRange(index);
    /* One digest runs on through all gammas of the range, so it depends on their order as well as
       on every table entry. */
    uint64_t digest = 0xCBF29CE484222325U;
    int g;
    for (g = 0; g < REFERENCE_SWEEP_GAMMAS; ++g) {
        int32_t table[TEVORLIN_TABLE_SIZE];
        if (GeneratedGammaCurve(table, referenceSweepGamma(g), range.levelMultiplier,
                                range.peakScale, range.mode, range.subMode) != TEVORLIN_OK) {
            /* The line is left unwritten here, so callers must test the result before reading it. */
            return -1;
        }
        digest = digestTable(digest, table);
    }
    /* The digest is printed in two halves because unsigned long is only guaranteed 32 bits. */
    snprintf(line, REFERENCE_SWEEP_LINE_SIZE, "mode %d/%d multiplier %d peakScale %d: %08lx%08lx",
             (int)range.mode, (int)range.subMode, (int)range.levelMultiplier, (int)range.peakScale,
             (unsigned long)(digest >> 32), (unsigned long)(digest & 0xFFFFFFFFU));
    return 0;
}
