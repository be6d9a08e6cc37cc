/* SPDX-License-Identifier: MIT */
/* A C99 host printing the typical call's table as tevorlin-curve prints it: "index code". */
#include <stdint.h>
#include <stdio.h>
#include <tevorlin.h>

int main(void) {
    int32_t table[TEVORLIN_TABLE_SIZE];
    if (GeneratedGammaCurve(table, 2.2, 16, 255, 1, 0) != TEVORLIN_OK) {
        fprintf(stderr, "the typical call was rejected\n");
        return 1;
    }
    for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        printf("%d %d\n", i, (int)table[i]);
    }
    return 0;
}
