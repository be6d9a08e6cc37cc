/* SPDX-License-Identifier: MIT */
#include "table_digest.h"

#include "tevorlin.h"

/* Hashes each word's bytes by shifting, lowest first, so the host's byte order cannot change the
   digest. */
uint64_t digestWords(uint64_t digest, const uint32_t* words, size_t count) {
    size_t i;
    int byte;
    for (i = 0; i < count; ++i) {
        for (byte = 0; byte < 4; ++byte) {
            digest ^= (words[i] >> (8 * byte)) & 0xFFU;
            digest *= 0x100000001B3U;
        }
    }
    return digest;
}

uint64_t digestTable(uint64_t digest, const int32_t* table) {
    int i;
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        /* The cast keeps a negative entry's bits, so -1 is hashed as four 0xFF bytes. */
        const uint32_t entry = (uint32_t)table[i];
        digest = digestWords(digest, &entry, 1);
    }
    return digest;
}
