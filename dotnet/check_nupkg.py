# SPDX-License-Identifier: MIT
"""Checks a .nupkg as NuGet reads it: named ID.VERSION.nupkg after its one nuspec, at the root
as ID.nuspec, with the metadata NuGet requires and the project's version; part names NuGet
and the Open Packaging Conventions accept, each extension given a content type, the manifest's
relationship; the assembly and its XML docs under lib/net45/; and under runtimes/RID/native/
exactly the native libraries of the RIDs given, each of the format its RID names.

    python3 check_nupkg.py PACKAGE VERSION RID...
"""
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

# RID: the native library's file name, and its format (PE machine, or ELF class and machine).
NATIVES = {"win-x86": ("tevorlin.dll", ("PE", 0x14C)), "win-x64": ("tevorlin.dll", ("PE", 0x8664)),
           "linux-x64": ("libtevorlin.so", ("ELF", 2, 62))}
NUSPEC_NAMESPACES = {"http://schemas.microsoft.com/packaging/2010/07/nuspec.xsd",
                     "http://schemas.microsoft.com/packaging/2011/08/nuspec.xsd",
                     "http://schemas.microsoft.com/packaging/2012/06/nuspec.xsd",
                     "http://schemas.microsoft.com/packaging/2013/01/nuspec.xsd",
                     "http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd"}
PACKAGING_PARTS = re.compile(r"^(\[Content_Types\]\.xml|_rels/\.rels|package/services/metadata/"
                             r"core-properties/[0-9a-f]+\.psmdcp)$")


def binary_format(data: bytes):
    """("PE", machine) for a PE image, ("ELF", class, machine) for an ELF file, else None."""
    if data[:2] == b"MZ" and len(data) > 0x40:
        offset = struct.unpack_from("<I", data, 0x3C)[0]
        if data[offset:offset + 4] == b"PE\0\0":
            return ("PE", struct.unpack_from("<H", data, offset + 4)[0])
    if data[:4] == b"\x7fELF":
        return ("ELF", data[4], struct.unpack_from("<H", data, 18)[0])
    return None


def is_managed(data: bytes) -> bool:
    """Whether a PE image has a CLI header (data directory 14), as a .NET assembly does."""
    offset = struct.unpack_from("<I", data, 0x3C)[0] + 24
    directories = offset + (96 if struct.unpack_from("<H", data, offset)[0] == 0x10B else 112)
    return struct.unpack_from("<I", data, directories + 14 * 8)[0] != 0


def check(package: Path, version: str, rids) -> list:
    problems = []
    with zipfile.ZipFile(package) as archive:
        names = archive.namelist()
        lowered = [name.lower() for name in names]
        for name in names:
            if "\\" in name or name.startswith("/") or ".." in name.split("/") or name.endswith("/"):
                problems.append(f"part name {name!r} is not a relative file name with '/'")
        if len(set(lowered)) != len(lowered):
            problems.append("two parts' names differ only in case")

        nuspecs = [name for name in names if name.endswith(".nuspec")]
        if len(nuspecs) != 1 or "/" in nuspecs[0]:
            return problems + [f"expected one nuspec at the root, found {nuspecs}"]
        root = ElementTree.fromstring(archive.read(nuspecs[0]))
        namespace = root.tag[1:].split("}")[0] if root.tag.startswith("{") else ""
        if namespace not in NUSPEC_NAMESPACES or root.tag != f"{{{namespace}}}package":
            problems.append(f"the nuspec's root is {root.tag}, not a nuspec schema's package")
        metadata = {child.tag.split("}")[-1]: (child.text or "").strip()
                    for child in root.find(f"{{{namespace}}}metadata")}
        for field in ("id", "version", "authors", "description"):
            if not metadata.get(field):
                problems.append(f"the nuspec has no {field}")
        package_id = metadata.get("id", "")
        if not re.fullmatch(r"[A-Za-z0-9_]+(?:[.-][A-Za-z0-9_]+)*", package_id) or len(package_id) > 100:
            problems.append(f"{package_id!r} is not a NuGet package id")
        if metadata.get("version") != version:
            problems.append(f"the nuspec's version is {metadata.get('version')!r}, not {version}")
        if nuspecs[0] != f"{package_id}.nuspec" or package.name != f"{package_id}.{version}.nupkg":
            problems.append(f"{package.name} and {nuspecs[0]} are not named {package_id}.{version}")

        types = ElementTree.fromstring(archive.read("[Content_Types].xml"))
        extensions = {element.get("Extension", "").lower() for element in types}
        for name in names:
            suffix = name.rsplit("/", 1)[-1].rsplit(".", 1)[-1].lower()  # ".rels" is "rels"
            if name != "[Content_Types].xml" and suffix not in extensions:
                problems.append(f"{name} has no content type")
        targets = {element.get("Target") for element in ElementTree.fromstring(archive.read("_rels/.rels"))}
        if f"/{nuspecs[0]}" not in targets or any(target[1:] not in names for target in targets):
            problems.append(f"_rels/.rels names {sorted(targets)}, not the nuspec and parts present")

        natives = {}
        for name in names:
            parts = name.split("/")
            if name in nuspecs or PACKAGING_PARTS.match(name):
                continue
            if parts[0] == "lib":
                if parts[1:] not in (["net45", "Tevorlin.dll"], ["net45", "Tevorlin.xml"]):
                    problems.append(f"{name}: lib/ holds only lib/net45/Tevorlin.dll and .xml")
            elif parts[0] == "runtimes" and len(parts) == 4 and parts[2] == "native":
                natives[parts[1]] = name
            else:
                problems.append(f"{name} is neither the assembly nor a native library")
        assembly = archive.read("lib/net45/Tevorlin.dll") if "lib/net45/Tevorlin.dll" in names else b""
        if not assembly or binary_format(assembly) != ("PE", 0x14C) or not is_managed(assembly):
            problems.append("lib/net45/Tevorlin.dll is not a .NET assembly")
        if "lib/net45/Tevorlin.xml" in names:
            ElementTree.fromstring(archive.read("lib/net45/Tevorlin.xml"))  # well-formed docs
        else:
            problems.append("lib/net45/ has no XML docs")
        if sorted(natives) != sorted(rids):
            problems.append(f"native libraries for {sorted(natives)}, expected {sorted(rids)}")
        for rid, name in natives.items():
            file_name, expected_format = NATIVES.get(rid, ("", None))
            if name != f"runtimes/{rid}/native/{file_name}":
                problems.append(f"{name}: the library of {rid} is runtimes/{rid}/native/{file_name}")
            elif binary_format(archive.read(name)) != expected_format:
                problems.append(f"{name} is not of {rid}'s format")
    return problems


def main(package: str, version: str, *rids: str) -> int:
    problems = check(Path(package), version, rids)
    for problem in problems:
        print(f"{package}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
