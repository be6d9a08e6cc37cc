#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the committed HEAD twice, from two clones in folders of different
# paths whose files carry different times, and requires SHA256SUMS to be the same byte for
# byte. Where they differ, diffoscope shows how.
#   tests/release/check_reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$PWD/build/reproducible
rm -rf "$work"
first=$work/a/tevorlin
second=$work/second-folder-with-a-longer-path/tevorlin
for clone in "$first" "$second"; do
    git clone -q --no-hardlinks "$PWD" "$clone"
done
# The second checkout as if made a day earlier, so that no file time can leak through.
find "$second" -path "$second/.git" -prune -o -exec touch -h -d '-1 day' {} +

for clone in "$first" "$second"; do
    (cd "$clone" && bash scripts/release.sh --snapshot > "$clone.log" 2>&1) &
done
status=0
for job in $(jobs -p); do
    wait "$job" || status=1
done
if [ "$status" -ne 0 ]; then
    tail -n 30 "$first.log" "$second.log" >&2
    echo "FAILED: a release build failed" >&2
    exit 1
fi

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
