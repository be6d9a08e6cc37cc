// SPDX-License-Identifier: MIT
// The vector vocabulary in AVX2 registers with FMA: vec_avx2.h's, but a multiply-add that
// rounds once, which only the fast pow's series uses, inside its proven bound
// (proofs/evaluation.py proves the fused series too); no decision uses one.
//
// Included once, in fast/kernels_avx2_fma.cpp's namespace and region, after vec_avx2.h; so it
// has no include guard.

struct VecAvx2Fma : VecAvx2 {
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return _mm256_fmadd_pd(a, b, c); }
};
