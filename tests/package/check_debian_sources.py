#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""debian/ says what the project says: its changelog is what scripts/debian-changelog.py makes
of CHANGELOG.md for the maintainer in debian/control, and its copyright's licence is LICENSE.

    check_debian_sources.py SOURCE_DIR
"""
import re
import runpy
import subprocess
import sys
from pathlib import Path


def paragraph_problems(source: Path):
    """A plain paragraph of a release, over several lines, is one item; a bullet's wrapped
    lines join it; Unreleased is left out."""
    releases = runpy.run_path(str(source / "scripts/debian-changelog.py"))["releases"]
    lines = ["## [Unreleased]", "- Not yet.", "", "## [1.2.0] - 2026-12-25", "",
             "What ships: a library", "of 100 bytes.", "", "### Added", "- One", "  item.",
             "- Two."]
    expected = [("1.2.0", "2026-12-25", [("", "What ships: a library of 100 bytes."),
                                         ("Added", "One item."), ("Added", "Two.")])]
    found = releases(lines)
    return [] if found == expected else [f"debian-changelog.py read {found}, not {expected}"]


def main(source: Path) -> int:
    problems = paragraph_problems(source)
    control = (source / "debian/control").read_text()
    maintainer = re.search(r"^Maintainer: (.+)$", control, re.M).group(1)
    made = subprocess.run([sys.executable, str(source / "scripts/debian-changelog.py"),
                           str(source / "CHANGELOG.md"), maintainer],
                          capture_output=True, text=True, check=True).stdout
    if (source / "debian/changelog").read_text() != made:
        problems.append("debian/changelog is not what scripts/debian-changelog.py makes of "
                        "CHANGELOG.md (run it again: scripts/debian-changelog.py CHANGELOG.md "
                        f"'{maintainer}' > debian/changelog)")
    licence = (source / "LICENSE").read_text().split("\n\n", 2)[2].split()
    copyright = (source / "debian/copyright").read_text().split("License: Expat\n", 1)[1]
    if [word for word in copyright.split() if word != "."] != licence:
        problems.append("debian/copyright's licence is not LICENSE's")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
