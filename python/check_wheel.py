# SPDX-License-Identifier: MIT
"""Checks a built wheel as pip would read it: its name's tags match its WHEEL file's, RECORD
lists every member with its size and SHA-256, and the package holds its modules, py.typed and
the one library file for its platform.

    python3 check_wheel.py WHEEL LIBRARY_NAME     (WHEEL: the wheel, or the folder of the one wheel)
"""
import base64
import hashlib
import sys
import zipfile
from pathlib import Path


def main(wheel: str, library: str) -> int:
    if Path(wheel).is_dir():
        wheel, = Path(wheel).glob("*.whl")
    name, version, python, abi, platform = Path(wheel).stem.split("-")
    problems = []
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        dist_info = f"{name}-{version}.dist-info"
        tag_lines = archive.read(f"{dist_info}/WHEEL").decode().splitlines()
        named = [f"Tag: {python}-{abi}-{each}" for each in platform.split(".")]
        if sorted(line for line in tag_lines if line.startswith("Tag: ")) != sorted(named):
            problems.append(f"WHEEL names other tags than {python}-{abi}-{platform}")
        recorded = {}
        for line in archive.read(f"{dist_info}/RECORD").decode().splitlines():
            member, digest, size = line.rsplit(",", 2)
            recorded[member] = (digest, size)
        for member in names:
            if member == f"{dist_info}/RECORD":
                continue
            data = archive.read(member)
            digest = "sha256=" + base64.urlsafe_b64encode(
                hashlib.sha256(data).digest()).rstrip(b"=").decode()
            if recorded.get(member) != (digest, str(len(data))):
                problems.append(f"RECORD is wrong for {member}")
        expected = {f"tevorlin/{file}" for file in ("__init__.py", "__main__.py", "_library.py",
                                                    "_version.py", "curve_usage.txt", "py.typed",
                                                    library)}
        package = {member for member in names if member.startswith("tevorlin/")}
        if package != expected:
            problems.append(f"the package holds {sorted(package)}, not {sorted(expected)}")
    for problem in problems:
        print(f"{wheel}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
