#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes tie_stream_digests.txt from the stream's reference: the plain computation with
# MPFR's pow (about a minute on 15 cores). Tests then check that the library reproduces it
# natively, in both DLLs at both x87 precisions, and in the WebAssembly module.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/install-test-tools.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tie_stream_reference
build/default/tests/pow/tie_stream_reference > tests/pow/tie_stream_digests.txt
cat tests/pow/tie_stream_digests.txt
