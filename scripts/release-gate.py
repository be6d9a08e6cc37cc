#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whether the checkout may be released, from what the tree holds alone (tags do not travel
with a landed branch, so none is read): the release is CHANGELOG.md's newest dated entry, the
last release the dated entry below it. Refused, saying why, when
  - project(VERSION), debian/changelog, the npm package's and the Python package's versions
    and that entry disagree (project(VERSION), which CMake keeps to numbers, is compared
    without a pre-release's label: 0.4.0 for 0.4.0-rc.1);
  - the version is not above the last release's (Semantic Versioning's order, in which
    0.4.0-rc.1 comes before 0.4.0);
  - a release's heading is not ## [VERSION] - YYYY-MM-DD with a real date;
  - [Unreleased] holds entries.
Prints the version and exits 0, or the reasons on stderr and exits 1.

    release-gate.py SOURCE_DIR             the checks, then the version
    release-gate.py --version SOURCE_DIR   project(VERSION) alone, for a snapshot
"""
import datetime
import re
import runpy
import sys
from pathlib import Path

# The release heading's form and Debian's spelling of a version: debian/changelog's writer's.
_DEBIAN_CHANGELOG = runpy.run_path(str(Path(__file__).with_name("debian-changelog.py")))
VERSION = re.compile(_DEBIAN_CHANGELOG["VERSION"])
debian_version = _DEBIAN_CHANGELOG["debian_version"]
HEADING = re.compile(r"^## \[([^\]]*)\](.*)$", re.M)
# A pre-release as PEP 440 spells it: alpha.1 as a1, beta.2 as b2, rc.3 as rc3.
PEP_440_LABELS = {"alpha": "a", "beta": "b", "rc": "rc"}


class Refusal(Exception):
    """A reason the tree cannot be released, or read."""


def read(source, name):
    try:
        return (source / name).read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as error:
        raise Refusal(f"cannot read {name}: {error}") from None


def precedence(version):
    """A key that orders versions as Semantic Versioning does: numbers by value, a release
    after its pre-releases, numeric labels before others."""
    core, _, label = version.partition("-")
    numbers = tuple(int(part) for part in core.split("."))
    if not label:
        return numbers, 1, ()
    return numbers, 0, tuple((0, int(part), "") if part.isdigit() else (1, 0, part)
                             for part in label.split("."))


def python_version(version):
    """The version as PEP 440 spells it, or None where it has no spelling there."""
    core, _, label = version.partition("-")
    if not label:
        return core
    kind, _, number = label.partition(".")
    return f"{core}{PEP_440_LABELS[kind]}{number}" if kind in PEP_440_LABELS and \
        number.isdigit() else None


def project_version(source):
    """What project(VERSION) names in the top CMakeLists.txt."""
    match = re.search(r"^project\([^)]*?\bVERSION\s+(\S+)", read(source, "CMakeLists.txt"),
                      re.M | re.S)
    if not match:
        raise Refusal("CMakeLists.txt has no project(... VERSION ...)")
    return match.group(1)


def releases(changelog, found):
    """CHANGELOG.md's dated entries, newest first, as (version, date); a heading that is no
    release's, or a date that is no day, adds a reason to found."""
    dated = []
    for match in HEADING.finditer(changelog):
        version, rest = match.groups()
        if version == "Unreleased":
            continue
        date = re.fullmatch(r" - (\d{4}-\d{2}-\d{2})", rest)
        if not VERSION.fullmatch(version) or not date:
            found.append(f"CHANGELOG.md's heading '{match.group(0)}' is not "
                         "## [MAJOR.MINOR.PATCH[-PRE-RELEASE]] - YYYY-MM-DD")
            continue
        try:
            datetime.date.fromisoformat(date.group(1))
        except ValueError:
            found.append(f"CHANGELOG.md's entry for {version} is dated {date.group(1)}, "
                         "which is no day")
            continue
        dated.append((version, date.group(1)))
    return dated


def unreleased_entries(changelog):
    section = re.search(r"^## \[Unreleased\][^\n]*\n(.*?)(?=^## |\Z)", changelog, re.M | re.S)
    return bool(section and section.group(1).strip())


# Where each package's version is written, the pattern that finds it, and how the package
# spells a release's version.
PACKAGES = (
    ("debian/changelog", r"\A\S+ \(([^)]*)\)", debian_version),
    ("js/package.json.in", r'"version"\s*:\s*"([^"]*)"', lambda version: version),
    ("python/_version.py.in", r'^__version__ = "([^"]*)"', python_version),
)


def package_problems(source, project, version):
    """Where a package's version, with project(VERSION) put in where its template asks for
    it, is not the release's."""
    found = []
    for name, pattern, spelling in PACKAGES:
        match = re.search(pattern, read(source, name), re.M)
        if not match:
            found.append(f"{name} names no version")
            continue
        given = match.group(1).replace("@PROJECT_VERSION@", project)
        wanted = spelling(version)
        if wanted is None:
            found.append(f"{name}: {version} has no spelling in PEP 440 (its pre-releases are "
                         "-alpha.N, -beta.N and -rc.N)")
        elif given != wanted:
            remedy = ": make it again with scripts/debian-changelog.py" if name.startswith(
                "debian/") else ""
            found.append(f"{name} gives {given}, not {wanted} for {version}, CHANGELOG.md's "
                         f"newest dated entry{remedy}")
    return found


def problems(source):
    """Why this tree is no release, and the version it would release."""
    found = []
    changelog = read(source, "CHANGELOG.md")
    project = project_version(source)
    dated = releases(changelog, found)
    if unreleased_entries(changelog):
        found.append("CHANGELOG.md holds entries under [Unreleased]: move them into the "
                     "release's entry, ## [VERSION] - DATE")
    if not dated:
        found.append("CHANGELOG.md has no dated entry: add ## [VERSION] - DATE for the release")
        return found, project
    version = dated[0][0]
    core = version.partition("-")[0]
    if project != core:
        found.append(f"project(VERSION) is {project}, but CHANGELOG.md's newest dated entry is "
                     f"{version}: raise the one that is behind")
    found += package_problems(source, project, version)
    if len(dated) > 1 and precedence(version) <= precedence(dated[1][0]):
        found.append(f"the version, {version}, is not above the last release's, {dated[1][0]} "
                     "(the dated entry below it in CHANGELOG.md)")
    return found, version


def main(arguments):
    try:
        if len(arguments) == 2 and arguments[0] == "--version":
            print(project_version(Path(arguments[1])))
            return 0
        if len(arguments) != 1:
            print("usage: release-gate.py [--version] SOURCE_DIR", file=sys.stderr)
            return 2
        found, version = problems(Path(arguments[0]))
    except Refusal as refusal:
        found, version = [str(refusal)], None
    for problem in found:
        print(f"release: {problem}", file=sys.stderr)
    if found:
        return 1
    print(version)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
