// SPDX-License-Identifier: MIT
// A C++ host: the typical call through the installed header and library.
#include <tevorlin.h>

#include <array>
#include <cstdint>
#include <cstdio>

int hostHelperChecksAsserts();

int main() {
    std::array<int32_t, TEVORLIN_TABLE_SIZE> table{};
    if (GeneratedGammaCurve(table.data(), 2.2, 16, 255, 1, 0) != TEVORLIN_OK || table[13] != 14 ||
        table[255] != 4060) {
        std::fprintf(stderr, "unexpected table\n");
        return 1;
    }
    if (hostHelperChecksAsserts() != 1) {
        std::fprintf(stderr, "the host's own code was built with NDEBUG\n");
        return 1;
    }
    std::printf("consumer: Tevorlin %s works\n", TEVORLIN_VERSION_STRING);
    return 0;
}
