// SPDX-License-Identifier: MIT
// The .cal file, in the keywords and fields of ArgyllCMS's cal_format.
#include "calibration_file.h"

namespace tevorlin::cli {

// Builds the whole file as one string: a header, then one row per input code. The settings and
// tables serve only the descriptor; the numbers in the rows come from channels.
std::string calibrationFile(const CurveSettings& settings, const std::vector<CurveTable>& tables,
                            const ColourChannels& channels) {
    std::string out = std::string("CAL\n\nDESCRIPTOR \"Tevorlin ") + TEVORLIN_VERSION_STRING +
                      ": " + describeSettings(settings, tables) +
                      "\"\n"
                      "ORIGINATOR \"tevorlin-curve\"\n"
                      "DEVICE_CLASS \"DISPLAY\"\n"
                      "COLOR_REP \"RGB\"\n\n"
                      "NUMBER_OF_FIELDS 4\n"
                      "BEGIN_DATA_FORMAT\n"
                      "RGB_I RGB_R RGB_G RGB_B\n"
                      "END_DATA_FORMAT\n\n"
                      "NUMBER_OF_SETS " +
                      integerText(TEVORLIN_TABLE_SIZE) + "\nBEGIN_DATA\n";
    // The same constant gives NUMBER_OF_SETS, so the declared count matches the rows.
    for (int32_t input = 0; input < TEVORLIN_TABLE_SIZE; ++input) {
        out += fractionText(input, TEVORLIN_TABLE_SIZE - 1);
        // Three channels in red, green, blue order are needed to match the four declared fields;
        // with fullRange 4095, code 4060 is written as 4060 / 4095.
        for (const auto& channel : channels.codes) {
            out += ' ' + fractionText(channel[static_cast<size_t>(input)], channels.fullRange);
        }
        out += '\n';
    }
    return out + "END_DATA\n";
}

}  // namespace tevorlin::cli
