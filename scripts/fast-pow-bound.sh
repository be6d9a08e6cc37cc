#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fast power's error bound over every single-precision exponent the toe loop can see
# (1.8 to 5) and all its 255 bases, against long double powl: some minutes. The tests run a
# sample of it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target fast_pow_bound_test
TEVORLIN_EXHAUSTIVE=1 build/default/tests/fast_path/fast_pow_bound_test
