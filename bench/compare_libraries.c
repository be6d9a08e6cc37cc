/* SPDX-License-Identifier: MIT */
/*
 * Two builds of the shared library side by side in one process (each in its own link
 * namespace), called in turns over 41 rounds per setting, so that the machine's drift falls
 * on both alike: each setting's fastest and median call, and the second build's difference.
 *
 *   compare_libraries BEFORE.so AFTER.so
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef int32_t (*GammaCurve)(int32_t*, double, int32_t, int32_t, int32_t, int32_t);

enum { ROUNDS = 41, CALLS = 4000 };

static double nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

static int byValue(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

static GammaCurve load(const char* path) {
    void* library = dlmopen(LM_ID_NEWLM, path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        exit(1);
    }
    GammaCurve function;
    *(void**)&function = dlsym(library, "GeneratedGammaCurve");
    if (function == NULL) {
        fprintf(stderr, "%s: no GeneratedGammaCurve\n", path);
        exit(1);
    }
    return function;
}

/* The mean time of one call in a round of CALLS. */
static double timedRound(GammaCurve f, int32_t* table, double gamma, int wide) {
    const double start = nowNs();
    for (int i = 0; i < CALLS; ++i) {
        f(table, gamma, wide ? 256 : 16, 255, wide ? 3 : 1, wide ? 3 : 0);
    }
    return (nowNs() - start) / CALLS;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: compare_libraries BEFORE.so AFTER.so\n");
        return 2;
    }
    const GammaCurve before = load(argv[1]);
    const GammaCurve after = load(argv[2]);
    static const double gammas[] = {0.45, 1.0, 1.9, 2.2, 2.7, 3.0, 4.1, 5.0};
    int32_t table[256];
    for (size_t g = 0; g < sizeof gammas / sizeof gammas[0]; ++g) {
        for (int wide = 0; wide < 2; ++wide) {
            double a[ROUNDS];
            double b[ROUNDS];
            for (int k = 0; k < ROUNDS; ++k) {
                a[k] = timedRound(before, table, gammas[g], wide);
                b[k] = timedRound(after, table, gammas[g], wide);
            }
            qsort(a, ROUNDS, sizeof a[0], byValue);
            qsort(b, ROUNDS, sizeof b[0], byValue);
            printf(
                "gamma %.2f range %-6s  before %4.0f ns (median %4.0f)  after %4.0f ns (median "
                "%4.0f)"
                "  %+5.1f%%\n",
                gammas[g], wide ? "131071" : "4095", a[0], a[ROUNDS / 2], b[0], b[ROUNDS / 2],
                (b[ROUNDS / 2] / a[ROUNDS / 2] - 1.0) * 100.0);
        }
    }
    return 0;
}
