/* SPDX-License-Identifier: MIT */
/*
 * Tevorlin: gamma lookup tables for 8-bit input codes.
 *
 * One function, usable from C99 and C++. It keeps no state, allocates nothing,
 * starts no threads and is re-entrant: any number of threads may call it at
 * once on distinct tables. It computes in the floating-point state its tables
 * are defined in, whatever state the caller left, and gives the caller's state
 * (control words and exception flags) back exactly.
 */
#ifndef TEVORLIN_H
#define TEVORLIN_H

#include <stdint.h>

#include "tevorlin_version.h"

/* TEVORLIN_BUILD is defined only while the library itself is compiled;
 * users of a static build define TEVORLIN_STATIC. */
#if defined(_WIN32)
#  if defined(TEVORLIN_STATIC)
#    define TEVORLIN_API
#  elif defined(TEVORLIN_BUILD)
#    define TEVORLIN_API __declspec(dllexport)
#  else
#    define TEVORLIN_API __declspec(dllimport)
#  endif
#  define TEVORLIN_CALL __cdecl
#else
#  if defined(__GNUC__)
#    define TEVORLIN_API __attribute__((visibility("default")))
#  else
#    define TEVORLIN_API
#  endif
#  define TEVORLIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Number of entries the caller's table must hold. */
#define TEVORLIN_TABLE_SIZE 256

/* GeneratedGammaCurve's statuses. */
#define TEVORLIN_OK 0
#define TEVORLIN_REJECTED (-1)

/*
 * Fills curve[0..255] with the output code for each 8-bit input code.
 *
 *   curve           the caller's table of 256 entries; written, never read
 *   gamma           exponent, accepted from 0.0 to 5.0 inclusive. Up to 1.9 the
 *                   table is a power curve held above the floors i and 2i - 36;
 *                   above 1.9 it starts with a toe where each code maps to itself
 *   levelMultiplier multiplies the base level count
 *   peakScale       height of the curve's top in steps of 1/255 (255 = full range)
 *   mode, subMode   base level count: mode 0 and 2 give 128, mode 1 gives 256,
 *                   mode 3 gives 64, 128, 256, 512 for subMode 0 to 3; anything
 *                   else gives 0. subMode is read only in mode 3
 *
 * The full-range output code is levelMultiplier * baseLevels - 1 (modulo 2^32).
 *
 * Returns TEVORLIN_OK (0) when all 256 entries were written, or
 * TEVORLIN_REJECTED (-1), with the table left exactly as it was, when curve is
 * null or gamma is outside 0 to 5 or NaN. No other argument is checked.
 */
TEVORLIN_API int32_t TEVORLIN_CALL GeneratedGammaCurve(int32_t* curve, double gamma,
                                                       int32_t levelMultiplier, int32_t peakScale,
                                                       int32_t mode, int32_t subMode);

#ifdef __cplusplus
}
#endif

#endif /* TEVORLIN_H */
