/* SPDX-License-Identifier: MIT */
/* A C99 host built with nothing but `pkg-config --cflags --libs tevorlin`. */
#include <stdint.h>
#include <stdio.h>
#include <tevorlin.h>

int main(void) {
    int32_t table[TEVORLIN_TABLE_SIZE];
    if (GeneratedGammaCurve(table, 1.0, 16, 255, 1, 0) != TEVORLIN_OK || table[255] != 4095) {
        fprintf(stderr, "unexpected table\n");
        return 1;
    }
    printf("pkg-config consumer: Tevorlin %s works\n", TEVORLIN_VERSION_STRING);
    return 0;
}
