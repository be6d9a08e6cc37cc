/* SPDX-License-Identifier: MIT */
/* A C host that loads the built library, linked (TEVORLIN_LINKED) or through dlopen (the path
 * its argument), and checks that loading and calling it leave MXCSR as the process began: a
 * library linked with -ffast-math carries crtfastmath.o, whose constructor turns on
 * flush-to-zero and denormals-are-zero in every program that loads it. */
#include <stdint.h>
#include <stdio.h>
#include <xmmintrin.h>

#include "tevorlin.h"

#ifndef TEVORLIN_LINKED
#  include <dlfcn.h>
#endif

/* The control bits at process start (the x86-64 psABI): every exception masked, round to
 * nearest, no flush-to-zero (bit 15), no denormals-are-zero (bit 6). */
enum { INITIAL_CONTROL = 0x1F80, CONTROL_BITS = 0xFFC0 };

typedef int32_t(TEVORLIN_CALL* GammaCurveEntry)(int32_t*, double, int32_t, int32_t, int32_t,
                                                int32_t);

static int failures = 0;

static void checkState(const char* when) {
    const unsigned int control = _mm_getcsr() & CONTROL_BITS;
    volatile double smallest = 0x1p-1074;
    volatile double subnormal = 0x1p-1070;
    if (control != INITIAL_CONTROL) {
        fprintf(stderr, "FAILED: MXCSR's control bits %s are 0x%04x, not 0x%04x\n", when, control,
                (unsigned int)INITIAL_CONTROL);
        ++failures;
    }
    if (subnormal / 2 != 0x1p-1071 || smallest * 1.0 == 0.0) {
        fprintf(stderr, "FAILED: subnormals flushed to zero %s\n", when);
        ++failures;
    }
}

int main(int argc, char** argv) {
    int32_t table[TEVORLIN_TABLE_SIZE];
    GammaCurveEntry entry = NULL;
#ifdef TEVORLIN_LINKED
    (void)argc;
    (void)argv;
    checkState("at the start of main, the library loaded");
    entry = GeneratedGammaCurve;
#else
    void* library;
    if (argc != 2) {
        fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    checkState("before loading the library");
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "FAILED: dlopen: %s\n", dlerror());
        return 1;
    }
    checkState("after dlopen");
    *(void**)&entry = dlsym(library, "GeneratedGammaCurve");
    if (entry == NULL) {
        fprintf(stderr, "FAILED: dlsym: %s\n", dlerror());
        return 1;
    }
#endif
    if (entry(table, 2.2, 16, 255, 1, 0) != TEVORLIN_OK || table[255] != 4060) {
        fprintf(stderr, "FAILED: the typical call\n");
        ++failures;
    }
    checkState("after a call");
    return failures == 0 ? 0 : 1;
}
