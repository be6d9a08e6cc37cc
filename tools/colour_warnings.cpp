// SPDX-License-Identifier: MIT
// The warnings of the colour-tool files, written once for the tool and the explorer.
#include "colour_warnings.h"

#include <charconv>
#include <cstddef>

namespace tevorlin::cli {

namespace {

// A fraction in five decimals, as the docs quote a toe curve's end (0.99145).
std::string fiveDecimals(int32_t code, int32_t fullRange) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text,
                                      static_cast<double>(code) / static_cast<double>(fullRange),
                                      std::chars_format::fixed, 5);
    return {text, result.ptr};
}

}  // namespace

std::vector<std::string> colourWarnings(const std::vector<CurveTable>& tables,
                                        const ColourChannels& channels) {
    static const char* const COLOURS[] = {"red", "green", "blue"};
    std::vector<std::string> lines;
    const std::string range = integerText(channels.fullRange);
    for (size_t i = 0; i < tables.size() && i < channels.codes.size(); ++i) {
        const std::string which =
            (tables.size() == 1 ? std::string("the table")
                                : std::string("the ") + COLOURS[i] + " table") +
            " (gamma " + formatGamma(tables[i].gamma) + ")";
        const auto& codes = channels.codes[i];
        if (channels.clamped[i] != 0) {
            lines.push_back(integerText(channels.clamped[i]) + " of 256 entries of " + which +
                            " clamped to 0.." + range);
        }
        for (size_t input = 1; input < codes.size(); ++input) {
            if (codes[input] < codes[input - 1]) {
                lines.push_back(
                    which + " falls by " + integerText(codes[input - 1] - codes[input]) +
                    " at entry " + integerText(static_cast<int64_t>(input)) + " (from " +
                    integerText(codes[input - 1]) + " to " + integerText(codes[input]) + " of " +
                    range + "): not monotone, so a reader that inverts it goes wrong");
                break;
            }
        }
        if (codes.back() < channels.fullRange) {
            lines.push_back(which + " ends at " + integerText(codes.back()) + " of " + range +
                            " (" + fiveDecimals(codes.back(), channels.fullRange) +
                            "): the display is never driven to full");
        }
    }
    return lines;
}

}  // namespace tevorlin::cli
