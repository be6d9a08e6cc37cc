// SPDX-License-Identifier: MIT
// The fast path's vector widths that this machine can run, for tests that prove each one.
// Asked of the processor directly, so that under Wine, which reports no AVX-512 to the
// library, the tests still force and prove that width.
#ifndef TEVORLIN_FAST_PATH_WIDTHS_H
#define TEVORLIN_FAST_PATH_WIDTHS_H

#include <vector>

#include "tevorlin_internal.h"

namespace tevorlin::test {

// Every forced width this processor runs, widest first; the scalar one always.
inline std::vector<PowPath> runnableFastWidths() {
    std::vector<PowPath> widths;
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx512f")) {
        widths.push_back(PowPath::FastAvx512);
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        widths.push_back(PowPath::FastAvx2Fma);
    }
    if (__builtin_cpu_supports("avx2")) {
        widths.push_back(PowPath::FastAvx2);
    }
    widths.push_back(PowPath::FastSse2);
#endif
#if defined(__aarch64__)
    widths.push_back(PowPath::FastNeon);
#endif
    widths.push_back(PowPath::FastScalar);
    return widths;
}

inline const char* widthName(PowPath path) {
    switch (path) {
    case PowPath::Plain:
        return "plain";
    case PowPath::Fast:
        return "fast (widest)";
    case PowPath::FastAvx512:
        return "AVX-512";
    case PowPath::FastAvx2Fma:
        return "AVX2 + FMA";
    case PowPath::FastAvx2:
        return "AVX2";
    case PowPath::FastSse2:
        return "SSE2";
    case PowPath::FastNeon:
        return "NEON";
    case PowPath::FastScalar:
        return "scalar";
    }
    return "?";
}

}  // namespace tevorlin::test

#endif  // TEVORLIN_FAST_PATH_WIDTHS_H
