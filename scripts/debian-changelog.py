#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the Debian changelog of the packages from CHANGELOG.md: one entry per release,
newest first, each change a wrapped item, dated at the start (UTC) of the release's day.

    debian-changelog.py CHANGELOG.md MAINTAINER > changelog

The section "Unreleased" is left out; a release's plain paragraphs and its bullets become
items, under the heading (Added, Changed, Fixed, ...) they stand in.
"""
import datetime
import email.utils
import re
import sys
import textwrap

# A release's version, as Semantic Versioning writes it: MAJOR.MINOR.PATCH[-PRE-RELEASE].
VERSION = r"\d+\.\d+\.\d+(?:-[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?"
RELEASE = re.compile(rf"^## \[({VERSION})\] - (\d{{4}}-\d{{2}}-\d{{2}})$")


def debian_version(version):
    """A version as Debian writes it: a pre-release's '-' as '~', which sorts before the
    release (0.4.0~rc.1 < 0.4.0)."""
    return version.replace("-", "~", 1)


def plain(text):
    """Markdown's code spans and links as plain text."""
    text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
    return text.replace("`", "")


def releases(lines):
    """(version, date, [item text]) for each release, as CHANGELOG.md lists them."""
    found = []
    items = None
    heading = ""
    in_paragraph = False  # the last line was a plain paragraph's, which the next continues
    for line in lines:
        match = RELEASE.match(line)
        continues = in_paragraph
        in_paragraph = False
        if match:
            items = []
            heading = ""
            found.append((match.group(1), match.group(2), items))
        elif line.startswith("## "):
            items = None  # Unreleased, or a section that is no release
        elif items is None:
            continue
        elif line.startswith("### "):
            heading = line[4:].strip()
        elif line.startswith("- "):
            items.append((heading, line[2:].strip()))
        elif (line.startswith("  ") or continues) and line.strip() and items:
            items[-1] = (items[-1][0], items[-1][1] + " " + line.strip())
            in_paragraph = continues
        elif line.strip() and not line.startswith("["):
            items.append(("", line.strip()))
            in_paragraph = True
    return found


def entry(version, date, items, maintainer):
    """One Debian changelog entry; every line within 80 columns."""
    out = [f"tevorlin ({debian_version(version)}) unstable; urgency=medium", ""]
    for heading, text in items:
        text = plain(text)
        if heading:
            text = f"{heading}: {text}"
        out.extend(textwrap.wrap(text, width=78, initial_indent="  * ",
                                 subsequent_indent="    ", break_on_hyphens=False))
    day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
        hour=0, tzinfo=datetime.timezone.utc)
    out.extend(["", f" -- {maintainer}  {email.utils.format_datetime(day)}", ""])
    return "\n".join(out)


def main(argv):
    if len(argv) != 2:
        print("usage: debian-changelog.py CHANGELOG.md MAINTAINER", file=sys.stderr)
        return 2
    with open(argv[0], encoding="utf-8") as changelog:
        found = releases(changelog.read().splitlines())
    if not found:
        print(f"debian-changelog.py: no release in {argv[0]}", file=sys.stderr)
        return 1
    sys.stdout.write("\n".join(entry(v, d, items, argv[1]) for v, d, items in found))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
