// SPDX-License-Identifier: MIT
// MD5 as RFC 1321 gives it: 64-byte blocks, four rounds of sixteen steps, little-endian words.
#include "md5.h"

#include <cstddef>
#include <string>

namespace tevorlin::cli {

namespace {

// Per step: the left rotation, and floor(2^32 |sin(i + 1)|) (RFC 1321, section 3.4).
constexpr uint32_t SHIFTS[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie in 1 to 31, since a shift by 32 is undefined; SHIFTS holds 4 to 23.
uint32_t rotateLeft(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void processBlock(const unsigned char* block, std::array<uint32_t, 4>& state) {
    uint32_t words[16];
    for (size_t i = 0; i < 16; ++i) {
        // Building words by shifts gives the same result on hosts of either byte order: bytes 01
        // 02 03 04 become 0x04030201. The unsigned bytes keep values from 0x80 up from being
        // sign-extended.
        words[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 |
                   uint32_t{block[4 * i + 2]} << 16 | uint32_t{block[4 * i + 3]} << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (uint32_t step = 0; step < 64; ++step) {
        uint32_t mixed = 0;
        uint32_t word = 0;
        switch (step / 16) {
        case 0:
            // A bitwise choice: where b has a 1 the bit comes from c, elsewhere from d. The next
            // round chooses in the same way, with d as the selector.
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            // The multipliers 5, 3 and 7 are odd, so each round reads all 16 words once, in its
            // own order. Step 16 takes word 81 % 16 = 1, step 17 word 86 % 16 = 6.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        // The sum is meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
        const uint32_t rotated = rotateLeft(a + mixed + SINES[step] + words[word], SHIFTS[step]);
        // The order matters: each register is copied on before it is overwritten, and b changes
        // last, once c has its old value.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // The block's result is added to the state it started from, so blocks must be processed in
    // message order.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::array<uint8_t, 16> md5(std::string_view bytes) {
    std::array<uint32_t, 4> state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    // The message, a 0x80 byte, zeros to 56 mod 64, and its length in bits (little-endian).
    std::string padded(bytes);
    padded += '\x80';
    // Three bytes get 116 % 64 = 52 zeros, and 3 + 1 + 52 = 56. With 56 bytes there is no room
    // left for the length, so 63 zeros carry it into a second block. An empty message still fills
    // one block.
    padded.append((55 - bytes.size() % 64 + 64) % 64, '\0');
    const uint64_t bits = uint64_t{bytes.size()} * 8;
    for (int i = 0; i < 8; ++i) {
        padded += static_cast<char>(bits >> (8 * i) & 0xff);
    }
    for (size_t offset = 0; offset < padded.size(); offset += 64) {
        processBlock(reinterpret_cast<const unsigned char*>(padded.data()) + offset, state);
    }
    std::array<uint8_t, 16> digest{};
    for (size_t i = 0; i < 16; ++i) {
        // The digest lists each state word from its low byte up: digest[5] is bits 8 to 15 of
        // state[1].
        digest[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)) & 0xff);
    }
    return digest;
}

}  // namespace tevorlin::cli
