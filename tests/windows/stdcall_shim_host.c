/* SPDX-License-Identifier: MIT */
/*
 * The stdcall door for VB6 and 32-bit VBA (examples/vba/tevorlin_stdcall.c) as such a host
 * calls it: LoadLibrary, GetProcAddress by its undecorated name, and a stdcall call. Checks,
 * on 32-bit x86, that the door takes its 28 bytes of arguments off the stack, as a stdcall
 * caller needs, and that its tables are the library's own.
 */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "stack_delta.h"
#include "tevorlin.h"

typedef int32_t(__stdcall* StdcallFunction)(int32_t*, double, int32_t, int32_t, int32_t, int32_t);

int main(void) {
    HMODULE door = LoadLibraryA("tevorlin_stdcall.dll");
    int32_t table[TEVORLIN_TABLE_SIZE];
    int32_t expected[TEVORLIN_TABLE_SIZE];
    int32_t status = 99;
    StdcallFunction generate;
    int failures = 0;
    if (door == NULL) {
        fprintf(stderr, "FAILED: LoadLibrary(tevorlin_stdcall.dll): error %lu\n", GetLastError());
        return 1;
    }
    generate = (StdcallFunction)(void (*)(void))GetProcAddress(door, "GeneratedGammaCurveStdcall");
    if (generate == NULL) {
        fprintf(stderr, "FAILED: no undecorated GeneratedGammaCurveStdcall export\n");
        return 1;
    }
#if defined(__i386__)
    {
        uint32_t arguments[7];
        typicalCallWords(table, arguments);
        if (stackDeltaOfCall((void (*)(void))generate, arguments, &status) != 28) {
            fprintf(stderr, "FAILED: the door leaves its arguments on the stack (not stdcall)\n");
            ++failures;
        }
    }
#else
    status = generate(table, 2.2, 16, 255, 1, 0);
#endif
    GeneratedGammaCurve(expected, 2.2, 16, 255, 1, 0);
    if (status != TEVORLIN_OK || memcmp(table, expected, sizeof table) != 0) {
        fprintf(stderr, "FAILED: the door's typical table is not the library's\n");
        ++failures;
    }
    memcpy(table, expected, sizeof table);
    if (generate(table, 6.0, 16, 255, 1, 0) != TEVORLIN_REJECTED ||
        memcmp(table, expected, sizeof table) != 0) {
        fprintf(stderr, "FAILED: a rejected gamma through the door\n");
        ++failures;
    }
    if (failures == 0)
        printf(
            "the stdcall door gives the library's tables and leaves the stack as stdcall does\n");
    return failures == 0 ? 0 : 1;
}
