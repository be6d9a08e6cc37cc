#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whether the checkout may be released as the version project(VERSION) names: CHANGELOG.md
holds a dated entry for it and nothing under [Unreleased], and the version was raised since
the last release tag (a tag vVERSION may only be this very commit, to build it again).
Prints why not and exits 1; prints the version and exits 0.

    release-gate.py SOURCE_DIR             the checks, then the version
    release-gate.py --version SOURCE_DIR   the version alone, for a snapshot
"""
import re
import subprocess
import sys
from pathlib import Path


def version_of(text):
    """The version in a tag or heading, as numbers to compare."""
    return tuple(int(part) for part in text.split("."))


def git(source, *arguments):
    """git's output in the checkout, or None where it fails (no tag, say)."""
    done = subprocess.run(["git", "-C", str(source), *arguments], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else None


def project_version(source):
    """The version project(VERSION) names."""
    cmake = (source / "CMakeLists.txt").read_text()
    return re.search(r"^\s*VERSION (\d+\.\d+\.\d+)$", cmake, re.M).group(1)


def problems(source):
    """Why this checkout is no release of its version, and the version."""
    version = project_version(source)
    changelog = (source / "CHANGELOG.md").read_text()
    found = []
    unreleased = re.search(r"^## \[Unreleased\]\n(.*?)(?=^## )", changelog, re.M | re.S)
    if unreleased and unreleased.group(1).strip():
        found.append("CHANGELOG.md holds entries under [Unreleased]: move them into the "
                     f"release's entry, ## [{version}] - DATE")
    if not re.search(rf"^## \[{re.escape(version)}\] - \d{{4}}-\d{{2}}-\d{{2}}$", changelog, re.M):
        found.append(f"CHANGELOG.md has no dated entry for {version}")
    last_tag = git(source, "describe", "--tags", "--abbrev=0", "--match", "v[0-9]*", "HEAD")
    if last_tag is not None:
        tagged = last_tag[1:]
        at_head = git(source, "rev-parse", f"{last_tag}^{{commit}}") == git(source, "rev-parse",
                                                                              "HEAD")
        if version_of(version) < version_of(tagged) or (tagged == version and not at_head):
            found.append(f"the version, {version}, was not raised since the last release, "
                         f"{last_tag}: raise it in CMakeLists.txt's project(VERSION)")
    return found, version


def main(source):
    found, version = problems(source)
    for problem in found:
        print(f"release: {problem}", file=sys.stderr)
    if found:
        return 1
    print(version)
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--version":
        print(project_version(Path(sys.argv[2])))
    elif len(sys.argv) == 2:
        sys.exit(main(Path(sys.argv[1])))
    else:
        print("usage: release-gate.py [--version] SOURCE_DIR", file=sys.stderr)
        sys.exit(2)
