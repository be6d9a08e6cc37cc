#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The tevorlin package's type hints under mypy --strict: the package and user_program.py are
clean, and in misuse.py exactly the lines marked "refused" are reported.

    check_types.py PACKAGE_DIR CACHE_DIR   (run by the Python that has mypy)
"""
import os
import re
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def mypy(cache, *arguments):
    """mypy --strict's report lines on these arguments."""
    done = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
                           "--hide-error-context", "--cache-dir", cache, *arguments],
                          capture_output=True, text=True, cwd=HERE)
    return [line for line in done.stdout.splitlines() if ": note: " not in line] + (
        [done.stderr.strip()] if done.stderr.strip() else [])


def main(package, cache):
    os.environ["MYPYPATH"] = package
    problems = mypy(cache, "-p", "tevorlin") + mypy(cache, "user_program.py")
    lines = (HERE / "misuse.py").read_text().splitlines()
    expected = {number for number, line in enumerate(lines, 1) if "# refused" in line}
    reported = mypy(cache, "misuse.py")
    flagged = {int(match.group(1)) for line in reported
               if (match := re.match(r"misuse\.py:(\d+): error: ", line))}
    problems += [f"misuse.py:{number}: not refused" for number in sorted(expected - flagged)]
    problems += [line for line in reported if not any(
        line.startswith(f"misuse.py:{number}: ") for number in expected)]
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
