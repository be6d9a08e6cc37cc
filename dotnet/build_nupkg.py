# SPDX-License-Identifier: MIT
"""Writes the NuGet package Tevorlin.VERSION.nupkg, byte for byte the same for the same inputs
(members in a fixed order, dated SOURCE_DATE_EPOCH, else 1980-01-01): the nuspec, the managed
assembly and its XML docs under lib/net45/, and each native library under
runtimes/RID/native/, where NuGet and the assembly's loader look for them. `nuget pack` would
name a part by a random GUID and date every member now, so the package is written here, with
the parts an Open Packaging Conventions reader (NuGet's own) requires.

    python3 build_nupkg.py NUSPEC ASSEMBLY_DIR OUTPUT_DIR RID=LIBRARY...
"""
import hashlib
import os
import re
import sys
import time
import zipfile
from pathlib import Path

# The file name each runtime looks for (DllImport("tevorlin") on it, and the loader).
NATIVE_NAMES = {"win-x86": "tevorlin.dll", "win-x64": "tevorlin.dll", "linux-x64": "libtevorlin.so"}


def content_types(extensions) -> bytes:
    defaults = "".join(f'<Default Extension="{extension}" ContentType="application/octet" />'
                       for extension in sorted(extensions))
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml" />'
            '<Default Extension="psmdcp" ContentType="application/vnd.openxmlformats-package.core-properties+xml" />'
            f"{defaults}</Types>").encode()


def relationships(nuspec_name: str, properties_name: str) -> bytes:
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Type="http://schemas.microsoft.com/packaging/2010/07/manifest" '
            f'Target="/{nuspec_name}" Id="Rmanifest" />'
            '<Relationship Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" '
            f'Target="/{properties_name}" Id="Rproperties" /></Relationships>').encode()


def core_properties(package_id: str, version: str, description: str) -> bytes:
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<coreProperties xmlns:dc="http://purl.org/dc/elements/1.1/" '
            'xmlns="http://schemas.openxmlformats.org/package/2006/metadata/core-properties">'
            f"<dc:creator>The Tevorlin authors</dc:creator><dc:description>{description}</dc:description>"
            f"<dc:identifier>{package_id}</dc:identifier><version>{version}</version>"
            "<lastModifiedBy>tevorlin build_nupkg.py</lastModifiedBy></coreProperties>").encode()


def main(nuspec: str, assembly_dir: str, output_dir: str, *natives: str) -> int:
    manifest = Path(nuspec).read_bytes()
    text = manifest.decode()
    package_id = re.search(r"<id>([^<]+)</id>", text).group(1)
    version = re.search(r"<version>([^<]+)</version>", text).group(1)
    description = re.search(r"<description>([^<]+)</description>", text).group(1)
    files = {}
    for name in ("Tevorlin.dll", "Tevorlin.xml"):
        files[f"lib/net45/{name}"] = Path(assembly_dir, name).read_bytes()
    for native in natives:
        rid, library = native.split("=", 1)
        files[f"runtimes/{rid}/native/{NATIVE_NAMES[rid]}"] = Path(library).read_bytes()

    nuspec_name = f"{package_id}.nuspec"
    # The core properties' part named by the package's content, where NuGet names it by chance.
    digest = hashlib.sha256(manifest)
    for name, data in sorted(files.items()):
        digest.update(name.encode() + b"\0" + data)
    properties_name = f"package/services/metadata/core-properties/{digest.hexdigest()[:32]}.psmdcp"
    members = {"_rels/.rels": relationships(nuspec_name, properties_name), nuspec_name: manifest}
    members.update(sorted(files.items()))
    members[properties_name] = core_properties(package_id, version, description)
    extensions = {name.rsplit(".", 1)[-1] for name in [nuspec_name, *files]}
    members["[Content_Types].xml"] = content_types(extensions)

    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)
    stamp = time.gmtime(epoch)[:6]
    package = Path(output_dir, f"{package_id}.{version}.nupkg")
    with zipfile.ZipFile(package, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members.items():
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
