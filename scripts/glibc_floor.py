# SPDX-License-Identifier: MIT
"""The oldest glibc an ELF file loads on, read from the symbol versions it needs (its
.gnu.version_r), and the manylinux tags that follow from it (PEP 600).

    python3 glibc_floor.py FILE...                 each file's needs and floor
    python3 glibc_floor.py check FLOOR FILE...     fails for a file that needs a newer glibc
                                                   (FLOOR "static": one needing no library)
    python3 glibc_floor.py tag FLOOR ARCH FILE...  the wheel's platform tag: the newer of FLOOR,
                                                   the oldest glibc supported, and the files' own
"""
import struct
import sys
import zipfile
from pathlib import Path

SHT_DYNAMIC = 6
SHT_GNU_VERNEED = 0x6FFFFFFE
DT_NEEDED = 1
# PEP 600's names for the tags that came before it.
LEGACY_TAGS = {(2, 5): "manylinux1", (2, 12): "manylinux2010", (2, 17): "manylinux2014"}


class ElfFile:
    """The libraries and versions an ELF file's dynamic part asks for."""

    def __init__(self, data: bytes, name: str):
        if data[:4] != b"\x7fELF":
            raise ValueError(f"{name}: not an ELF file")
        wide = data[4] == 2
        self.order = "<" if data[5] == 1 else ">"
        self.data = data
        if wide:
            shoff, = self.unpack("Q", 0x28)
            shentsize, shnum = self.unpack("HH", 0x3A)
        else:
            shoff, = self.unpack("I", 0x20)
            shentsize, shnum = self.unpack("HH", 0x2E)
        header = "IIQQQQIIQQ" if wide else "IIIIIIIIII"
        self.sections = [self.unpack(header, shoff + i * shentsize) for i in range(shnum)]
        self.wide = wide
        self.needed = []      # DT_NEEDED, in order
        self.versions = {}    # library -> version names it needs
        for section in self.sections:
            kind, offset, size, link, info = section[1], section[4], section[5], section[6], section[7]
            if kind == SHT_DYNAMIC:
                self.read_needed(offset, size, self.sections[link][4])
            elif kind == SHT_GNU_VERNEED:
                self.read_verneed(offset, info, self.sections[link][4])

    def unpack(self, layout, offset):
        return struct.unpack_from(self.order + layout, self.data, offset)

    def string(self, table, offset):
        start = table + offset
        return self.data[start:self.data.index(b"\0", start)].decode()

    def read_needed(self, offset, size, strings):
        entry = "qQ" if self.wide else "iI"
        step = struct.calcsize(entry)
        for at in range(offset, offset + size, step):
            tag, value = self.unpack(entry, at)
            if tag == DT_NEEDED:
                self.needed.append(self.string(strings, value))

    def read_verneed(self, offset, count, strings):
        for _ in range(count):
            _, aux_count, file, aux, following = self.unpack("HHIII", offset)
            names = self.versions.setdefault(self.string(strings, file), [])
            at = offset + aux
            for _ in range(aux_count):
                _, _, _, name, next_aux = self.unpack("IHHII", at)
                names.append(self.string(strings, name))
                at += next_aux
            offset += following

    def glibc_floor(self):
        """The newest GLIBC_x.y asked for, as (x, y); None if none is."""
        found = [parse_version(name[6:]) for names in self.versions.values()
                 for name in names if name.startswith("GLIBC_2.")]
        return max(found, default=None)


def parse_version(text):
    return tuple(int(part) for part in text.split("."))


def elf_files(path):
    """Each ELF file of a path: the file itself, every library inside a wheel, or inside each
    wheel of a folder."""
    path = Path(path)
    if path.is_dir():
        for wheel in sorted(path.glob("*.whl")):
            yield from elf_files(wheel)
    elif path.suffix == ".whl":
        with zipfile.ZipFile(path) as wheel:
            for member in wheel.namelist():
                if ".so" in Path(member).name:
                    yield ElfFile(wheel.read(member), f"{path.name}:{member}")
    else:
        yield ElfFile(path.read_bytes(), str(path))


def shown(version):
    return ".".join(map(str, version)) if version else "none"


def check(floor, paths):
    failures = 0
    for path in paths:
        for elf in elf_files(path):
            needs = "; ".join(f"{library} {' '.join(names)}" for library, names in elf.versions.items())
            if floor == "static":
                if elf.needed:
                    print(f"{path}: needs {', '.join(elf.needed)}, not only the kernel", file=sys.stderr)
                    failures += 1
            elif (elf.glibc_floor() or (0,)) > parse_version(floor):
                print(f"{path}: needs glibc {shown(elf.glibc_floor())}, above {floor} ({needs})",
                      file=sys.stderr)
                failures += 1
    return 1 if failures else 0


def tag(floor, arch, paths):
    version = max([parse_version(floor)] + [elf.glibc_floor() or (0,) for path in paths
                                             for elf in elf_files(path)])
    tags = [f"manylinux_{version[0]}_{version[1]}_{arch}"]
    if version in LEGACY_TAGS:
        tags.append(f"{LEGACY_TAGS[version]}_{arch}")
    return ".".join(tags)


def main(arguments):
    if arguments[:1] == ["check"] and len(arguments) >= 3:
        return check(arguments[1], arguments[2:])
    if arguments[:1] == ["tag"] and len(arguments) >= 4:
        print(tag(arguments[1], arguments[2], arguments[3:]))
        return 0
    if arguments and arguments[0] not in ("check", "tag"):
        for path in arguments:
            for elf in elf_files(path):
                print(f"{path}: glibc {shown(elf.glibc_floor())}; needs {', '.join(elf.needed) or 'nothing'}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
