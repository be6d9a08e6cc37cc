#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the release files in dist/ (scripts/release.sh) as their users take them: each
# archive unpacked into a folder of its own and used from there alone, the Debian packages
# extracted and read, the checksums, the oldest glibc each ELF file needs, and the Linux files
# on Debian 11 (check_on_bullseye.sh).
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
for file in dist/*.zip dist/*.tar.gz dist/*.deb dist/*.tgz dist/*.html dist/*.nupkg; do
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

step "NuGet package"
nupkg=dist/Tevorlin.$version.nupkg
[ -f "$nupkg" ] || fail "dist/ has no Tevorlin.$version.nupkg"
python3 dotnet/check_nupkg.py "$nupkg" "$version" win-x86 win-x64 linux-x64 ||
    fail "$nupkg is not laid out as NuGet reads a package"
# Each native library is the one its archive ships.
for native in win-x86:win32 win-x64:win64; do
    rid=${native%%:*} width=${native#*:}
    cmp -s <(unzip -p "$nupkg" "runtimes/$rid/native/tevorlin.dll") \
        <(unzip -p "dist/tevorlin-$version-$width.zip" "tevorlin-$version-$width/bin/tevorlin.dll") ||
        fail "the package's $rid library is not the $width zip's"
done
cmp -s <(unzip -p "$nupkg" runtimes/linux-x64/native/libtevorlin.so) \
    <(tar -xzOf "dist/tevorlin-$version-Linux-x86_64.tar.gz" \
      "tevorlin-$version-Linux-x86_64/lib/libtevorlin.so.$version") ||
    fail "the package's linux-x64 library is not the tarball's"
cmake "-DNUGET=$(command -v nuget)" "-DMCS=$(command -v mcs)" "-DMONO=$(command -v mono)" \
    "-DPACKAGE=$root/$nupkg" "-DVERSION=$version" "-DWORK_DIR=$work/nuget" "-DSOURCE=$root" \
    -P dotnet/check_installed.cmake >/dev/null || fail "$nupkg, installed from dist/, fails its host"

step "Linux tarball"
linux=tevorlin-$version-Linux-x86_64
tar -xzf "dist/$linux.tar.gz" -C "$work"
tree=$work/$linux

step "Python wheels"
oldest_glibc=$(cat support/oldest_glibc.txt)
linux_wheels=("dist/tevorlin-$version-py3-none-manylinux_${oldest_glibc/./_}_x86_64"*.whl)
if [ "${#linux_wheels[@]}" != 1 ] || [ ! -f "${linux_wheels[0]}" ]; then
    fail "no one wheel tagged manylinux_${oldest_glibc/./_}_x86_64: ${linux_wheels[*]}"
fi
linux_wheel=${linux_wheels[0]}
for tag in "${linux_wheel#*-py3-none-}" win32.whl win_amd64.whl; do
    wheel=dist/tevorlin-$version-py3-none-$tag
    library=tevorlin.dll
    [ "$wheel" != "$linux_wheel" ] || library=libtevorlin.so.0
    python3 python/check_wheel.py "$wheel" "$library" || fail "$wheel is not as pip reads it"
done
# The Linux one installed offline into a fresh environment, its tests against the tarball's tool.
cmake -DPYTHON=/usr/bin/python3 "-DWHEEL=$linux_wheel" \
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

step "64-bit Arm Linux tarball and wheel, under qemu-aarch64"
arm=tevorlin-$version-Linux-aarch64
tar -xzf "dist/$arm.tar.gz" -C "$work"
arm_tree=$work/$arm
arm_wheels=("dist/tevorlin-$version-py3-none-manylinux_${oldest_glibc/./_}_aarch64"*.whl)
arm_wheel=${arm_wheels[0]}
[ -f "$arm_wheel" ] || fail "no wheel tagged manylinux_${oldest_glibc/./_}_aarch64"
python3 python/check_wheel.py "$arm_wheel" libtevorlin.so.0 || fail "$arm_wheel is not as pip reads it"
python3 scripts/glibc_floor.py check "$oldest_glibc" "$arm_tree/lib/libtevorlin.so.$version" "$arm_wheel" ||
    fail "an Arm library needs a newer glibc than $oldest_glibc"
python3 scripts/glibc_floor.py check static "$arm_tree/bin/tevorlin-curve" ||
    fail "the Arm tarball's tool is not static"
qemu-aarch64 "$arm_tree/bin/tevorlin-curve" --check
qemu-aarch64 "$arm_tree/bin/tevorlin-curve" > "$work/arm_tool.txt"
# A C host against the tarball's header and library, then against the wheel's library.
aarch64-linux-gnu-gcc -std=c99 -Wall -Wextra -pedantic -Werror tests/release/typical_table_host.c \
    "-I$arm_tree/include" "-L$arm_tree/lib" -ltevorlin -o "$work/arm_host"
arm_host() { qemu-aarch64 -L /usr/aarch64-linux-gnu -E "LD_LIBRARY_PATH=$1:/usr/aarch64-linux-gnu/lib" "$work/arm_host"; }
arm_host "$arm_tree/lib" | cmp -s - "$work/arm_tool.txt" ||
    fail "the Arm C host's table through the tarball's library is not the tool's"
python3 -m zipfile -e "$arm_wheel" "$work/arm_wheel"
arm_host "$work/arm_wheel/tevorlin" | cmp -s - "$work/arm_tool.txt" ||
    fail "the Arm C host's table through the wheel's library is not the tool's"
echo "the Arm C host prints the typical table through the tarball's and the wheel's library"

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

step "the oldest glibc each ELF file loads on"
# The libraries on the oldest supported, the tarball's tool on any: it is static.
python3 scripts/glibc_floor.py check "$oldest_glibc" "$tree/lib/libtevorlin.so.$version" \
    "$linux_wheel" "$system/usr/lib/$multiarch/libtevorlin.so.$version" ||
    fail "a library needs a newer glibc than $oldest_glibc"
python3 scripts/glibc_floor.py check static "$tree/bin/tevorlin-curve" ||
    fail "the tarball's tool is not static"

step "Debian packages for arm64, under qemu-aarch64"
arm_system=$work/debian-root-arm64
for package in "${debs[@]}"; do
    deb=dist/${package}_${version}_arm64.deb
    [ -f "$deb" ] || fail "$deb is missing"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb has the wrong version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "$deb is not for arm64"
    dpkg-deb -x "$deb" "$arm_system"
done
[[ $(dpkg-deb -f "dist/libtevorlin0_${version}_arm64.deb" Depends) == *libc6* ]] ||
    fail "libtevorlin0 for arm64 does not depend on libc6"
arm_deb_lib=$arm_system/usr/lib/aarch64-linux-gnu
python3 scripts/glibc_floor.py check "$oldest_glibc" "$arm_deb_lib/libtevorlin.so.$version" ||
    fail "the arm64 .deb's library needs a newer glibc than $oldest_glibc"
arm_host "$arm_deb_lib" | cmp -s - "$work/arm_tool.txt" ||
    fail "the Arm C host's table through the arm64 .deb's library is not the tool's"
qemu-aarch64 -L /usr/aarch64-linux-gnu -E "LD_LIBRARY_PATH=$arm_deb_lib:/usr/aarch64-linux-gnu/lib" \
    "$arm_system/usr/bin/tevorlin-curve" --check
echo "the Arm C host prints the typical table through the arm64 .deb's library"

step "lintian"
# Silent even when pedantic, on every binary package (-dbgsym too, both architectures) and on
# the source package.
deb_files=("$python_deb")
for package in "${debs[@]}" libtevorlin0-dbgsym tevorlin-tools-dbgsym; do
    deb_files+=("dist/${package}_${version}_amd64.deb" "dist/${package}_${version}_arm64.deb")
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

# The win32 zip's stdcall DLL as VB6 and 32-bit VBA take it: by its full path, from a host alone
# in its folder and current directory; it imports nothing but kernel32's one function, and its
# tables are tevorlin.dll's, with the reference sweep's digests.
stdcall_dll() {
    local tree=$work/tevorlin-$version-win32 host=$work/stdcall_consumer
    step "stdcall DLL of the win32 zip"
    [ -f "$tree/bin/tevorlin_stdcall.dll" ] || fail "the win32 zip has no bin/tevorlin_stdcall.dll"
    [ "$(i686-w64-mingw32-objdump -p "$tree/bin/tevorlin_stdcall.dll" | grep -c 'DLL Name:')" = 1 ] ||
        fail "tevorlin_stdcall.dll imports from more than kernel32.dll"
    cmake -S tests/package/stdcall_consumer -B "$host" -G Ninja \
        "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchains/i686-w64-mingw32.cmake" \
        "-DTEVORLIN_INCLUDE_DIR=$tree/include" >/dev/null
    cmake --build "$host" >/dev/null
    (cd "$host" && cmake -DPROGRAM=stdcall_dll_host.exe -DEMULATOR=wine \
        "-DARGS=Z:$tree/bin/tevorlin_stdcall.dll|Z:$tree/bin/tevorlin.dll" \
        "-DEXPECTED=$root/tests/golden/sweep_digests.txt" -P "$root/tests/compare_output.cmake") ||
        fail "the win32 zip's tevorlin_stdcall.dll, loaded by its full path"
}
mkdir -p "$work/bin"  # clang takes the MSVC driver's options under this name
ln -s "$(command -v clang)" "$work/bin/clang-cl"
windows_zip win32 i686-pc-windows-msvc i686-w64-mingw32
stdcall_dll
windows_zip win64 x86_64-pc-windows-msvc x86_64-w64-mingw32

step "on Debian 11"
bash tests/release/check_on_bullseye.sh

echo "release files: all checks passed"
