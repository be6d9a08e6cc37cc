/* SPDX-License-Identifier: MIT */
/*
 * tevorlin_stdcall.dll as VB6 and 32-bit VBA take it: loaded by its full path (the first
 * argument) into a process whose folder and current directory hold no Tevorlin DLL, its export
 * found by its undecorated name and called as stdcall. Checks that it brings no tevorlin.dll
 * with it, that a call takes its 28 bytes of arguments off the stack, that a refused gamma
 * leaves the table as it was, and that every table of the reference sweep equals the cdecl
 * DLL's (loaded afterwards by its full path, the second argument); prints the sweep's digests
 * of the stdcall tables.
 *   stdcall_dll_host STDCALL_DLL_PATH CDECL_DLL_PATH
 */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "reference_sweep.h"
#include "stack_delta.h"

typedef int32_t(__stdcall* StdcallFunction)(int32_t*, double, int32_t, int32_t, int32_t, int32_t);

static StdcallFunction stdcallGenerate;
static GammaCurveFunction cdeclGenerate;
static long differingTables;

/* The stdcall DLL's table, compared with the cdecl DLL's for the same settings. */
static int32_t TEVORLIN_CALL bothDlls(int32_t* curve, double gamma, int32_t levelMultiplier,
                                      int32_t peakScale, int32_t mode, int32_t subMode) {
    int32_t expected[TEVORLIN_TABLE_SIZE];
    const int32_t status = stdcallGenerate(curve, gamma, levelMultiplier, peakScale, mode, subMode);
    if (cdeclGenerate(expected, gamma, levelMultiplier, peakScale, mode, subMode) != status ||
        memcmp(curve, expected, sizeof expected) != 0) {
        ++differingTables;
    }
    return status;
}

/* The library loaded by its full path, or NULL after saying why. */
static HMODULE loadByPath(const char* path) {
    HMODULE library = LoadLibraryA(path);
    if (library == NULL) {
        fprintf(stderr, "FAILED: LoadLibrary(%s): error %lu\n", path, GetLastError());
    }
    return library;
}

int main(int argc, char** argv) {
    HMODULE stdcallDll;
    HMODULE cdeclDll;
    int32_t table[TEVORLIN_TABLE_SIZE];
    int32_t untouched[TEVORLIN_TABLE_SIZE];
    int failures = 0;
    int index;
    if (argc != 3) {
        fprintf(stderr, "usage: stdcall_dll_host STDCALL_DLL_PATH CDECL_DLL_PATH\n");
        return 2;
    }
    if (GetModuleHandleA("tevorlin.dll") != NULL) {
        fprintf(stderr, "FAILED: tevorlin.dll is loaded before the stdcall DLL\n");
        return 1;
    }
    if ((stdcallDll = loadByPath(argv[1])) == NULL) {
        return 1;
    }
    if (GetModuleHandleA("tevorlin.dll") != NULL) {
        fprintf(stderr, "FAILED: the stdcall DLL loads tevorlin.dll\n");
        ++failures;
    }
    stdcallGenerate =
        (StdcallFunction)(void (*)(void))GetProcAddress(stdcallDll, "GeneratedGammaCurveStdcall");
    if (stdcallGenerate == NULL) {
        fprintf(stderr, "FAILED: no undecorated GeneratedGammaCurveStdcall export\n");
        return 1;
    }
#if defined(__i386__)
    {
        uint32_t arguments[7];
        int32_t status = 99;
        typicalCallWords(table, arguments);
        if (stackDeltaOfCall((void (*)(void))stdcallGenerate, arguments, &status) != 28 ||
            status != TEVORLIN_OK || table[255] != 4060) {
            fprintf(stderr,
                    "FAILED: the typical stdcall call leaves ESP moved or its table wrong\n");
            ++failures;
        }
    }
#endif
    for (int i = 0; i < TEVORLIN_TABLE_SIZE; ++i) { /* a pattern a refused call must keep */
        table[i] = 7 * i - 1000;
    }
    memcpy(untouched, table, sizeof table);
    if (stdcallGenerate(table, 5.0000001, 16, 255, 1, 0) != TEVORLIN_REJECTED ||
        memcmp(table, untouched, sizeof table) != 0) {
        fprintf(stderr, "FAILED: a refused gamma through the stdcall DLL\n");
        ++failures;
    }

    if ((cdeclDll = loadByPath(argv[2])) == NULL) {
        return 1;
    }
    cdeclGenerate =
        (GammaCurveFunction)(void (*)(void))GetProcAddress(cdeclDll, "GeneratedGammaCurve");
    if (cdeclGenerate == NULL) {
        fprintf(stderr, "FAILED: no GeneratedGammaCurve in %s\n", argv[2]);
        return 1;
    }
    for (index = 0; index < REFERENCE_SWEEP_RANGES; ++index) {
        char line[REFERENCE_SWEEP_LINE_SIZE];
        if (referenceSweepLineBy(index, bothDlls, line) != 0) {
            fprintf(stderr, "FAILED: a gamma of the sweep was refused\n");
            return 1;
        }
        printf("%s\n", line);
    }
    if (differingTables != 0) {
        fprintf(stderr, "FAILED: %ld tables of the sweep differ from the cdecl DLL's\n",
                differingTables);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
