// SPDX-License-Identifier: MIT
// The colour-tool files below the command line: channels and clamping, the 16-bit ramp's
// rounding, the tone curves' values, the ICC profile's header and the warnings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calibration_file.h"
#include "colour_channels.h"
#include "colour_warnings.h"
#include "icc_profile.h"

namespace tevorlin::cli {
namespace {

// The product of code and 65535 does not fit in 32 bits near the top of the range: 2147483646 x
// 65535 is about 1.4e14, so the row with full range 2147483647 fails if the arithmetic is done in
// int32_t. Just below a half the value goes down: 2047 x 65535 / 4095 = 32759.498 gives 32759.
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

// Builds a flat table with peak scale 255, so a test can tell which table reached a channel from
// any single entry. The initializer is positional: gamma, peak scale, status, codes. A member
// added before the codes would shift these values.
CurveTable tableOf(double gamma, int32_t code) {
    CurveTable table{gamma, 255, 0, {}};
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
    // The same channels object is filled again, so the call has to replace what the first one
    // left: a 7 still present in a channel would fail the checks below.
    ASSERT_TRUE(makeColourChannels(settings, {tableOf(2.1, 1), tableOf(2.2, 2), tableOf(2.3, 3)},
                                   channels, error));
    EXPECT_EQ(channels.codes[0][9], 1);
    EXPECT_EQ(channels.codes[1][9], 2);
    EXPECT_EQ(channels.codes[2][9], 3);
}

// Codes on the limits are in range and are not counted: the middle table is all 0 and adds no
// clamp, and the high table is all 4095 and counts only its 4096. The low table has -3 and -1
// below zero, hence the counts 2, 0, 1 in table order.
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

// A full range is levelMultiplier x 256 - 1 at the default mode, so multiplier 16 gives 4095 and
// multiplier 0 gives -1. Dividing by such a range would be meaningless, so the call returns false
// and the message carries the -1 it derived.
TEST(ColourChannels, RefusesOtherCountsAndSettingsWithNoRange) {
    ColourChannels channels;
    std::string error;
    EXPECT_FALSE(makeColourChannels({}, {tableOf(1, 0), tableOf(2, 0)}, channels, error));
    EXPECT_NE(error.find("not 2"), std::string::npos) << error;
    CurveSettings noRange;
    noRange.mode = 4;
    EXPECT_FALSE(makeColourChannels(noRange, {tableOf(1, 0)}, channels, error));
    EXPECT_NE(error.find("-1"), std::string::npos) << error;
    // Back to the defaults first, so that the zero multiplier is the only cause of the refusal and
    // not the mode set above.
    noRange = {};
    noRange.levelMultiplier = 0;
    EXPECT_FALSE(makeColourChannels(noRange, {tableOf(1, 0)}, channels, error));
    // A product that wraps to 2^32 leaves -1: no range either.
    CurveSettings wrapped;
    wrapped.levelMultiplier = 16777216;  // x 256 = 2^32
    EXPECT_FALSE(makeColourChannels(wrapped, {tableOf(1, 0)}, channels, error));
}

// Whole results have no decimal point, and very small ones use an exponent, as 1 / 131071 does. A
// reader of these fractions must therefore accept both notations.
TEST(FractionText, IsTheShortestDecimalOfCodeOverFullRange) {
    EXPECT_EQ(fractionText(0, 4095), "0");
    EXPECT_EQ(fractionText(4095, 4095), "1");
    EXPECT_EQ(fractionText(1, 4095), "0.0002442002442002442");
    EXPECT_EQ(fractionText(1, 131071), "7.629452739355006e-06");
}

// Reads a big-endian number, the byte order of ICC files: bytes 02 40 00 00 give 0x02400000. The
// cast to unsigned char matters where char is signed, since a byte of 0x80 or more would otherwise
// be sign-extended and set all the higher bits.
uint32_t read32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// The big-endian counterpart of read32 for two bytes. It returns uint32_t so that the results
// compare with unsigned literals such as 65535U without a signedness warning.
uint32_t read16(const std::string& bytes, size_t offset) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset]) << 8 |
                                 static_cast<unsigned char>(bytes[offset + 1]));
}

// The size field is compared with the string's real length, so any data appended after the header
// was written shows up here. The dates test the conversion from seconds since 1970 at the epoch,
// on a leap day, and at the last second of year 9999.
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
        // The final braces hold the creation time and the panel gamma. Passing the time in,
        // instead of reading a clock, is what makes the header's date predictable.
        const std::string profile = iccProfile({}, {tableOf(2.2, 100)}, channels, {c.time, 1.0});
        EXPECT_EQ(read32(profile, 0), profile.size());
        EXPECT_EQ(profile.size() % 4, 0U);
        EXPECT_EQ(read32(profile, 8), 0x02400000U);
        EXPECT_EQ(profile.substr(12, 12), "mntrRGB XYZ ");
        EXPECT_EQ(profile.substr(36, 4), "acsp");
        // The six date fields are 16 bits each from offset 24, so the year is at 24, the month at
        // 26 and the seconds at 34.
        for (size_t field = 0; field < 6; ++field) {
            EXPECT_EQ(read16(profile, 24 + 2 * field), c.date[field])
                << c.time << " field " << field;
        }
    }
}

// The three channels get different data so that a swapped curve is noticed: a ramp from 0 to 255 x
// 16 = 4080, a flat 4095 and a flat 0. Only the ramp is passed as a table to iccProfile, yet all
// three curves are expected, so they must come from the channels.
TEST(IccProfile, ReservedHeaderBytesAreZeroAndEachToneCurveHasAnEntryPerCode) {
    CurveTable rising{2.2, 255, 0, {}};
    for (int32_t i = 0; i < TEVORLIN_TABLE_SIZE; ++i) {
        rising.codes[static_cast<size_t>(i)] = i * 16;
    }
    ColourChannels channels;
    std::string error;
    ASSERT_TRUE(
        makeColourChannels({}, {rising, tableOf(1.8, 4095), tableOf(2.4, 0)}, channels, error));
    const std::string profile = iccProfile({}, {rising}, channels, {1700000000, 2.2});
    EXPECT_EQ(profile.substr(84, 44), std::string(44, '\0'));  // profile ID and reserved
    const uint32_t count = read32(profile, 128);
    std::vector<uint32_t> curves;  // the three tone curves' offsets, red to blue
    // The tag table has its count at 128 and then 12-byte entries from 132: signature, data offset
    // and size, four bytes each. Matching the last three letters finds rTRC, gTRC and bTRC, and
    // the order of curves follows the order of the tags, which the checks after the loop rely on.
    for (uint32_t tag = 0; tag < count; ++tag) {
        const std::string signature = profile.substr(132 + 12 * tag, 4);
        if (signature.substr(1) == "TRC") {
            const uint32_t at = read32(profile, 136 + 12 * tag);
            EXPECT_EQ(profile.substr(at, 4), "curv");
            // A curve's entry count is at its byte 8 and its values start at byte 12, two bytes
            // each, so 256 entries take 12 + 512 = 524 bytes.
            EXPECT_EQ(read32(profile, at + 8), 256U) << signature;
            EXPECT_EQ(read32(profile, 140 + 12 * tag), 12U + 512U) << signature;
            curves.push_back(at);
        }
    }
    ASSERT_EQ(curves.size(), 3U);
    // The ramp stops at 4080, so its last value is less than 65535. An encoder that scaled each
    // curve to its own maximum would fail here.
    EXPECT_EQ(read16(profile, curves[0] + 12 + 2 * 255), toneCurveValue(4080, 4095, 2.2));
    EXPECT_EQ(read16(profile, curves[1] + 12), 65535U);  // a flat table at full drive
    EXPECT_EQ(read16(profile, curves[2] + 12 + 2 * 255), 0U);
}

// Sharing shows as tag entries with the same data offset. Entries 6, 7 and 8 are addressed by
// position, with the offset field 4 bytes into each: for entry 6 that is 132 + 72 + 4 = 208. A tag
// inserted before them moves these positions, and the test must move with it.
TEST(IccProfile, EqualToneCurvesShareTheirData) {
    ColourChannels channels;
    std::string error;
    ASSERT_TRUE(makeColourChannels({}, {tableOf(2.2, 100)}, channels, error));
    const std::string one = iccProfile({}, {tableOf(2.2, 100)}, channels, {0, 1.0});
    EXPECT_EQ(read32(one, 132 + 12 * 6 + 4), read32(one, 132 + 12 * 7 + 4));
    EXPECT_EQ(read32(one, 132 + 12 * 6 + 4), read32(one, 132 + 12 * 8 + 4));
}

// The value is (code / fullRange) ^ panelGamma x 65535. Rounding comes after the power: for code 1
// of 2 at gamma 2, 0.25 x 65535 = 16383.75 gives 16384, while rounding the ramp value first would
// feed a slightly different base to the power.
TEST(ToneCurveValue, IsThePanelsLightInSixteenBitsHalvesUp) {
    const struct {
        int32_t code, fullRange;
        double panelGamma;
        uint16_t value;
    } cases[] = {
        {0, 4095, 1.0, 0},        {4095, 4095, 2.2, 65535},
        {0, 4095, 0.45, 0},       {1, 2, 1.0, 32768},  // the vcgt's own rounding: 32767.5 goes up
        {1, 2, 2.0, 16384},                            // 0.25 x 65535 = 16383.75
        {1, 2, 2.2, 14263},                            // 0.2176376... x 65535 = 14262.88...
        {2047, 4095, 2.2, 14255},                      // a gamma 2.2 panel at mid drive
        {1, 4095, 0.45, 1552},                         // 0.023686... x 65535
        {1, 4095, 5.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toneCurveValue(c.code, c.fullRange, c.panelGamma), c.value)
            << c.code << " / " << c.fullRange << " ^ " << c.panelGamma;
    }
    // The step of 7 divides 4095 exactly (585 steps), so the loop ends on full drive as well as
    // starting at 0.
    for (int32_t code = 0; code <= 4095; code += 7) {  // panel gamma 1 is the ramp itself
        EXPECT_EQ(toneCurveValue(code, 4095, 1.0), rampValue(code, 4095));
    }
}

// Flat tables of 4095, 0 and 1 make every data row read 1, 0 and 0.000244... after its input, so
// swapped columns would show. The input runs from 0 to 1 too: the row for index 255 starts with 1.
TEST(CalibrationFile, HoldsTheInputAndEachChannelAsFractions) {
    ColourChannels channels;
    std::string error;
    const std::vector<CurveTable> tables = {tableOf(1.8, 4095), tableOf(2.2, 0), tableOf(2.4, 1)};
    ASSERT_TRUE(makeColourChannels({}, tables, channels, error));
    const std::string cal = calibrationFile({}, tables, channels);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(cal.rfind("CAL\n\nDESCRIPTOR \"Tevorlin ", 0), 0U) << cal.substr(0, 40);
    for (const char* line :
         {"\nDEVICE_CLASS \"DISPLAY\"\n", "\nCOLOR_REP \"RGB\"\n", "\nNUMBER_OF_FIELDS 4\n",
          "\nRGB_I RGB_R RGB_G RGB_B\n", "\nNUMBER_OF_SETS 256\n",
          "\nBEGIN_DATA\n0 1 0 0.0002442002442002442\n",
          "\n1 1 0 0.0002442002442002442\nEND_DATA\n"}) {
        EXPECT_NE(cal.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(cal.substr(cal.size() - 9), "END_DATA\n");
}

// A single peak scale is repeated for each gamma. Three peak scales need a colour format, and go
// with one repeated gamma or with three gammas matched by position; other counts are refused.
TEST(TableSettings, OnePeakScaleServesEveryGammaAndThreePairWithOneGammaOrThree) {
    const struct {
        std::vector<double> gammas;
        std::vector<int32_t> peakScales;
        bool colourFormat;
        std::vector<std::pair<double, int32_t>> pairs;  // empty: refused
    } cases[] = {
        {{2.2}, {255}, false, {{2.2, 255}}},
        {{1.8, 2.2, 2.6, 3}, {128}, false, {{1.8, 128}, {2.2, 128}, {2.6, 128}, {3, 128}}},
        {{2.2}, {255, 240, 230}, true, {{2.2, 255}, {2.2, 240}, {2.2, 230}}},
        {{1.8, 2.2, 2.4}, {255, 240, 230}, true, {{1.8, 255}, {2.2, 240}, {2.4, 230}}},
        {{2.2}, {255, 240, 230}, false, {}},  // not a colour format: no channels
        {{1.8, 2.2}, {255, 240, 230}, true, {}},
        {{2.2}, {255, 240}, true, {}},
    };
    for (const auto& c : cases) {
        std::vector<TableSetting> pairs;
        std::string error;
        const bool paired = pairTableSettings(c.gammas, c.peakScales, c.colourFormat, pairs, error);
        EXPECT_EQ(paired, !c.pairs.empty()) << error;
        // On refusal the expected list is empty, so this also requires that no partly built pairs
        // are left in the output.
        EXPECT_EQ(pairs.size(), c.pairs.size());
        // Bounded by both sizes because the size check above does not stop the test when it fails.
        for (size_t i = 0; i < pairs.size() && i < c.pairs.size(); ++i) {
            EXPECT_EQ(pairs[i].gamma, c.pairs[i].first);
            EXPECT_EQ(pairs[i].peakScale, c.pairs[i].second);
        }
    }
}

// Gamma and peak scale are collapsed separately: a value shared by every table is written once,
// otherwise one value per table is listed in table order, even if only one of them differs.
TEST(TableSettings, TheDescriptionGivesAValueOnceWhereEveryTableHasIt) {
    const CurveSettings settings;
    EXPECT_EQ(describeSettings(settings, {{2.2, 255, 0, {}}, {2.2, 240, 0, {}}, {2.2, 230, 0, {}}}),
              "gamma 2.2, levelMultiplier 16, peakScale 255,240,230, mode 1, subMode 0");
    EXPECT_EQ(describeSettings(settings, {{1.8, 255, 0, {}}, {2.2, 255, 0, {}}}),
              "gamma 1.8,2.2, levelMultiplier 16, peakScale 255, mode 1, subMode 0");
    EXPECT_EQ(describeSettings(settings, {{1.8, 1, 0, {}}, {2.2, 2, 0, {}}, {2.4, 3, 0, {}}}),
              "gamma 1.8,2.2,2.4, levelMultiplier 16, peakScale 1,2,3, mode 1, subMode 0");
}

// Each table's lines come in table order, the clamp before the end warning. The end is judged
// after clamping: 5000 becomes 4095 and gives no warning. A lone table has no colour name, and the
// peak scale is mentioned only where the tables differ in it.
TEST(ColourWarnings, SayWhatIsClampedWhereATableFallsAndThatItStopsShort) {
    CurveTable falls = tableOf(2.2, 4095);
    falls.codes[200] = 4000;  // falls by 95, then rises again
    falls.codes[201] = 3000;  // a second, later fall is not reported
    CurveTable clamped = tableOf(1.0, 4095);
    clamped.codes[255] = 5000;
    CurveTable low = tableOf(2.6, 10);
    low.codes[0] = -4;
    const struct {
        std::vector<CurveTable> tables;
        std::vector<std::string> lines;
    } cases[] = {
        {{clamped}, {"1 of 256 entries of the table (gamma 1) clamped to 0..4095"}},
        {{falls},
         {"the table (gamma 2.2) falls by 95 at entry 200 (from 4095 to 4000 of 4095): not "
          "monotone, so a reader that inverts it goes wrong"}},
        {{clamped, falls, low},
         {"1 of 256 entries of the red table (gamma 1) clamped to 0..4095",
          "the green table (gamma 2.2) falls by 95 at entry 200 (from 4095 to 4000 of 4095): "
          "not monotone, so a reader that inverts it goes wrong",
          "1 of 256 entries of the blue table (gamma 2.6) clamped to 0..4095",
          "the blue table (gamma 2.6) ends at 10 of 4095 (0.00244): the display is never "
          "driven to full"}},
        {{tableOf(2.2, 4060)},
         {"the table (gamma 2.2) ends at 4060 of 4095 (0.99145): the display is never driven "
          "to full"}},
        {{tableOf(1.0, 4095)}, {}},
        // A peak scale per channel names each table's.
        {{tableOf(2.2, 4095), {2.2, 240, 0, tableOf(2.2, 3822).codes}, tableOf(2.2, 4095)},
         {"the green table (gamma 2.2, peak scale 240) ends at 3822 of 4095 (0.93333): the "
          "display is never driven to full"}},
    };
    for (const auto& c : cases) {
        ColourChannels channels;
        std::string error;
        ASSERT_TRUE(makeColourChannels({}, c.tables, channels, error)) << error;
        // The whole list is compared, so an extra line or a changed order fails as well as a
        // missing one.
        EXPECT_EQ(colourWarnings(c.tables, channels), c.lines);
    }
}

}  // namespace
}  // namespace tevorlin::cli
