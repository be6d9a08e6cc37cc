#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every release file from a clean tree into dist/: the zips of both Windows DLLs, the
# tarballs of the Linux install tree for x86-64 and 64-bit Arm (all through CPack), the four
# Debian packages and their -dbgsym for amd64 and arm64 (dpkg-buildpackage, from debian/), the
# Python wheels for both Linux processors and both Windows widths, the NuGet package with the
# libraries of the Windows and x86-64 Linux builds, the npm package of the WebAssembly module
# (npm pack), the curve explorer page, and SHA256SUMS over them. The names
# and the version come from the project (CMakeLists.txt). The same commit gives the same bytes
# in any folder at any time: every time stamp is the commit's.
# A release is refused while CHANGELOG.md holds entries under [Unreleased], when the versions
# the tree gives disagree with its newest dated entry, or are not above the one below it
# (scripts/release-gate.py).
#   scripts/release.sh             build the release files
#   scripts/release.sh --tag       and then tag the commit vVERSION (annotated)
#   scripts/release.sh --snapshot  the same files from any commit, for the tests: no release
set -euo pipefail
cd "$(dirname "$0")/.."

mode=release
case "${1:-}" in
    "") ;;
    --tag) mode=tag ;;
    --snapshot) mode=snapshot ;;
    *) echo "usage: scripts/release.sh [--tag | --snapshot]" >&2; exit 2 ;;
esac
if [ "$mode" = snapshot ]; then
    version=$(python3 scripts/release-gate.py --version .)
    echo "release: a snapshot of $version from $(git rev-parse --short HEAD), not a release"
else
    version=$(python3 scripts/release-gate.py .)
fi
if [ "$mode" = tag ] && git rev-parse -q --verify "refs/tags/v$version" >/dev/null; then
    echo "release: tag v$version exists already" >&2
    exit 1
fi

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
# The WebAssembly module first: its npm package and explorer page ship on their own and in
# the zips.
echo "=== wasm"
rm -rf build/release-wasm
cmake --preset wasm -B build/release-wasm >/dev/null
cmake --build build/release-wasm
cp "build/release-wasm/tevorlin-$version.tgz" build/release-wasm/tevorlin-explorer.html dist/
for preset in release-linux release-linux-aarch64 release-win32 release-win64; do
    echo "=== $preset"
    rm -rf "build/$preset"
    cmake --preset "$preset" "-DTEVORLIN_EXPLORER_PAGE=$PWD/dist/tevorlin-explorer.html" >/dev/null
    cmake --build --preset "$preset"
    cpack --preset "$preset" >/dev/null
    cp "build/$preset/wheel/tevorlin-$version-py3-none-"*.whl dist/  # the Python wheel
done
# The NuGet package: the release-linux build's assembly, and each platform's library as its
# archive ships it.
echo "=== nuget"
natives=build/release-nuget
rm -rf "$natives"
mkdir -p "$natives"
unzip -p "dist/tevorlin-$version-win32.zip" "tevorlin-$version-win32/bin/tevorlin.dll" > "$natives/win-x86.dll"
unzip -p "dist/tevorlin-$version-win64.zip" "tevorlin-$version-win64/bin/tevorlin.dll" > "$natives/win-x64.dll"
tar -xzOf "dist/tevorlin-$version-Linux-x86_64.tar.gz" \
    "tevorlin-$version-Linux-x86_64/lib/libtevorlin.so.$version" > "$natives/linux-x64.so"
python3 dotnet/build_nupkg.py build/release-linux/dotnet/assembly/Tevorlin.nuspec \
    build/release-linux/dotnet/assembly dist "win-x86=$natives/win-x86.dll" \
    "win-x64=$natives/win-x64.dll" "linux-x64=$natives/linux-x64.so"
# The Debian packages, as a packager builds them: dpkg-buildpackage in a copy of the tree (the
# source package stays in build/release-debian/ for lintian), then cross-built for arm64 from
# another copy (-d: the installed cross compiler stands for crossbuild-essential-arm64).
debian_packages() {  # FOLDER [DPKG-BUILDPACKAGE OPTION...]
    local debian=$1
    shift
    rm -rf "$debian"
    mkdir -p "$debian/tevorlin-$version"
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$debian/tevorlin-$version"
    # Every file of the copy dated the commit: debhelper keeps the dates of the files it copies.
    find "$debian/tevorlin-$version" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$debian/tevorlin-$version" && dpkg-buildpackage -us -uc "-j$(nproc)" "$@" > ../build.log 2>&1) ||
        { tail -n 40 "$debian/build.log" >&2; exit 1; }
    cp "$debian"/*.deb dist/
}
echo "=== debian"
debian_packages build/release-debian
echo "=== debian arm64"
debian_packages build/release-debian-arm64 -a arm64 -d -b
rm -rf dist/_CPack_Packages
(cd dist && sha256sum -- *.zip *.tar.gz *.deb *.whl *.tgz *.html *.nupkg > SHA256SUMS)
git rev-parse HEAD > build/dist-commit  # which commit dist/ holds (tests/release/check_reproducible.sh)
echo "=== dist/"
ls -l dist
if [ "$mode" = tag ]; then
    git tag -a "v$version" -m "Tevorlin $version"
    echo "tagged v$version: push it with 'git push origin v$version'"
fi
