/*
 * Prints one FNV-1a digest per output range over a broad sweep of gammas; the committed
 * sweep_digests.txt beside this file is its output, so every platform's tables can be
 * checked byte for byte against the same record.
 *
 *   sweep_digests > sweep_digests.txt
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include "tevorlin.h"

/* FNV-1a, 64-bit, over each entry's four bytes in little-endian order. */
static uint64_t digestTable(uint64_t digest, const int32_t* table) {
    int i, byte;
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        const uint32_t entry = (uint32_t)table[i];
        for (byte = 0; byte < 4; ++byte) {
            digest ^= (entry >> (8 * byte)) & 0xFFU;
            digest *= 0x100000001B3U;
        }
    }
    return digest;
}

int main(void) {
    static const int32_t modes[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                       {3, 2}, {3, 3}, {3, 4}, {7, 0}};
    static const int32_t multipliers[] = {1, 2, 16, 256};
    static const int32_t peakScales[] = {0, 1, 128, 255};
    double gammas[504];
    int gammaCount = 0;
    size_t m, l, p;
    int g;

    for (g = 0; g <= 500; ++g) {
        gammas[gammaCount++] = g / 100.0;
    }
    gammas[gammaCount++] = 1.9;
    gammas[gammaCount++] = nextafter(1.9, 5.0);
    gammas[gammaCount++] = 5.0;

    for (m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
        for (l = 0; l < sizeof multipliers / sizeof multipliers[0]; ++l) {
            for (p = 0; p < sizeof peakScales / sizeof peakScales[0]; ++p) {
                uint64_t digest = 0xCBF29CE484222325U;
                for (g = 0; g < gammaCount; ++g) {
                    int32_t table[TEVORLIN_TABLE_SIZE];
                    if (GeneratedGammaCurve(table, gammas[g], multipliers[l], peakScales[p],
                                            modes[m][0], modes[m][1]) != TEVORLIN_OK) {
                        fprintf(stderr, "gamma %.17g rejected\n", gammas[g]);
                        return 1;
                    }
                    digest = digestTable(digest, table);
                }
                printf("mode %d/%d multiplier %d peakScale %d: %08lx%08lx\n", (int)modes[m][0],
                       (int)modes[m][1], (int)multipliers[l], (int)peakScales[p],
                       (unsigned long)(digest >> 32), (unsigned long)(digest & 0xFFFFFFFFU));
            }
        }
    }
    return 0;
}
