#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/release-gate.py on small repositories made in WORK_DIR: each case a changelog, a
version and the tags before it, and whether a release is allowed (or the reason it is not).

    check_release_gate.py SOURCE_DIR WORK_DIR
"""
import shutil
import subprocess
import sys
from pathlib import Path

CMAKE = "project(Example\n    VERSION {version}\n    LANGUAGES CXX)\n"
RELEASED = "## [0.2.0] - 2026-01-10\n\n### Added\n- The first tables.\n"


def changelog(unreleased, entries):
    return "# Changelog\n\n## [Unreleased]\n" + unreleased + "\n" + entries


# (name, version, CHANGELOG.md, the commit tagged before HEAD, HEAD tagged too, the expected
# reason, or None for a release)
CASES = [
    ("a raised version, its dated entry, nothing unreleased", "0.3.0",
     changelog("", "## [0.3.0] - 2026-12-25\n\n- More.\n\n" + RELEASED), "v0.2.0", False, None),
    ("the tagged release itself, built again", "0.2.0",
     changelog("", RELEASED), None, True, None),
    ("entries under Unreleased", "0.3.0",
     changelog("\n### Added\n- Unfinished.\n", "## [0.3.0] - 2026-12-25\n\n- More.\n\n" +
               RELEASED), "v0.2.0", False, "holds entries under [Unreleased]"),
    ("no dated entry for the version", "0.3.0",
     changelog("", RELEASED), "v0.2.0", False, "no dated entry for 0.3.0"),
    ("the version not raised since its tag", "0.2.0",
     changelog("", RELEASED), "v0.2.0", False, "was not raised since the last release, v0.2.0"),
    ("a version below the last tag", "0.2.0",
     changelog("", RELEASED), "v0.10.0", False, "was not raised since the last release, v0.10.0"),
]


def git(repository, *arguments):
    subprocess.run(["git", "-C", str(repository), "-c", "user.name=Test",
                    "-c", "user.email=test@example.org", *arguments],
                   check=True, capture_output=True)


def repository(work, index, version, text, tag_before, tag_head):
    path = work / f"case{index}"
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    git(path, "init", "-q")
    (path / "CMakeLists.txt").write_text(CMAKE.format(version="0.0.1"))
    git(path, "add", "-A")
    git(path, "commit", "-q", "-m", "before")
    if tag_before:
        git(path, "tag", "-a", tag_before, "-m", "before")
    (path / "CMakeLists.txt").write_text(CMAKE.format(version=version))
    (path / "CHANGELOG.md").write_text(text)
    git(path, "add", "-A")
    git(path, "commit", "-q", "-m", "head")
    if tag_head:
        git(path, "tag", "-a", f"v{version}", "-m", "head")
    return path


def main(source, work):
    gate = source / "scripts/release-gate.py"
    failures = 0
    for index, (name, version, text, tag_before, tag_head, reason) in enumerate(CASES):
        path = repository(work, index, version, text, tag_before, tag_head)
        done = subprocess.run([sys.executable, str(gate), str(path)],
                              capture_output=True, text=True)
        allowed = done.returncode == 0 and done.stdout.strip() == version
        if reason is None and not allowed:
            print(f"FAILED: {name}: refused: {done.stderr.strip()}", file=sys.stderr)
            failures += 1
        elif reason is not None and (done.returncode != 1 or reason not in done.stderr):
            print(f"FAILED: {name}: expected '{reason}', got {done.returncode}: "
                  f"{done.stderr.strip()}", file=sys.stderr)
            failures += 1
    print(f"{len(CASES) - failures} of {len(CASES)} release gate cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1]), Path(sys.argv[2])))
