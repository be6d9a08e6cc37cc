/* SPDX-License-Identifier: MIT */
/*
 * FNV-1a, 64-bit, over 32-bit words in little-endian byte order: how the reference sweep and
 * the tie-aimed stream sum up tables (and the stream its calls), so that every platform's can
 * be checked against one record.
 */
#ifndef TEVORLIN_TABLE_DIGEST_H
#define TEVORLIN_TABLE_DIGEST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TABLE_DIGEST_START 0xCBF29CE484222325U /* FNV-1a's offset basis */

/* digest extended by count words. */
uint64_t digestWords(uint64_t digest, const uint32_t* words, size_t count);

/* digest extended by a table's TEVORLIN_TABLE_SIZE entries. */
uint64_t digestTable(uint64_t digest, const int32_t* table);

#ifdef __cplusplus
}
#endif

#endif /* TEVORLIN_TABLE_DIGEST_H */
