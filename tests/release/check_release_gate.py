#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/release-gate.py on small release trees made in WORK_DIR, without tags but where a
case says: each case the files that differ from a release of 0.4.0 after 0.3.0, and the
version released, or the reason it is refused (never with a traceback).

    check_release_gate.py SOURCE_DIR WORK_DIR
"""
import shutil
import subprocess
import sys
from pathlib import Path


def cmake(version):
    return f"cmake_minimum_required(VERSION 3.25)\nproject(Example\n    VERSION {version}\n" \
           "    LANGUAGES CXX)\n"


def changelog(*entries, unreleased=""):
    """A CHANGELOG.md with these (heading, version) entries, newest first."""
    body = "".join(f"## [{version}]{heading}\n\n- Changes of {version}.\n\n"
                   for version, heading in entries)
    return f"# Changelog\n\n## [Unreleased]\n{unreleased}\n{body}"


def debian(version):
    return f"tevorlin ({version}) unstable; urgency=medium\n\n  * Changes.\n\n" \
           " -- Someone <someone@example.org>  Fri, 25 Dec 2026 00:00:00 +0000\n"


RELEASE = {
    "CMakeLists.txt": cmake("0.4.0"),
    "CHANGELOG.md": changelog(("0.4.0", " - 2026-12-26"), ("0.3.0", " - 2026-12-25")),
    "debian/changelog": debian("0.4.0"),
    "js/package.json.in": '{\n  "name": "example",\n  "version": "@PROJECT_VERSION@"\n}\n',
    "python/_version.py.in": '__version__ = "@PROJECT_VERSION@"\n',
}
RC = {
    "CHANGELOG.md": changelog(("0.4.0-rc.1", " - 2026-12-26"), ("0.3.0", " - 2026-12-25")),
    "debian/changelog": debian("0.4.0~rc.1"),
    "js/package.json.in": '{"version": "@PROJECT_VERSION@-rc.1"}\n',
    "python/_version.py.in": '__version__ = "@PROJECT_VERSION@rc1"\n',
}

class Released(str):
    """The version a case releases (a plain string is the reason it is refused)."""


# (name, the files that differ from RELEASE (None: left out), tag, the version released or
# the reason refused)
CASES = [
    ("a raised version, its dated entry, every package in step", {}, None, Released("0.4.0")),
    ("a tag above the version counts for nothing", {}, "v9.0.0", Released("0.4.0")),
    ("a pre-release", RC, None, Released("0.4.0-rc.1")),
    ("the release after its pre-release", {"CHANGELOG.md": changelog(
        ("0.4.0", " - 2026-12-27"), ("0.4.0-rc.2", " - 2026-12-26"),
        ("0.4.0-rc.1", " - 2026-12-25"))}, None, Released("0.4.0")),
    ("a pre-release after the one before it", dict(RC, **{
        "CHANGELOG.md": changelog(("0.4.0-rc.2", " - 2026-12-27"),
                                  ("0.4.0-rc.1", " - 2026-12-26")),
        "debian/changelog": debian("0.4.0~rc.2"),
        "js/package.json.in": '{"version": "@PROJECT_VERSION@-rc.2"}\n',
        "python/_version.py.in": '__version__ = "@PROJECT_VERSION@rc2"\n'}), None,
     Released("0.4.0-rc.2")),
    ("the first release, with none before it",
     {"CHANGELOG.md": changelog(("0.4.0", " - 2026-12-26"))}, None, Released("0.4.0")),

    ("entries under Unreleased", {"CHANGELOG.md": changelog(
        ("0.4.0", " - 2026-12-26"), ("0.3.0", " - 2026-12-25"), unreleased="\n- Unfinished.\n")},
     None, "holds entries under [Unreleased]"),
    ("entries under an Unreleased that ends the file",
     {"CHANGELOG.md": changelog() + "- Unfinished.\n"}, None, "holds entries under [Unreleased]"),
    ("project(VERSION) raised without a dated entry", {"CMakeLists.txt": cmake("0.4.1")}, None,
     "project(VERSION) is 0.4.1, but CHANGELOG.md's newest dated entry is 0.4.0"),
    ("project(VERSION) of two numbers", {"CMakeLists.txt": cmake("1.0")}, None,
     "project(VERSION) is 1.0"),
    ("no project(VERSION)", {"CMakeLists.txt": "project(Example)\n"}, None,
     "CMakeLists.txt has no project(... VERSION ...)"),
    ("debian/changelog not made again", {"debian/changelog": debian("0.3.0")}, None,
     "debian/changelog gives 0.3.0, not 0.4.0"),
    ("a pre-release spelt the npm way in debian/changelog",
     dict(RC, **{"debian/changelog": debian("0.4.0-rc.1")}), None,
     "debian/changelog gives 0.4.0-rc.1, not 0.4.0~rc.1"),
    ("the npm version written by hand", {"js/package.json.in": '{"version": "0.3.0"}\n'}, None,
     "js/package.json.in gives 0.3.0, not 0.4.0"),
    ("the Python version written by hand", {"python/_version.py.in": '__version__ = "0.3.0"\n'},
     None, "python/_version.py.in gives 0.3.0, not 0.4.0"),
    ("a pre-release PEP 440 cannot spell", dict(RC, **{"CHANGELOG.md": changelog(
        ("0.4.0-preview.1", " - 2026-12-26"), ("0.3.0", " - 2026-12-25"))}), None,
     "0.4.0-preview.1 has no spelling in PEP 440"),
    ("the version not raised", {"CHANGELOG.md": changelog(
        ("0.4.0", " - 2026-12-26"), ("0.4.0", " - 2026-12-25"))}, None,
     "the version, 0.4.0, is not above the last release's, 0.4.0"),
    ("a version below the last release", {"CHANGELOG.md": changelog(
        ("0.4.0", " - 2026-12-26"), ("0.10.0", " - 2026-12-25"))}, None,
     "the version, 0.4.0, is not above the last release's, 0.10.0"),
    ("a pre-release after its release", dict(RC, **{"CHANGELOG.md": changelog(
        ("0.4.0-rc.1", " - 2026-12-27"), ("0.4.0", " - 2026-12-26"))}), None,
     "the version, 0.4.0-rc.1, is not above the last release's, 0.4.0"),
    ("a month that is no month", {"CHANGELOG.md": changelog(
        ("0.4.0", " - 2026-13-45"), ("0.3.0", " - 2026-12-25"))}, None,
     "entry for 0.4.0 is dated 2026-13-45, which is no day"),
    ("the last release on a day that is no day", {"CHANGELOG.md": changelog(
        ("0.4.0", " - 2026-12-26"), ("0.3.0", " - 2026-02-30"))}, None,
     "entry for 0.3.0 is dated 2026-02-30, which is no day"),
    ("an undated release", {"CHANGELOG.md": changelog(
        ("0.4.0", ""), ("0.3.0", " - 2026-12-25"))}, None, "heading '## [0.4.0]' is not"),
    ("a heading's version of two numbers", {"CHANGELOG.md": changelog(
        ("1.0", " - 2026-12-26"), ("0.3.0", " - 2026-12-25"))}, None,
     "heading '## [1.0] - 2026-12-26' is not"),
    ("no dated entry at all", {"CHANGELOG.md": changelog()}, None, "has no dated entry"),
    ("no changelog", {"CHANGELOG.md": None}, None, "cannot read CHANGELOG.md"),
    ("a changelog that is not text", {"CHANGELOG.md": b"\xff\xfe## [0.4.0]\n"}, None,
     "cannot read CHANGELOG.md"),
    ("no debian/changelog", {"debian/changelog": None}, None, "cannot read debian/changelog"),
    ("a debian/changelog without a version", {"debian/changelog": "\n"}, None,
     "debian/changelog names no version"),
]


def git(repository, *arguments):
    subprocess.run(["git", "-C", str(repository), "-c", "user.name=Test",
                    "-c", "user.email=test@example.org", *arguments],
                   check=True, capture_output=True)


def repository(work, index, changes, tag):
    """A tree holding RELEASE with these changes; where a tag is given, a repository of one
    commit, tagged so (the gate reads the tree alone, so the others need no git)."""
    path = work / f"case{index}"
    shutil.rmtree(path, ignore_errors=True)
    for name, content in dict(RELEASE, **changes).items():
        if content is None:
            continue
        (path / name).parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, bytes):
            (path / name).write_bytes(content)
        else:
            (path / name).write_text(content)
    if tag:
        git(path, "init", "-q")
        git(path, "add", "-A")
        git(path, "commit", "-q", "-m", "release")
        git(path, "tag", "-a", tag, "-m", tag)
    return path


def main(source, work):
    gate = source / "scripts/release-gate.py"
    failures = 0
    for index, (name, changes, tag, expected) in enumerate(CASES):
        path = repository(work, index, changes, tag)
        done = subprocess.run([sys.executable, str(gate), str(path)], capture_output=True,
                              text=True)
        is_release = isinstance(expected, Released)
        if "Traceback" in done.stderr:
            problem = f"a traceback: {done.stderr}"
        elif is_release and (done.returncode, done.stdout) != (0, expected + "\n"):
            problem = f"refused ({done.returncode}): {done.stderr.strip()}"
        elif not is_release and (done.returncode != 1 or expected not in done.stderr):
            problem = f"expected '{expected}', got {done.returncode}: {done.stderr.strip()}"
        else:
            continue
        print(f"FAILED: {name}: {problem}", file=sys.stderr)
        failures += 1
    print(f"{len(CASES) - failures} of {len(CASES)} release gate cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1]), Path(sys.argv[2])))
