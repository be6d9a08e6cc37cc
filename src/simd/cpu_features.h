// SPDX-License-Identifier: MIT
// Whether the processor and the system let the library use a vector width, as the system
// already knows it: glibc's record on Linux (2.33 and up; no on older glibc),
// IsProcessorFeaturePresent on Windows. Nothing is run at load and nothing is kept; elsewhere
// the answer is no.
#ifndef TEVORLIN_CPU_FEATURES_H
#define TEVORLIN_CPU_FEATURES_H

namespace tevorlin::cpu {

bool hasAvx2();
bool hasFma();  // with AVX2: the fused multiply-adds of AVX2's width
bool hasAvx512f();

}  // namespace tevorlin::cpu

#endif  // TEVORLIN_CPU_FEATURES_H
