/* SPDX-License-Identifier: MIT */
/*
 * A host built with the MSVC toolchain's conventions (clang for *-pc-windows-msvc, lld-link)
 * and linked against tevorlin.lib alone: no C runtime, its own entry point, and ExitProcess
 * from a kernel32 import library made from a one-line .def. The exit status says which
 * check failed: 0 when all pass.
 */
#include "tevorlin.h"

__declspec(dllimport) void __stdcall ExitProcess(unsigned int exitCode);

int _fltused = 0; /* the MSVC toolchain expects this symbol wherever doubles are used */

static unsigned int checkTables(void) {
    int32_t table[TEVORLIN_TABLE_SIZE];
    int i;
    if (GeneratedGammaCurve(table, 2.2, 16, 255, 1, 0) != TEVORLIN_OK)
        return 1;
    if (table[12] != 12 || table[13] != 14 || table[255] != 4060)
        return 2;
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i)
        table[i] = -7;
    if (GeneratedGammaCurve(table, 6.0, 16, 255, 1, 0) != TEVORLIN_REJECTED)
        return 3;
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i)
        if (table[i] != -7)
            return 4;
    return 0;
}

void __cdecl hostEntry(void) { ExitProcess(checkTables()); }
