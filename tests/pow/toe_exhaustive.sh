#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The correctly rounded pow on the toe segment's whole domain, every float exponent from 1.9f
# to 5 with every input 1 to 255 (about 2.9 * 10^9 pairs), each against MPFR, on all cores:
# about six minutes on a 15-core machine. Checks its summary against the one committed beside
# it (toe_exhaustive_result.txt) and the pairs nearest a float midpoint against
# toe_hard_cases.txt; --update writes both instead.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-test-tools.sh
cmake --preset default >/dev/null
cmake --build --preset default --target toe_pow_exhaustive

here=tests/pow
out=build/default/tests/pow
build/default/tests/pow/toe_pow_exhaustive --hard-cases "$out/toe_hard_cases.txt" \
    > "$out/toe_exhaustive_result.txt"
cat "$out/toe_exhaustive_result.txt"
if [ "${1:-}" = --update ]; then
    cp "$out/toe_exhaustive_result.txt" "$out/toe_hard_cases.txt" "$here/"
    echo "updated $here/toe_exhaustive_result.txt and $here/toe_hard_cases.txt"
    exit 0
fi
diff -u "$here/toe_exhaustive_result.txt" "$out/toe_exhaustive_result.txt"
diff -u "$here/toe_hard_cases.txt" "$out/toe_hard_cases.txt"
echo "the toe's whole domain matches MPFR and the committed result"
