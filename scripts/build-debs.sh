#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the three Debian packages from a build configured with the release-deb preset, split
# as Debian splits a library: libtevorlin0 (the shared object), libtevorlin-dev (header, .so
# link, CMake package, pkg-config file, man page) and tevorlin-tools (tevorlin-curve). Each has
# its Debian changelog (made from CHANGELOG.md), its copyright file and md5sums; the library
# has shlibs, symbols and the ldconfig trigger in place of maintainer scripts. Every time stamp
# is SOURCE_DATE_EPOCH, every file root's.
#   scripts/build-debs.sh BUILD_DIR OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: scripts/build-debs.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=$2
: "${SOURCE_DATE_EPOCH:=$(git -C "$root" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
maintainer=$(cache_value TEVORLIN_MAINTAINER)
major=${version%%.*}
library=libtevorlin$major
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
stage=$build/debian-packages
rm -rf "$stage"
mkdir -p "$stage" "$out"

python3 "$root/scripts/debian-changelog.py" "$root/CHANGELOG.md" "$maintainer" |
    gzip -9n > "$stage/changelog.gz"

# stage PACKAGE COMPONENT: the component's installed files, stripped as Debian strips them.
stage() {
    local tree=$stage/$1
    DESTDIR=$tree cmake --install "$build" --component "$2" --strip >/dev/null
    find "$tree" -type f \( -name '*.so.*' -o -path '*/bin/*' \) -exec \
        objcopy --remove-section=.comment --remove-section=.note {} \;
    install -m 644 "$stage/changelog.gz" "$tree/usr/share/doc/$1/changelog.gz"
    mkdir -p "$tree/DEBIAN"
}

# dependencies FILE... : the packages the binaries need, as dpkg-shlibdeps finds them (our own
# library named through its shlibs, and left out: the packages depend on it exactly).
dependencies() {
    local work=$stage/shlibdeps
    mkdir -p "$work/debian"
    printf 'Source: tevorlin\n\nPackage: tevorlin\nArchitecture: any\n' > "$work/debian/control"
    cp "$stage/$library/DEBIAN/shlibs" "$work/debian/shlibs.local"
    (cd "$work" && dpkg-shlibdeps -O "-x$library" "-l$stage/$library/usr/lib/$multiarch" "$@" \
        2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
}

# control PACKAGE SECTION DEPENDS SUMMARY DESCRIPTION
control() {
    local tree=$stage/$1
    {
        echo "Package: $1"
        echo "Source: tevorlin"
        echo "Version: $version"
        echo "Architecture: $arch"
        echo "Maintainer: $maintainer"
        echo "Installed-Size: $(du -sk --exclude=DEBIAN "$tree" | cut -f1)"
        [ -z "$3" ] || echo "Depends: $3"
        echo "Section: $2"
        echo "Priority: optional"
        [ "$1" = tevorlin-tools ] || echo "Multi-Arch: same"
        echo "Description: $4"
        fold -s -w 78 <<< "$5" | sed 's/ *$//; s/^/ /'
    } > "$tree/DEBIAN/control"
}

# build PACKAGE: md5sums, time stamps, then the .deb.
build() {
    local tree=$stage/$1
    (cd "$tree" && find usr -type f | LC_ALL=C sort | xargs md5sum) > "$tree/DEBIAN/md5sums"
    find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    chmod -R u+rwX,go+rX,go-w "$tree"
    dpkg-deb --root-owner-group -Zxz --build "$tree" "$out/${1}_${version}_$arch.deb" >/dev/null
}

summary="Gamma lookup tables for 8-bit input codes"
about="Tevorlin fills gamma lookup tables for host programs: 256 signed 32-bit output \
codes, one for each 8-bit input code, from five settings, the same bit for bit on every \
platform."

stage "$library" runtime
soname=libtevorlin.so.$major
echo "libtevorlin $major $library (>= $version)" > "$stage/$library/DEBIAN/shlibs"
printf '%s %s #MINVER#\n* Build-Depends-Package: libtevorlin-dev\n GeneratedGammaCurve@Base 0.1.0\n' \
    "$soname" "$library" \
    > "$stage/$library/DEBIAN/symbols"
echo "activate-noawait ldconfig" > "$stage/$library/DEBIAN/triggers"
control "$library" libs "$(dependencies "$stage/$library/usr/lib/$multiarch/$soname")" \
    "$summary" "$about This package holds the shared library."
build "$library"

stage libtevorlin-dev development
control libtevorlin-dev libdevel "$library (= $version)" "$summary (development files)" \
    "$about This package holds the header, the CMake package, the pkg-config file and the \
GeneratedGammaCurve(3) man page."
build libtevorlin-dev

stage tevorlin-tools tools
control tevorlin-tools graphics \
    "$library (= $version), $(dependencies "$stage/tevorlin-tools/usr/bin/tevorlin-curve")" \
    "print, plot and check Tevorlin gamma tables" \
    "tevorlin-curve prints the tables of the Tevorlin library as text, CSV, JSON or C, plots \
them as SVG, and checks the library against its reference sweep of 72,576 tables."
build tevorlin-tools
