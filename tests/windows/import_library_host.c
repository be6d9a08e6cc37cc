/* SPDX-License-Identifier: MIT */
/* A Windows host linked through the import library and the public header (dllimport). */
#include <stdint.h>
#include <stdio.h>

#include "tevorlin.h"

int main(void) {
    int32_t table[TEVORLIN_TABLE_SIZE];
    int32_t(__cdecl* const imported)(int32_t*, double, int32_t, int32_t, int32_t, int32_t) =
        GeneratedGammaCurve;
    if (imported(table, 1.0, 16, 255, 1, 0) != TEVORLIN_OK || table[9] != 145 ||
        table[255] != 4095) {
        fprintf(stderr, "FAILED: linear table through the import library\n");
        return 1;
    }
    if (GeneratedGammaCurve(NULL, 2.2, 16, 255, 1, 0) != TEVORLIN_REJECTED) {
        fprintf(stderr, "FAILED: null table accepted\n");
        return 1;
    }
    printf("import library host: all checks passed\n");
    return 0;
}
