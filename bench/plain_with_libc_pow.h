// SPDX-License-Identifier: MIT
// The plain computation as it was before the library's own pow: with the C library's.
#ifndef TEVORLIN_BENCH_PLAIN_WITH_LIBC_POW_H
#define TEVORLIN_BENCH_PLAIN_WITH_LIBC_POW_H

#include <cstdint>

int32_t plainWithLibcPow(int32_t* curve, double gamma, int32_t levelMultiplier, int32_t peakScale,
                         int32_t mode, int32_t subMode);

#endif  // TEVORLIN_BENCH_PLAIN_WITH_LIBC_POW_H
