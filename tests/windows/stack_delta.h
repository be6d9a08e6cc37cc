/* SPDX-License-Identifier: MIT */
/* What a call through a function pointer does to the caller's stack, on 32-bit x86. */
#ifndef TEVORLIN_STACK_DELTA_H
#define TEVORLIN_STACK_DELTA_H

#include <stdint.h>

#if defined(__i386__)
/*
 * Pushes the seven argument words of a GeneratedGammaCurve call (28 bytes), calls function,
 * stores its result in *status and returns ESP right after it returns minus ESP right before
 * the call: 0 for cdecl, where the caller removes the arguments, 28 for stdcall, where the
 * callee does.
 */
int32_t stackDeltaOfCall(void (*function)(void), const uint32_t* arguments, int32_t* status);

/* The typical call's argument words as the caller pushes them: curve, gamma (two words),
 * multiplier 16, peak scale 255, mode 1, sub-mode 0. */
void typicalCallWords(int32_t* curve, uint32_t words[7]);
#endif

#endif /* TEVORLIN_STACK_DELTA_H */
