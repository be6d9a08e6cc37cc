// SPDX-License-Identifier: MIT
// The colour-tool files below the command line: channels and clamping, the 16-bit ramp's
// rounding, MD5, and the ICC profile's header.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colour_channels.h"
#include "icc_profile.h"
#include "md5.h"

namespace tevorlin::cli {
namespace {

std::string hex(const std::array<uint8_t, 16>& digest) {
    static const char* const DIGITS = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : digest) {
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 15];
    }
    return out;
}

TEST(Md5, MatchesRfc1321AndEveryPaddingLength) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // 55, 56 and 64 bytes: the length fits the last block, needs one more, fills one
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(md5(c.message)), c.digest) << c.message.size() << " bytes";
    }
}

TEST(RampValue, RoundsCodeTimes65535OverTheFullRangeHalvesUp) {
    const struct {
        int32_t code, fullRange;
        uint16_t ramp;
    } cases[] = {
        {0, 4095, 0},
        {4095, 4095, 65535},
        {1, 4095, 16},  // 16.0037
        {2047, 4095, 32759},
        {1, 2, 32768},  // 32767.5: the half goes up
        {2147483646, 2147483647, 65535},
        {1, 2147483647, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rampValue(c.code, c.fullRange), c.ramp) << c.code << " / " << c.fullRange;
    }
}

CurveTable tableOf(double gamma, int32_t code) {
    CurveTable table{gamma, 0, {}};
    table.codes.fill(code);
    return table;
}

TEST(ColourChannels, OneTableFillsEveryChannelAndThreeFillOneEach) {
    const CurveSettings settings;  // full range 4095
    ColourChannels channels;
    std::string error;
    ASSERT_TRUE(makeColourChannels(settings, {tableOf(2.2, 7)}, channels, error)) << error;
    EXPECT_EQ(channels.fullRange, 4095);
    for (const auto& channel : channels.codes) {
        EXPECT_EQ(channel[255], 7);
    }
    ASSERT_TRUE(makeColourChannels(settings, {tableOf(2.1, 1), tableOf(2.2, 2), tableOf(2.3, 3)},
                                   channels, error));
    EXPECT_EQ(channels.codes[0][9], 1);
    EXPECT_EQ(channels.codes[1][9], 2);
    EXPECT_EQ(channels.codes[2][9], 3);
}

TEST(ColourChannels, ClampsToTheFullRangeAndCountsPerTable) {
    CurveTable low = tableOf(1.0, 10);
    low.codes[0] = -3;
    low.codes[1] = -1;
    CurveTable high = tableOf(2.2, 4095);
    high.codes[255] = 4096;
    ColourChannels channels;
    std::string error;
    ASSERT_TRUE(makeColourChannels({}, {low, tableOf(1.5, 0), high}, channels, error));
    EXPECT_EQ(channels.clamped, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(channels.codes[0][0], 0);
    EXPECT_EQ(channels.codes[0][2], 10);
    EXPECT_EQ(channels.codes[2][255], 4095);
    // One table counts once, though it fills three channels.
    ASSERT_TRUE(makeColourChannels({}, {low}, channels, error));
    EXPECT_EQ(channels.clamped, (std::vector<int>{2}));
}

TEST(ColourChannels, RefusesOtherCountsAndSettingsWithNoRange) {
    ColourChannels channels;
    std::string error;
    EXPECT_FALSE(makeColourChannels({}, {tableOf(1, 0), tableOf(2, 0)}, channels, error));
    EXPECT_NE(error.find("not 2"), std::string::npos) << error;
    CurveSettings noRange;
    noRange.mode = 4;
    EXPECT_FALSE(makeColourChannels(noRange, {tableOf(1, 0)}, channels, error));
    EXPECT_NE(error.find("-1"), std::string::npos) << error;
    noRange = {};
    noRange.levelMultiplier = 0;
    EXPECT_FALSE(makeColourChannels(noRange, {tableOf(1, 0)}, channels, error));
    // A product that wraps to 2^32 leaves -1: no range either.
    CurveSettings wrapped;
    wrapped.levelMultiplier = 16777216;  // x 256 = 2^32
    EXPECT_FALSE(makeColourChannels(wrapped, {tableOf(1, 0)}, channels, error));
}

TEST(FractionText, IsTheShortestDecimalOfCodeOverFullRange) {
    EXPECT_EQ(fractionText(0, 4095), "0");
    EXPECT_EQ(fractionText(4095, 4095), "1");
    EXPECT_EQ(fractionText(1, 4095), "0.0002442002442002442");
    EXPECT_EQ(fractionText(1, 131071), "7.629452739355006e-06");
}

uint32_t read32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

uint32_t read16(const std::string& bytes, size_t offset) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset]) << 8 |
                                 static_cast<unsigned char>(bytes[offset + 1]));
}

TEST(IccProfile, HeaderStatesItsSizeVersionClassAndUtcDate) {
    ColourChannels channels;
    std::string error;
    ASSERT_TRUE(makeColourChannels({}, {tableOf(2.2, 100)}, channels, error));
    const struct {
        int64_t time;
        uint32_t date[6];
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {951825599, {2000, 2, 29, 11, 59, 59}},  // a leap day of a century year
        {1700000000, {2023, 11, 14, 22, 13, 20}},
        {ICC_LATEST_TIME, {9999, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        const std::string profile = iccProfile({}, {tableOf(2.2, 100)}, channels, c.time);
        EXPECT_EQ(read32(profile, 0), profile.size());
        EXPECT_EQ(profile.size() % 4, 0U);
        EXPECT_EQ(read32(profile, 8), 0x02400000U);
        EXPECT_EQ(profile.substr(12, 12), "mntrRGB XYZ ");
        EXPECT_EQ(profile.substr(36, 4), "acsp");
        for (size_t field = 0; field < 6; ++field) {
            EXPECT_EQ(read16(profile, 24 + 2 * field), c.date[field])
                << c.time << " field " << field;
        }
    }
}

}  // namespace
}  // namespace tevorlin::cli
