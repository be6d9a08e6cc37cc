#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the
# tests that start threads (the label threads) under ThreadSanitizer: with clang, every report
# fatal.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j "$(nproc)"

cmake --preset tsan
cmake --build --preset tsan --target threads_tests
ctest --preset tsan -L threads -j "$(nproc)"
