#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Static checks: formatting (clang-format), clang-tidy and cppcheck over the project's code.
# Needs the default build's compile_commands.json (scripts/run-tests.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/default/compile_commands.json ] || cmake --preset default >/dev/null

bash scripts/check-licence-headers.sh

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# Everything the native build compiles, except the Windows-only hosts.
mapfile -t compiled < <(git ls-files 'src/*.cpp' 'support/*.c' 'tools/*.cpp' 'tests/*.cpp' 'tests/*.c' 'bench/*.cpp' 'probes/*.cpp')
echo "clang-tidy: ${#compiled[@]} files"
# Each file once per set of flags that can change what it says: the tests compile the
# internals again at -O0 and -O2, and with another margin or knee guess (a constant each, for
# the negative controls), which clang-tidy need not read again. A library source built into
# several targets is read in the build whose macros include the others' (the probes' build
# sees all the library's code and its counters), and in the plain computation's.
mkdir -p build/lint
python3 - build/default/compile_commands.json build/lint/compile_commands.json <<'PYTHON'
import json, os, re, shlex, sys
same = re.compile(r"-O.*|-DTEVORLIN_(FAST_POW_MARGIN|KNEE_GUESS_OFFSET)=.*")
no_code = {"-DTEVORLIN_STATIC", "-DTEVORLIN_STREAM_REFERENCE"}  # no library code depends on them
entries = {}
for entry in json.load(open(sys.argv[1])):
    words = shlex.split(entry["command"])
    flags = [w for i, w in enumerate(words) if not same.fullmatch(w) and words[i - 1] != "-o"]
    entries.setdefault((entry["file"], tuple(flags[1:])), entry)


def library_macros(key):
    return {w for w in key[1] if w.startswith("-D")} - no_code

def read_elsewhere(key):
    """A library source whose macros another build of it extends, or repeats (keep the first)."""
    if not os.path.relpath(key[0]).startswith("src/"):
        return False
    keys = [other for other in entries if other[0] == key[0]]
    mine = library_macros(key)
    return any(mine < library_macros(other) or (mine == library_macros(other) and
                                                keys.index(other) < keys.index(key))
               for other in keys if other != key)


kept = [entry for key, entry in entries.items() if not read_elsewhere(key)]
json.dump(kept, open(sys.argv[2], "w"), indent=1)
PYTHON
# run-clang-tidy checks the files in parallel; the regexes are anchored on the source folder.
pattern=$(printf '%s$|' "${compiled[@]/#/$PWD/}")
run-clang-tidy -quiet -j "$(nproc)" -p build/lint "${pattern%|}" > build/clang-tidy.log 2>&1 || {
    grep -E 'warning:|error:' -A3 build/clang-tidy.log
    exit 1
}

echo "cppcheck"
cppcheck --enable=warning,style,performance,portability --library=googletest --std=c++20 \
    --error-exitcode=1 --inline-suppr --quiet \
    -I include -I build/default/include -I src -I tools -I support \
    src support tools tests bench fuzz probes
echo "lint: clean"
