// SPDX-License-Identifier: MIT
// MD5 (RFC 1321), for the profile ID that an ICC profile carries in its header.
#ifndef TEVORLIN_MD5_H
#define TEVORLIN_MD5_H

#include <array>
#include <cstdint>
#include <string_view>

namespace tevorlin::cli {

// The 16-byte MD5 digest of the bytes.
std::array<uint8_t, 16> md5(std::string_view bytes);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_MD5_H
