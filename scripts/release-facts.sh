#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the release files in dist/ ship, for the changelog: the size of each library and
# program as it is installed, and what each library imports or needs.
#   scripts/release-facts.sh [DIST, default dist]
set -euo pipefail
dist=$(cd "${1:-dist}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tevorlin-facts.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
for zip in "$dist"/tevorlin-*-win32.zip "$dist"/tevorlin-*-win64.zip; do
    unzip -q "$zip"
done
for tarball in "$dist"/tevorlin-*-Linux-*.tar.gz; do
    tar -xzf "$tarball"
done
for file in */bin/tevorlin.dll */bin/tevorlin-curve.exe */lib/libtevorlin.so.*.*.* */bin/tevorlin-curve; do
    printf '%-52s %9s bytes\n' "$file" "$(stat -c %s "$file")"
done
for dll in */bin/tevorlin.dll; do
    # objdump lists each imported DLL's functions under its name, up to a blank line.
    imports=$(objdump -p "$dll" | awk '/DLL Name:/ {dll = $3; next} /^$/ {dll = ""}
                                       dll && /^\t[0-9a-f]+\t/ {print dll "!" $NF}' |
              sort -u | paste -sd ' ')
    echo "$dll imports: $imports"
done
for library in */lib/libtevorlin.so.*.*.*; do
    echo "$library needs: $(objdump -p "$library" | awk '/NEEDED/ {print $2}' | paste -sd ' ')"
done
