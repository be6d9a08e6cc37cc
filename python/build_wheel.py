# SPDX-License-Identifier: MIT
"""Writes the tevorlin wheel from an assembled package folder (tevorlin/ with the library in
it), byte for byte the same for the same inputs: members sorted, dated SOURCE_DATE_EPOCH (else
1980-01-01), fixed permissions. OUTPUT_DIR holds the one wheel: any other is removed.

    python3 build_wheel.py PACKAGE_DIR VERSION PLATFORM_TAG LICENSE OUTPUT_DIR

PLATFORM_TAG manylinux:OLDEST_GLIBC:ARCH takes the manylinux tags from the library's symbol
versions (scripts/glibc_floor.py).
"""
import base64
import hashlib
import os
import sys
import time
import zipfile
from pathlib import Path


def record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def main(package_dir: str, version: str, tag: str, licence: str, output_dir: str) -> int:
    dist_info = f"tevorlin-{version}.dist-info"
    members = {}
    for path in sorted(Path(package_dir, "tevorlin").rglob("*")):
        if path.is_file() and "__pycache__" not in path.parts:
            members[path.relative_to(package_dir).as_posix()] = path.read_bytes()
    if tag.startswith("manylinux:"):
        # Beside the other scripts, which the release checks run; a pure wheel needs none.
        sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
        import glibc_floor  # pylint: disable=import-outside-toplevel
        _, oldest, arch = tag.split(":")
        tag = glibc_floor.tag(oldest, arch, sorted(Path(package_dir, "tevorlin").glob("*.so*")))
    members[f"{dist_info}/METADATA"] = (
        "Metadata-Version: 2.1\n"
        "Name: tevorlin\n"
        f"Version: {version}\n"
        "Summary: Gamma lookup tables for 8-bit input codes, from the Tevorlin library\n"
        "License: MIT\n"
        "Requires-Python: >=3.8\n").encode()
    members[f"{dist_info}/WHEEL"] = (
        "Wheel-Version: 1.0\n"
        "Generator: tevorlin build_wheel.py\n"
        "Root-Is-Purelib: false\n"
        + "".join(f"Tag: py3-none-{platform}\n" for platform in tag.split("."))).encode()
    members[f"{dist_info}/LICENSE"] = Path(licence).read_bytes()
    record = [record_line(name, data) for name, data in members.items()]
    record.append(f"{dist_info}/RECORD,,")
    members[f"{dist_info}/RECORD"] = ("\n".join(record) + "\n").encode()

    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)
    stamp = time.gmtime(epoch)[:6]
    wheel = Path(output_dir, f"tevorlin-{version}-py3-none-{tag}.whl")
    wheel.parent.mkdir(parents=True, exist_ok=True)
    for old in wheel.parent.glob("tevorlin-*.whl"):
        old.unlink()
    with zipfile.ZipFile(wheel, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members.items():
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = (0o755 if name.endswith((".so.0", ".dll")) else 0o644) << 16
            archive.writestr(info, data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
