# SPDX-License-Identifier: MIT
"""Runs once more the tests of a Wine build whose program Wine failed to start.

    python3 rerun-wine-start-failures.py BUILD_DIR CTEST_ARGUMENT...

BUILD_DIR is where ctest ran; the arguments are the ones it ran with (its preset, its jobs).

Under load, with many programs starting at once, Wine now and then cannot start one at all:
its launcher prints "Application could not be started" and the program never runs. Such a
test says nothing about the code, so it runs again. Any other failure stands: when a failed
test's output lacks that line, nothing is rerun and this exits 1.
"""
import re
import subprocess
import sys
from pathlib import Path

WINE_START_FAILURE = "Application could not be started"
# One test's record in ctest's log: from its "Testing:" line to the next.
TEST_RECORD = re.compile(r"^\d+/\d+ Testing: (\S+)\n(.*?)(?=^\d+/\d+ Testing: |\Z)",
                         re.MULTILINE | re.DOTALL)


def failed_tests(temporary: Path) -> list[str]:
    """The names ctest's last run recorded as failed ("N:NAME" lines)."""
    failed = temporary / "LastTestsFailed.log"
    if not failed.exists():
        return []
    return [line.split(":", 1)[1] for line in failed.read_text().splitlines() if ":" in line]


def outputs(temporary: Path) -> dict[str, str]:
    """Each test's record in ctest's last log, by name."""
    log = (temporary / "LastTest.log").read_text(errors="replace")
    return {name: record for name, record in TEST_RECORD.findall(log)}


def main() -> int:
    build = Path(sys.argv[1])
    temporary = build / "Testing" / "Temporary"
    failed = failed_tests(temporary)
    if not failed:
        print("no failed test recorded: nothing to run again", file=sys.stderr)
        return 1
    records = outputs(temporary)
    others = [name for name in failed if WINE_START_FAILURE not in records.get(name, "")]
    if others:
        print(f"failed, not for want of Wine starting them: {', '.join(others)}", file=sys.stderr)
        return 1
    print(f"Wine could not start {', '.join(failed)}: running {'it' if len(failed) == 1 else 'them'}"
          " once more", file=sys.stderr)
    return subprocess.run(["ctest", "--rerun-failed", *sys.argv[2:]]).returncode


if __name__ == "__main__":
    sys.exit(main())
