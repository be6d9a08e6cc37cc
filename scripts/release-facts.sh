#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the release files in dist/ ship, for the changelog: the size of each library and
# program in each release file (the zips, the tarballs, the .debs and the wheels, each its own:
# they are built apart), as it is installed, and what each library imports or needs.
#   scripts/release-facts.sh [DIST, default dist]
set -euo pipefail
shopt -s nullglob
dist=$(cd "${1:-dist}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tevorlin-facts.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# Each release file unpacked into a folder named after it.
for archive in "$dist"/*.zip "$dist"/*.whl; do
    mkdir "${archive##*/}" && unzip -q "$archive" -d "${archive##*/}"
done
for archive in "$dist"/*.tar.gz; do
    mkdir "${archive##*/}" && tar -xzf "$archive" -C "${archive##*/}"
done
for archive in "$dist"/*.deb; do
    mkdir "${archive##*/}" && dpkg-deb -x "$archive" "${archive##*/}"
done
libraries=(*.zip/*/bin/tevorlin.dll *.tar.gz/*/lib/libtevorlin.so.*.*.*
           *.deb/usr/lib/*/libtevorlin.so.*.*.* *.whl/tevorlin/tevorlin.dll
           *.whl/tevorlin/libtevorlin.so.0)
programs=(*.zip/*/bin/tevorlin-curve.exe *.tar.gz/*/bin/tevorlin-curve *.deb/usr/bin/tevorlin-curve)
width=0
for file in "${libraries[@]}" "${programs[@]}"; do
    [ ${#file} -le "$width" ] || width=${#file}
done
for file in "${libraries[@]}" "${programs[@]}"; do
    printf '%-*s %9s bytes\n' "$width" "$file" "$(stat -c %s "$file")"
done
for library in "${libraries[@]}"; do
    if [[ $library == *.dll ]]; then
        # objdump lists each imported DLL's functions under its name, up to a blank line.
        imports=$(objdump -p "$library" | awk '/DLL Name:/ {dll = $3; next} /^$/ {dll = ""}
                                               dll && /^\t[0-9a-f]+\t/ {print dll "!" $NF}' |
                  sort -u | paste -sd ' ')
        echo "$library imports: $imports"
    else
        echo "$library needs: $(objdump -p "$library" | awk '/NEEDED/ {print $2}' | paste -sd ' ')"
    fi
done
