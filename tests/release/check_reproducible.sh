#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the committed HEAD again, from a clone in a folder of another path
# whose files carry other times, and requires its SHA256SUMS to be dist/'s byte for byte
# (dist/ is built first unless scripts/release.sh made it from HEAD already). Where they
# differ, diffoscope shows how.
#   tests/release/check_reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "$(cat build/dist-commit 2>/dev/null)" != "$(git rev-parse HEAD)" ] || [ ! -f dist/SHA256SUMS ]; then
    bash scripts/release.sh --snapshot > build/release.log 2>&1 ||
        { tail -n 30 build/release.log >&2; echo "FAILED: the release build failed" >&2; exit 1; }
fi
first=$PWD
work=$PWD/build/reproducible
rm -rf "$work"
second=$work/second-folder-with-a-longer-path/tevorlin
git clone -q --no-hardlinks "$PWD" "$second"
# The second checkout as if made a day earlier, so that no file time can leak through.
find "$second" -path "$second/.git" -prune -o -exec touch -h -d '-1 day' {} +
(cd "$second" && bash scripts/release.sh --snapshot > "$second.log" 2>&1) ||
    { tail -n 30 "$second.log" >&2; echo "FAILED: the second release build failed" >&2; exit 1; }

if ! cmp -s "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
    diff "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" >&2 || true
    while read -r _ file; do
        if ! cmp -s "$first/dist/$file" "$second/dist/$file"; then
            diffoscope --text "$work/$file.diffoscope.txt" "$first/dist/$file" \
                "$second/dist/$file" >/dev/null 2>&1 || true
            head -n 40 "$work/$file.diffoscope.txt" >&2 || true
        fi
    done < "$first/dist/SHA256SUMS"
    echo "FAILED: two builds of the same commit differ" >&2
    exit 1
fi
cat "$first/dist/SHA256SUMS"
echo "release: reproducible (two folders, two checkout times, the same SHA256SUMS)"
