/* SPDX-License-Identifier: MIT */
/* The public header compiled as C99, calling the library across its C boundary. */
#include <stdint.h>
#include <stdio.h>

#include "tevorlin.h"

/* The version macros work in the preprocessor, as hosts use them. */
#if !defined(TEVORLIN_VERSION_STRING) || TEVORLIN_VERSION < 1 || TEVORLIN_VERSION_MAJOR < 0
#  error "version macros missing from tevorlin.h"
#endif

/* Calls the library from C, counting failed checks instead of stopping at the first, and turns the
   count into the exit status. */
static int failures = 0;

static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    int32_t table[TEVORLIN_TABLE_SIZE];
    /* Initialising a pointer of this exact type makes the compiler compare the header's
       declaration with the signature a host would write. */
    int32_t(TEVORLIN_CALL * entry)(int32_t*, double, int32_t, int32_t, int32_t, int32_t) =
        GeneratedGammaCurve;
    int i;

    check(entry(table, 2.2, 16, 255, 1, 0) == TEVORLIN_OK, "typical call succeeds");
    check(table[12] == 12 && table[13] == 14 && table[255] == 4060, "typical table");

    /* Overwrites the codes of the call above, so that a write by the rejected call shows as an
       entry other than 7. */
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        table[i] = 7;
    }
    check(GeneratedGammaCurve(table, 5.5, 16, 255, 1, 0) == TEVORLIN_REJECTED,
          "gamma 5.5 rejected");
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        check(table[i] == 7, "rejected call leaves the table untouched");
    }
    check(GeneratedGammaCurve(NULL, 1.0, 16, 255, 1, 0) == TEVORLIN_REJECTED,
          "null table rejected");

    if (failures == 0) {
        printf("C API: all checks passed\n");
    }
    return failures == 0 ? 0 : 1;
}
