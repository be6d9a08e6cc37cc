#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every release file from a clean tree into dist/: the zips of both Windows DLLs, the
# tarball of the Linux install tree (both through CPack), the three Debian packages
# (scripts/build-debs.sh), and SHA256SUMS over them. The names and the version come from the
# project (CMakeLists.txt). The same
# commit gives the same bytes in any folder at any time: every time stamp is the commit's.
#   scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

if [ -n "$(git status --porcelain 2>/dev/null)" ]; then
    echo "release: the work tree has changes; a release is built from a clean tree" >&2
    [ "${TEVORLIN_RELEASE_DIRTY:-0}" = 1 ] || exit 1
fi
bash scripts/install-windows-toolchain.sh
bash scripts/install-test-tools.sh

rm -rf dist
mkdir -p dist
for preset in release-linux release-deb release-win32 release-win64; do
    echo "=== $preset"
    rm -rf "build/$preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    if [ "$preset" = release-deb ]; then
        bash scripts/build-debs.sh "build/$preset" dist
    else
        cpack --preset "$preset" >/dev/null
    fi
done
rm -rf dist/_CPack_Packages
(cd dist && sha256sum -- *.zip *.tar.gz *.deb > SHA256SUMS)
echo "=== dist/"
ls -l dist
