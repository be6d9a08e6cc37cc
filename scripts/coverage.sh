#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Line and branch coverage of the library (src/) by the whole test suite, with gcovr:
# a summary on the terminal and a browsable report in build/coverage/html/index.html.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v gcovr >/dev/null || { echo "gcovr is needed: apt-get install gcovr" >&2; exit 1; }

cmake --preset coverage
cmake --build --preset coverage
find build/coverage -name '*.gcda' -delete
ctest --preset coverage
mkdir -p build/coverage/html
gcovr --root . --filter 'src/' --object-directory build/coverage \
    --html-details build/coverage/html/index.html --print-summary --txt -
