#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang, ASan + UBSan) and fuzzes both side by side:
# fuzz_generated_gamma_curve (every promise of GeneratedGammaCurve) and fuzz_fast_path (the
# fast path against the plain computation).
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer flags...]     (default 60 seconds; 0 runs until stopped)
# New inputs collect in build/fuzz/corpus; the committed seeds in fuzz/corpus are only read.
# Each target's output goes to build/fuzz/TARGET.log; its end is shown, all of it on a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=abort_on_error=1
targets=(fuzz_generated_gamma_curve fuzz_fast_path)
for target in "${targets[@]}"; do
    build/fuzz/fuzz/$target -max_total_time="$seconds" -print_final_stats=1 \
        "$@" build/fuzz/corpus fuzz/corpus > "build/fuzz/$target.log" 2>&1 &
done
status=0
for _ in "${targets[@]}"; do
    wait -n || status=1
done
for target in "${targets[@]}"; do
    echo "=== $target"
    if [ "$status" -ne 0 ]; then cat "build/fuzz/$target.log"; else tail -n 12 "build/fuzz/$target.log"; fi
done
exit "$status"
