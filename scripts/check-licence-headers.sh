#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source, header, script and CMake file names its licence in its first lines (after a
# #! line): SPDX-License-Identifier: MIT. JSON, which has no comments, says so in its own field;
# py.typed is an empty marker; debian/'s own formats have debian/copyright (rules is a script).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r file; do
    if ! head -n 2 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
        echo "no SPDX-License-Identifier line: $file" >&2
        missing=1
    fi
done < <(git ls-files -co --exclude-standard | grep -vE '^(fuzz/corpus/|build/|dist/|debian/(changelog|control|copyright|source/format|[^/]*\.(install|examples|symbols))$)' |
         grep -vE '\.(svg|md|json|json\.in|txt|png)$|^LICENSE$|/py\.typed$' | while read -r f; do [ -f "$f" ] && echo "$f"; done;
         git ls-files -co --exclude-standard '*CMakeLists.txt')
[ "$missing" = 0 ] && echo "licence headers: every file has one"
exit "$missing"
