// SPDX-License-Identifier: MIT
// A build step, run on the linked shared object: each weak reference whose version is above a
// floor (GLIBC_2.17) is made unversioned, and the version need it alone held is removed. The
// linker gives a weak reference the version of the definition it saw, and so makes the object
// refuse to load where that version is missing, though the code asks whether the symbol exists
// and does without it; unversioned, the reference binds to the symbol where the C library has
// it and is null where it has not.
//   unversion_weak_references GLIBC_2.17 libtevorlin.so.0.3.0
#include <elf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <typename T>
T readAt(const Bytes& file, std::size_t offset) {
    T value;
    if (offset > file.size() || file.size() - offset < sizeof value) {
        throw std::runtime_error("truncated ELF file");
    }
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

template <typename T>
void writeAt(Bytes& file, std::size_t offset, const T& value) {
    std::memcpy(file.data() + offset, &value, sizeof value);
}

// The (major, minor) of a "GLIBC_2.33"-style version name; {0, 0} for any other name.
std::pair<unsigned, unsigned> glibcVersion(const std::string& name) {
    unsigned major = 0;
    unsigned minor = 0;
    if (std::sscanf(name.c_str(), "GLIBC_%u.%u", &major, &minor) != 2) {
        return {0, 0};
    }
    return {major, minor};
}

struct Sections {
    Elf64_Shdr dynsym{}, versym{}, verneed{}, dynstr{};
};

Sections findSections(const Bytes& file) {
    const auto header = readAt<Elf64_Ehdr>(file, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        throw std::runtime_error("not a 64-bit little-endian ELF file");
    }
    Sections found;
    std::vector<Elf64_Shdr> all;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        all.push_back(readAt<Elf64_Shdr>(file, header.e_shoff + i * header.e_shentsize));
    }
    for (const auto& section : all) {
        if (section.sh_type == SHT_DYNSYM) {
            found.dynsym = section;
            found.dynstr = all.at(section.sh_link);
        } else if (section.sh_type == SHT_GNU_versym) {
            found.versym = section;
        } else if (section.sh_type == SHT_GNU_verneed) {
            found.verneed = section;
        }
    }
    return found;
}

// Removes the version need whose index is `index` from its file's list; false if none has it.
bool removeNeed(Bytes& file, const Sections& s, Elf64_Half index) {
    std::size_t need = s.verneed.sh_offset;
    for (std::size_t n = 0; n < s.verneed.sh_info; ++n) {
        auto entry = readAt<Elf64_Verneed>(file, need);
        std::size_t previous = 0;
        std::size_t aux = need + entry.vn_aux;
        for (std::size_t a = 0; a < entry.vn_cnt; ++a) {
            const auto version = readAt<Elf64_Vernaux>(file, aux);
            if (version.vna_other == index) {
                if (entry.vn_cnt == 1) {
                    throw std::runtime_error("the only version needed of a library");
                }
                const bool last = version.vna_next == 0;
                if (previous == 0) {
                    entry.vn_aux += version.vna_next;  // not the last: the only one throws above
                } else {
                    auto before = readAt<Elf64_Vernaux>(file, previous);
                    before.vna_next = last ? 0 : before.vna_next + version.vna_next;
                    writeAt(file, previous, before);
                }
                entry.vn_cnt = static_cast<Elf64_Half>(entry.vn_cnt - 1);
                writeAt(file, need, entry);
                writeAt(file, aux, Elf64_Vernaux{});
                return true;
            }
            previous = aux;
            aux += version.vna_next;
        }
        need += entry.vn_next;
    }
    return false;
}

// The version name of each version need's index.
std::vector<std::string> needNames(const Bytes& file, const Sections& s) {
    std::vector<std::string> names(0x8000);
    std::size_t need = s.verneed.sh_offset;
    for (std::size_t n = 0; n < s.verneed.sh_info; ++n) {
        const auto entry = readAt<Elf64_Verneed>(file, need);
        std::size_t aux = need + entry.vn_aux;
        for (std::size_t a = 0; a < entry.vn_cnt; ++a) {
            const auto version = readAt<Elf64_Vernaux>(file, aux);
            names.at(version.vna_other & 0x7fff) =
                reinterpret_cast<const char*>(file.data() + s.dynstr.sh_offset + version.vna_name);
            aux += version.vna_next;
        }
        need += entry.vn_next;
    }
    return names;
}

void unversionWeakReferences(Bytes& file, std::pair<unsigned, unsigned> floor) {
    const Sections s = findSections(file);
    if (s.versym.sh_size == 0 || s.verneed.sh_size == 0) {
        return;  // nothing versioned
    }
    const auto names = needNames(file, s);
    const std::size_t count = s.dynsym.sh_size / sizeof(Elf64_Sym);
    std::set<Elf64_Half> dropped;
    std::set<Elf64_Half> kept;
    for (std::size_t i = 0; i < count; ++i) {
        const auto symbol = readAt<Elf64_Sym>(file, s.dynsym.sh_offset + i * sizeof(Elf64_Sym));
        const std::size_t versymAt = s.versym.sh_offset + i * sizeof(Elf64_Half);
        const auto index = static_cast<Elf64_Half>(readAt<Elf64_Half>(file, versymAt) & 0x7fff);
        if (index < 2) {
            continue;  // local or unversioned already
        }
        if (symbol.st_shndx == SHN_UNDEF && ELF64_ST_BIND(symbol.st_info) == STB_WEAK &&
            glibcVersion(names.at(index)) > floor) {
            writeAt(file, versymAt, static_cast<Elf64_Half>(VER_NDX_GLOBAL));
            dropped.insert(index);
        } else {
            kept.insert(index);
        }
    }
    for (const Elf64_Half index : dropped) {
        if (!kept.contains(index) && !removeNeed(file, s, index)) {
            throw std::runtime_error("a version index without its need");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || glibcVersion(argv[1]) == std::pair<unsigned, unsigned>{0, 0}) {
        std::fprintf(stderr, "usage: unversion_weak_references GLIBC_X.Y SHARED_OBJECT\n");
        return 2;
    }
    try {
        Bytes file;
        {
            std::ifstream in(argv[2], std::ios::binary);
            if (!in) {
                throw std::runtime_error("cannot be read");
            }
            file.assign(std::istreambuf_iterator<char>(in), {});
        }
        unversionWeakReferences(file, glibcVersion(argv[1]));
        std::ofstream out(argv[2], std::ios::binary | std::ios::in);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
        if (!out.flush()) {
            throw std::runtime_error("cannot be written");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unversion_weak_references: %s: %s\n", argv[2], error.what());
        return 1;
    }
    return 0;
}
