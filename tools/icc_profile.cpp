// SPDX-License-Identifier: MIT
// The ICC profile writer: a header, a tag table and tag data, all big-endian (ICC.1:2001-04,
// version 2.4, and Apple's vcgt tag, which calibration loaders read).
#include "exact_arithmetic.h"  // first: before any code it covers

#include "icc_profile.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "pow/correctly_rounded_pow.h"

namespace tevorlin::cli {

namespace {

// s15Fixed16 numbers: value x 65536, rounded.
using XyzNumber = std::array<int32_t, 3>;
// The PCS illuminant, D50.
constexpr XyzNumber D50 = {0xf6d6, 0x10000, 0xd32d};
// The display's white, D65 (x 0.3127, y 0.3290), as version 2 display profiles state it.
constexpr XyzNumber D65 = {0xf351, 0x10000, 0x116cc};
// sRGB's primaries (0.64, 0.33), (0.30, 0.60), (0.15, 0.06) with white D65, adapted to D50 by
// the Bradford transform, each rounded; blue's Z is rounded up rather than down so that the three
// sum to D50 exactly.
constexpr XyzNumber RED = {0x6fa0, 0x38f5, 0x0390};
constexpr XyzNumber GREEN = {0x6297, 0xb787, 0x18d9};
constexpr XyzNumber BLUE = {0x249f, 0x0f84, 0xb6c4};

constexpr size_t HEADER_SIZE = 128;
constexpr size_t TAG_COUNT = 10;

void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xff);
    }
}

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value >> 8 & 0xff);
    out += static_cast<char>(value & 0xff);
}

void putSignature(std::string& out, const char (&signature)[5]) { out.append(signature, 4); }

void set32(std::string& out, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<char>(value >> (24 - 8 * i) & 0xff);
    }
}

std::string xyzTag(const XyzNumber& xyz) {
    std::string out = "XYZ ";
    put32(out, 0);
    for (int32_t value : xyz) {
        put32(out, static_cast<uint32_t>(value));
    }
    return out;
}

// textDescriptionType: the ASCII description, with no Unicode or ScriptCode form.
std::string descriptionTag(const std::string& text) {
    std::string out = "desc";
    put32(out, 0);
    put32(out, static_cast<uint32_t>(text.size() + 1));
    out += text;
    out += '\0';
    put32(out, 0);  // Unicode language code
    put32(out, 0);  // Unicode count
    put16(out, 0);  // ScriptCode code
    out += '\0';    // ScriptCode count
    out.append(67, '\0');
    return out;
}

std::string textTag(const std::string& text) {
    std::string out = "text";
    put32(out, 0);
    return out + text + '\0';
}

// curveType of 256 entries: the panel's light at each input code of the channel.
std::string toneCurveTag(const std::array<int32_t, TEVORLIN_TABLE_SIZE>& codes, int32_t fullRange,
                         double panelGamma) {
    std::string out = "curv";
    put32(out, 0);
    put32(out, TEVORLIN_TABLE_SIZE);
    for (int32_t code : codes) {
        put16(out, toneCurveValue(code, fullRange, panelGamma));
    }
    return out;
}

// vcgt in its table form: 3 channels of 256 entries, 2 bytes each.
std::string videoCardGammaTag(const ColourChannels& channels) {
    std::string out = "vcgt";
    put32(out, 0);
    put32(out, 0);  // the table form, not the formula
    put16(out, 3);
    put16(out, TEVORLIN_TABLE_SIZE);
    put16(out, 2);
    for (const auto& channel : channels.codes) {
        for (int32_t code : channel) {
            put16(out, rampValue(code, channels.fullRange));
        }
    }
    return out;
}

// Year, month, day, hour, minute and second (UTC) of a time since 1970, from the civil-date
// conversion of the proleptic Gregorian calendar.
std::array<uint32_t, 6> utcDateTime(int64_t time) {
    const int64_t days = time / 86400;
    const int64_t seconds = time % 86400;
    const int64_t shifted = days + 719468;  // days since 0000-03-01
    const int64_t era = shifted / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<uint32_t>(year),
            static_cast<uint32_t>(month),
            static_cast<uint32_t>(day),
            static_cast<uint32_t>(seconds / 3600),
            static_cast<uint32_t>(seconds / 60 % 60),
            static_cast<uint32_t>(seconds % 60)};
}

std::string header(int64_t creationTime) {
    std::string out;
    put32(out, 0);           // the profile's size, set at the end
    put32(out, 0);           // preferred CMM: none
    put32(out, 0x02400000);  // version 2.4.0
    putSignature(out, "mntr");
    putSignature(out, "RGB ");
    putSignature(out, "XYZ ");
    for (uint32_t field : utcDateTime(creationTime)) {
        put16(out, field);
    }
    putSignature(out, "acsp");
    put32(out, 0);  // primary platform: none
    put32(out, 0);  // flags
    put32(out, 0);  // device manufacturer
    put32(out, 0);  // device model
    put32(out, 0);  // device attributes, 8 bytes
    put32(out, 0);
    put32(out, 0);  // rendering intent: perceptual
    for (int32_t value : D50) {
        put32(out, static_cast<uint32_t>(value));
    }
    put32(out, 0);                  // creator
    out.resize(HEADER_SIZE, '\0');  // reserved in version 2, where no profile ID is defined
    return out;
}

}  // namespace

uint16_t toneCurveValue(int32_t code, int32_t fullRange, double panelGamma) {
    if (panelGamma == 1.0) {
        return rampValue(code, fullRange);  // exact, and so the vcgt's own value
    }
    const double fraction = static_cast<double>(code) / static_cast<double>(fullRange);
    const double scaled = tevorlin::correctlyRoundedPow(fraction, panelGamma) * 65535.0;
    const double whole = std::floor(scaled);
    // scaled - whole is exact (Sterbenz, or whole = 0): halves go up, whatever the rounding mode.
    return static_cast<uint16_t>(whole + (scaled - whole >= 0.5 ? 1.0 : 0.0));
}

std::string iccProfile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                       const ColourChannels& channels, const ProfileOptions& options) {
    struct Tag {
        const char* signature;
        std::string data;
    };
    std::array<std::string, 3> curves;
    for (size_t channel = 0; channel < curves.size(); ++channel) {
        curves[channel] =
            toneCurveTag(channels.codes[channel], channels.fullRange, options.panelGamma);
    }
    const std::array<Tag, TAG_COUNT> tags = {{
        {"desc",
         descriptionTag(std::string("Tevorlin ") + TEVORLIN_VERSION_STRING + ": " +
                        describeSettings(settings, tables) + "; panel gamma " +
                        formatGamma(options.panelGamma) + "; sRGB primaries, adapted to D50")},
        {"cprt", textTag("No copyright: written by tevorlin-curve, free to use")},
        {"wtpt", xyzTag(D65)},
        {"rXYZ", xyzTag(RED)},
        {"gXYZ", xyzTag(GREEN)},
        {"bXYZ", xyzTag(BLUE)},
        {"rTRC", curves[0]},
        {"gTRC", curves[1]},
        {"bTRC", curves[2]},
        {"vcgt", videoCardGammaTag(channels)},
    }};

    std::string profile = header(options.creationTime);
    put32(profile, static_cast<uint32_t>(tags.size()));
    const size_t offset = profile.size() + tags.size() * 12;
    std::string data;
    std::array<size_t, TAG_COUNT> placed{};  // where each tag's data went
    for (size_t i = 0; i < tags.size(); ++i) {
        placed[i] = offset + data.size();
        size_t earlier = 0;
        while (earlier < i && tags[earlier].data != tags[i].data) {
            ++earlier;
        }
        if (earlier < i) {
            placed[i] = placed[earlier];  // equal tone curves share their data
        } else {
            data += tags[i].data;
            data.append((4 - data.size() % 4) % 4, '\0');  // each tag starts on 4 bytes
        }
        const Tag& tag = tags[i];
        profile.append(tag.signature, 4);
        put32(profile, static_cast<uint32_t>(placed[i]));
        put32(profile, static_cast<uint32_t>(tag.data.size()));
    }
    profile += data;
    set32(profile, 0, static_cast<uint32_t>(profile.size()));
    return profile;
}

}  // namespace tevorlin::cli
