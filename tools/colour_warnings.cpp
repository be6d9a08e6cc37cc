// SPDX-License-Identifier: MIT
// The warnings of the colour-tool files, written once for the tool and the explorer.
#include "colour_warnings.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <functional>

namespace tevorlin::cli {

namespace {

// A fraction in five decimals, as the docs quote a toe curve's end (0.99145).
std::string fiveDecimals(int32_t code, int32_t fullRange) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text,
                                      static_cast<double>(code) / static_cast<double>(fullRange),
                                      std::chars_format::fixed, 5);
    // to_chars writes no terminating null, so result.ptr marks where the text ends.
    return {text, result.ptr};
}

// The warnings of one clamped table, named by which, into lines.
void warnOfTable(const std::string& which, const std::array<int32_t, TEVORLIN_TABLE_SIZE>& codes,
                 int clamped, int32_t fullRange, std::vector<std::string>& lines) {
    const std::string range = integerText(fullRange);
    if (clamped != 0) {
        lines.push_back(integerText(clamped) + " of 256 entries of " + which + " clamped to 0.." +
                        range);
    }
    // Finds the first neighbours whose left entry is the greater; equal neighbours pass, so a flat
    // stretch is no fall. fall points at the left one, and the entry reported is the right one:
    // codes 0, 5, 3 give "falls by 2 at entry 2 (from 5 to 3". Only the first fall is reported.
    const auto fall = std::adjacent_find(codes.begin(), codes.end(), std::greater<>());
    if (fall != codes.end()) {
        const auto entry = static_cast<int64_t>(fall - codes.begin()) + 1;
        lines.push_back(which + " falls by " + integerText(fall[0] - fall[1]) + " at entry " +
                        integerText(entry) + " (from " + integerText(fall[0]) + " to " +
                        integerText(fall[1]) + " of " + range +
                        "): not monotone, so a reader that inverts it goes wrong");
    }
    // Clamping has already capped the entry at fullRange, so anything but equality is a shortfall:
    // 4060 of 4095 is reported as 0.99145.
    if (codes.back() < fullRange) {
        lines.push_back(which + " ends at " + integerText(codes.back()) + " of " + range + " (" +
                        fiveDecimals(codes.back(), fullRange) +
                        "): the display is never driven to full");
    }
}

}  // namespace

// tables must be the ones that channels was made from, because clamped holds one count for each of
// them.
std::vector<std::string> colourWarnings(const std::vector<CurveTable>& tables,
                                        const ColourChannels& channels) {
    static const char* const COLOURS[] = {"red", "green", "blue"};
    std::vector<std::string> lines;
    bool peakScalesDiffer = false;
    for (const CurveTable& table : tables) {
        // Comparing with the first table is enough to tell whether all agree; with no tables the
        // loop never reaches front().
        peakScalesDiffer |= table.peakScale != tables.front().peakScale;
    }
    // The index serves for both table and channel: a single table fills all three channels alike,
    // so looking at the first one reports its findings once, not three times.
    for (size_t i = 0; i < tables.size() && i < channels.codes.size(); ++i) {
        std::string which =
            tables.size() == 1 ? "the table" : std::string("the ") + COLOURS[i] + " table";
        which += " (gamma ";
        which += formatGamma(tables[i].gamma);
        if (peakScalesDiffer) {
            which += ", peak scale ";
            which += integerText(tables[i].peakScale);
        }
        which += ')';
        warnOfTable(which, channels.codes[i], channels.clamped[i], channels.fullRange, lines);
    }
    return lines;
}

}  // namespace tevorlin::cli
