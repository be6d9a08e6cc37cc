// SPDX-License-Identifier: MIT
// The 1D LUT files.
#include "lut_files.h"

namespace tevorlin::cli {

namespace {

// The entry's values for the given channels, separated by spaces.
std::string row(const ColourChannels& channels, size_t input, size_t count) {
    std::string out;
    for (size_t channel = 0; channel < count; ++channel) {
        if (channel > 0) {
            // The separator goes before every value but the first, so a row has no trailing space
            // and a count of 1 gives a bare number.
            out += ' ';
        }
        out += fractionText(channels.codes[channel][input], channels.fullRange);
    }
    return out;
}

}  // namespace

std::string cubeFile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                     const ColourChannels& channels) {
    std::string out = std::string("TITLE \"Tevorlin ") + TEVORLIN_VERSION_STRING + ": " +
                      describeSettings(settings, tables) + "\"\n" + "LUT_1D_SIZE " +
                      integerText(TEVORLIN_TABLE_SIZE) + "\n" +
                      "DOMAIN_MIN 0 0 0\n"
                      "DOMAIN_MAX 1 1 1\n";
    // Rows carry no index, so their order is the only link to the input: with the domain 0 to 1,
    // row i stands for input i / 255.
    for (size_t input = 0; input < TEVORLIN_TABLE_SIZE; ++input) {
        out += row(channels, input, 3) + '\n';
    }
    return out;
}

std::string spi1dFile(const std::vector<CurveTable>& tables, const ColourChannels& channels) {
    // A single table needs only the first channel. The same number goes into the header and into
    // row(), so the declared component count and the values on each line can't disagree.
    const size_t components = tables.size() == 1 ? 1 : 3;
    std::string out =
        "Version 1\n"
        "From 0.0 1.0\n"
        "Length " +
        integerText(TEVORLIN_TABLE_SIZE) + "\n" + "Components " +
        integerText(static_cast<int64_t>(components)) + "\n{\n";
    for (size_t input = 0; input < TEVORLIN_TABLE_SIZE; ++input) {
        out += "    " + row(channels, input, components) + '\n';
    }
    return out + "}\n";
}

}  // namespace tevorlin::cli
