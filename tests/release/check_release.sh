#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the release files in dist/ (scripts/release.sh) as their users take them: each
# archive unpacked into a folder of its own and used from there alone, the Debian packages
# extracted and read, and the checksums.
#   tests/release/check_release.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
version=$(python3 scripts/release-gate.py --version .)
work=$root/build/release-check
rm -rf "$work"
mkdir -p "$work"
export WINEDEBUG=-all WINEPREFIX=$work/wine-prefix
wineboot --init >/dev/null 2>&1 || true

step() { echo "=== $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

step "checksums"
(cd dist && sha256sum -c --quiet SHA256SUMS)
for file in dist/*.zip dist/*.tar.gz dist/*.deb dist/*.tgz dist/*.html; do
    grep -q " $(basename "$file")\$" dist/SHA256SUMS || fail "$file is not in SHA256SUMS"
done

# A C99 host built with pkg-config from PC_DIR and run with the library from LIB_DIR.
pkg_config_host() {
    local pc_dir=$1 lib_dir=$2 out=$3
    local flags
    flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs tevorlin)
    # shellcheck disable=SC2086
    cc -std=c99 -Wall -Wextra -pedantic -Werror tests/package/pkg_config_consumer.c $flags -o "$out"
    LD_LIBRARY_PATH=$lib_dir "$out"
}

step "npm package"
mkdir -p "$work/npm-package"
tar -xzf "dist/tevorlin-$version.tgz" -C "$work/npm-package" --strip-components=1
[ "$(node -p "require('$work/npm-package/package.json').version")" = "$version" ] ||
    fail "the npm package's version is not $version"
TEVORLIN_NPM_DIR=$work/npm-package node --test js/test/gamma_table.test.mjs >/dev/null ||
    fail "the npm package from dist/ fails its tests"

step "Linux tarball"
linux=tevorlin-$version-Linux-x86_64
tar -xzf "dist/$linux.tar.gz" -C "$work"
tree=$work/$linux

step "Python wheels"
for tag in linux_x86_64:libtevorlin.so.0 win32:tevorlin.dll win_amd64:tevorlin.dll; do
    python3 python/check_wheel.py "dist/tevorlin-$version-py3-none-${tag%%:*}.whl" "${tag#*:}" ||
        fail "the ${tag%%:*} wheel is not as pip reads it"
done
# The Linux one installed offline into a fresh environment, its tests against the tarball's tool.
cmake -DPYTHON=/usr/bin/python3 "-DWHEEL=dist/tevorlin-$version-py3-none-linux_x86_64.whl" \
    "-DVENV=$work/python-venv" "-DTESTS=$root/python/tests" "-DTOOL=$tree/bin/tevorlin-curve" \
    "-DSOURCE=$root" -P python/check_installed.cmake >/dev/null ||
    fail "the Linux wheel from dist/ fails its tests"
[ -f "$tree/share/doc/tevorlin/LICENSE" ] || fail "the tarball has no licence"
[ -f "$tree/share/doc/tevorlin/examples/python/gamma_table.py" ] || fail "the tarball has no examples"
pkg_config_host "$tree/lib/pkgconfig" "$tree/lib" "$work/tarball_pkg_config_host"
cmake -S tests/package/consumer -B "$work/tarball_find_package" -G Ninja \
    "-DCMAKE_PREFIX_PATH=$tree" "-DEXPECTED_VERSION=$version" >/dev/null
cmake --build "$work/tarball_find_package" >/dev/null
"$work/tarball_find_package/consumer"
"$tree/bin/tevorlin-curve" --check

step "Debian packages"
debs=(libtevorlin0 libtevorlin-dev tevorlin-tools)
system=$work/debian-root
for package in "${debs[@]}"; do
    deb=dist/${package}_${version}_amd64.deb
    [ -f "$deb" ] || fail "$deb is missing"
    for field in Package Version Architecture Maintainer Section Priority Description; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "$deb has no $field field"
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb has the wrong version"
    dpkg-deb -x "$deb" "$system"
    [ -f "$system/usr/share/doc/$package/copyright" ] || fail "$package has no copyright file"
done
libs_depends=$(dpkg-deb -f "dist/libtevorlin0_${version}_amd64.deb" Depends)
[[ $libs_depends == *libc6* ]] || fail "libtevorlin0 does not depend on libc6: $libs_depends"
for package in libtevorlin-dev tevorlin-tools; do
    depends=$(dpkg-deb -f "dist/${package}_${version}_amd64.deb" Depends)
    [[ $depends == *"libtevorlin0 (= $version)"* ]] || fail "$package depends on '$depends'"
done
[[ $(dpkg-deb -f "dist/tevorlin-tools_${version}_amd64.deb" Depends) == *libstdc++6* ]] ||
    fail "tevorlin-tools does not depend on libstdc++6"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
for page in man1/tevorlin-curve.1.gz man3/GeneratedGammaCurve.3.gz; do
    gzip -t "$system/usr/share/man/$page" || fail "$page is not gzip-compressed"
done
dpkg-deb -c "dist/libtevorlin0_${version}_amd64.deb" | grep -q "libtevorlin.so.0 -> " ||
    fail "libtevorlin0 has no SONAME link"
dpkg-deb -c "dist/libtevorlin-dev_${version}_amd64.deb" | grep -q "libtevorlin.so -> " ||
    fail "libtevorlin-dev has no .so link"
# The system's own include and library folders are left out of the flags, as pkg-config
# leaves out every system path; the host is built against the extracted tree by hand.
deb_flags=$(PKG_CONFIG_PATH=$system/usr/lib/$multiarch/pkgconfig pkg-config --cflags --libs tevorlin | xargs)
[ "$deb_flags" = "-ltevorlin" ] || fail "the .debs' pkg-config file gives '$deb_flags', not -ltevorlin"
cc -std=c99 -Wall -Wextra -pedantic -Werror tests/package/pkg_config_consumer.c \
    "-I$system/usr/include" "-L$system/usr/lib/$multiarch" $deb_flags -o "$work/deb_pkg_config_host"
LD_LIBRARY_PATH=$system/usr/lib/$multiarch "$work/deb_pkg_config_host"
LD_LIBRARY_PATH=$system/usr/lib/$multiarch "$system/usr/bin/tevorlin-curve" --check
# The .deb's library runs the tarball's code: each of its compile units (their producers, in
# libtevorlin0-dbgsym) has the optimisation of the tarball's build type, and Debian's hardening.
tarball_cache=build/release-linux/CMakeCache.txt
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$tarball_cache")
tarball_level=$(sed -n "s/^CMAKE_CXX_FLAGS_${build_type^^}:[A-Z]*=//p" "$tarball_cache" |
                grep -o -- '-O[^ ]*' | tail -n 1)
dpkg-deb -x "dist/libtevorlin0-dbgsym_${version}_amd64.deb" "$work/dbgsym"
find "$work/dbgsym" -name '*.debug' -exec readelf --debug-dump=info {} + |
    sed -n 's/.*DW_AT_producer.*: //p' > "$work/deb_producers.txt"
[ -s "$work/deb_producers.txt" ] || fail "libtevorlin0-dbgsym names no compile unit's producer"
while read -r producer; do
    level=$(grep -o -- ' -O[^ ]*' <<< "$producer" | tail -n 1)
    [ "${level# }" = "$tarball_level" ] && [[ $producer == *-fstack-protector-strong* ]] ||
        fail "the .deb's library has '$producer', not the tarball's $tarball_level and hardening"
done < "$work/deb_producers.txt"

step "Debian's Python package"
# The system's Python imports it from the extracted tree, where it finds no library of its own
# and loads libtevorlin0's by its soname; its tests pass there, against the .deb's tool.
python_deb=dist/python3-tevorlin_${version}_all.deb
[ -f "$python_deb" ] || fail "$python_deb is missing"
python_depends=$(dpkg-deb -f "$python_deb" Depends)
[[ $python_depends == *"libtevorlin0 (>= $version)"* && $python_depends == *python3* ]] ||
    fail "python3-tevorlin depends on '$python_depends'"
! dpkg-deb -c "$python_deb" | grep -q 'libtevorlin\.so' || fail "python3-tevorlin carries a library"
dpkg-deb -x "$python_deb" "$system"
system_python() {
    PYTHONPATH=$system/usr/lib/python3/dist-packages LD_LIBRARY_PATH=$system/usr/lib/$multiarch \
        PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$@"
}
[ "$(system_python -c 'import tevorlin; print(tevorlin.__file__)')" = \
  "$system/usr/lib/python3/dist-packages/tevorlin/__init__.py" ] ||
    fail "the system's Python does not import python3-tevorlin's tevorlin"
TEVORLIN_CURVE=$system/usr/bin/tevorlin-curve TEVORLIN_SOURCE_DIR=$root \
    system_python -m pytest -q -p no:cacheprovider --rootdir "$work" python/tests >/dev/null ||
    fail "python3-tevorlin fails its tests"

step "lintian"
# Silent even when pedantic, on every binary package (-dbgsym too) and on the source package.
deb_files=("$python_deb")
for package in "${debs[@]}" libtevorlin0-dbgsym tevorlin-tools-dbgsym; do
    deb_files+=("dist/${package}_${version}_amd64.deb")
done
{ lintian --pedantic --display-experimental "${deb_files[@]}" \
      "build/release-debian/tevorlin_${version}_amd64.changes" 2>&1 || true; } |
    sed -e '/running with root privileges/d' -e "s/^/  /" | tee "$work/lintian.log"
! grep -qE '^  [EWIPX]: ' "$work/lintian.log" || fail "lintian has something to say"
for package in "${debs[@]}"; do
    gzip -cd "$system/usr/share/doc/$package/changelog.gz" | grep -q "^tevorlin ($version) " ||
        fail "$package's changelog has no entry for $version"
done

step "install and remove in a dpkg root of its own"
admin=$work/dpkg-root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
touch "$admin/status"
in_root() { dpkg "--root=$work/dpkg-root" --force-depends --force-script-chrootless "$@" >/dev/null; }
in_root -i "dist/libtevorlin0_${version}_amd64.deb"
in_root -r libtevorlin0
! dpkg-query "--root=$work/dpkg-root" -W libtevorlin0 >/dev/null 2>&1 ||
    fail "libtevorlin0 is still known to dpkg after removal"

# The MSVC-toolchain host against lib/tevorlin.lib, by hand and through the CMake package as a
# clang-cl project; and a MinGW host through the CMake package.
windows_zip() {
    local name=$1 triple=$2 mingw=$3
    local zip=dist/tevorlin-$version-$name.zip
    local tree=$work/tevorlin-$version-$name
    step "Windows zip $name"
    cmake -E chdir "$work" cmake -E tar xf "$root/$zip"
    for file in bin/tevorlin.dll bin/tevorlin-curve.exe include/tevorlin.h include/tevorlin_version.h \
                lib/tevorlin.lib lib/libtevorlin.dll.a lib/tevorlin.def \
                lib/cmake/Tevorlin/TevorlinConfig.cmake examples/python/gamma_table.py \
                examples/csharp/GammaTable.cs README.md LICENSE CHANGELOG.md tevorlin-explorer.html; do
        [ -f "$tree/$file" ] || fail "$zip has no $file"
    done
    wine "$tree/bin/tevorlin-curve.exe" --check | tr -d '\r'
    cmake "-DCLANG=$(command -v clang)" "-DLLD_LINK=$(command -v lld-link)" \
        "-DDLLTOOL=$(command -v llvm-dlltool)" "-DTRIPLE=$triple" "-DINCLUDE_DIRS=$tree/include" \
        "-DIMPORT_LIBRARY=$tree/lib/tevorlin.lib" "-DDLL=$tree/bin/tevorlin.dll" \
        "-DSOURCE=$root/tests/windows/msvc_host.c" "-DWORK_DIR=$work/msvc_host_$name" \
        "-DEMULATOR=wine" -P tests/windows/check_msvc_host.cmake
    # The same host through the CMake package, as a clang-cl project finds it.
    cmake -S tests/package/msvc_consumer -B "$work/msvc_consumer_$name" -G Ninja \
        "-DCMAKE_TOOLCHAIN_FILE=$root/tests/package/msvc_consumer/toolchain.cmake" \
        "-DTEVORLIN_MSVC_TRIPLE=$triple" "-DTEVORLIN_CLANG_CL=$work/bin/clang-cl" \
        "-DTevorlin_DIR=$tree/lib/cmake/Tevorlin" "-DHOST_SOURCE=$root/tests/windows/msvc_host.c" \
        >/dev/null
    cmake --build "$work/msvc_consumer_$name" >/dev/null
    cp "$tree/bin/tevorlin.dll" "$work/msvc_consumer_$name/"
    wine "$work/msvc_consumer_$name/msvc_consumer.exe" || fail "the clang-cl consumer of $zip failed"
    cmake -S tests/package/consumer -B "$work/mingw_$name" -G Ninja \
        "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchains/$mingw.cmake" \
        "-DTevorlin_DIR=$tree/lib/cmake/Tevorlin" "-DEXPECTED_VERSION=$version" >/dev/null
    cmake --build "$work/mingw_$name" >/dev/null
    cp "$tree/bin/tevorlin.dll" "$work/mingw_$name/"
    wine "$work/mingw_$name/consumer.exe" | tr -d '\r'
}
mkdir -p "$work/bin"  # clang takes the MSVC driver's options under this name
ln -s "$(command -v clang)" "$work/bin/clang-cl"
windows_zip win32 i686-pc-windows-msvc i686-w64-mingw32
windows_zip win64 x86_64-pc-windows-msvc x86_64-w64-mingw32

echo "release files: all checks passed"
