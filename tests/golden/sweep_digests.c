/* SPDX-License-Identifier: MIT */
/*
 * Prints one FNV-1a digest per output range over the reference sweep; the committed
 * sweep_digests.txt beside this file is its output, so every platform's tables can be
 * checked byte for byte against the same record.
 *
 *   sweep_digests > sweep_digests.txt
 */
#include <stdio.h>

#include "reference_sweep.h"

int main(void) {
    int index;
    for (index = 0; index < REFERENCE_SWEEP_RANGES; ++index) {
        char line[REFERENCE_SWEEP_LINE_SIZE];
        if (referenceSweepLine(index, line) != 0) {
            fprintf(stderr, "a gamma of the sweep was rejected\n");
            return 1;
        }
        printf("%s\n", line);
    }
    return 0;
}
