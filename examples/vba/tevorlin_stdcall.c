/* SPDX-License-Identifier: MIT */
/*
 * A stdcall door to tevorlin.dll for 32-bit hosts that call nothing else: VB6 and 32-bit VBA.
 * tevorlin.dll exports one cdecl function, and a stdcall caller would leave its 28 bytes of
 * arguments on the stack; this DLL's one export takes them off. Build it beside tevorlin.dll
 * with MinGW (undecorated, its GCC runtime linked in):
 *
 *   i686-w64-mingw32-gcc -shared -O2 -I include -o tevorlin_stdcall.dll tevorlin_stdcall.c \
 *       -L lib -ltevorlin -Wl,--kill-at -static-libgcc
 *
 * 64-bit VBA needs no door: x64 has one calling convention, and it calls tevorlin.dll itself.
 */
#include <stdint.h>

#include "tevorlin.h"

__declspec(dllexport) int32_t
    __stdcall GeneratedGammaCurveStdcall(int32_t* curve, double gamma, int32_t levelMultiplier,
                                         int32_t peakScale, int32_t mode, int32_t subMode) {
    return GeneratedGammaCurve(curve, gamma, levelMultiplier, peakScale, mode, subMode);
}
