// SPDX-License-Identifier: MIT
// The printed forms of tevorlin-curve's tables.
#include "table_formats.h"

#include <cstddef>

#include "calibration_file.h"
#include "lut_files.h"

namespace tevorlin::cli {

namespace {

// input must lie between 0 and TEVORLIN_TABLE_SIZE - 1; the loops that call this keep to that
// range.
std::string code(const CurveTable& table, int input) {
    return integerText(table.codes[static_cast<size_t>(input)]);
}

// One row per input: the input, then each table's code, joined by the separator.
std::string rows(const std::vector<CurveTable>& tables, char separator) {
    std::string out;
    for (int input = 0; input < TEVORLIN_TABLE_SIZE; ++input) {
        out += integerText(input);
        for (const CurveTable& table : tables) {
            // code returns a std::string, so adding the char joins text and does not add numbers.
            out += separator + code(table, input);
        }
        out += '\n';
    }
    return out;
}

// Header "input,output" for one table, "input,gamma=1.8,gamma=2.2" for several.
std::string formatCsv(const std::vector<CurveTable>& tables) {
    std::string out = "input";
    for (const CurveTable& table : tables) {
        // The headings follow the order of tables, as the columns in rows do, so each heading
        // stands over its own codes.
        out += tables.size() == 1 ? std::string(",output") : ",gamma=" + formatGamma(table.gamma);
    }
    return out + '\n' + rows(tables, ',');
}

// The table's codes separated by ", ", broken after every perLine codes (0: never).
std::string codeList(const CurveTable& table, int perLine, const std::string& indent) {
    std::string out;
    for (int input = 0; input < TEVORLIN_TABLE_SIZE; ++input) {
        if (input > 0) {
            // perLine is tested first, so 0 never reaches the remainder. With perLine 16 the break
            // falls before inputs 16, 32 and so on, and replaces the space, so no line ends in a
            // blank. The indent goes only after a break; the caller indents the first line.
            out += perLine > 0 && input % perLine == 0 ? ",\n" + indent : std::string(", ");
        }
        out += code(table, input);
    }
    return out;
}

// Returns the object without a final newline, so that formatJson can put a comma straight after
// the brace when another object follows.
std::string jsonObject(const CurveSettings& s, const CurveTable& table, const std::string& indent) {
    const std::string inner = indent + "  ";
    std::string out = indent + "{\n";
    const auto field = [&](const char* name, const std::string& value) {
        // The value goes in unquoted, so it must already be a JSON number. The comma is
        // unconditional because "table" is always written after these fields, and JSON allows no
        // comma after the last member.
        out += inner + "\"" + name + "\": " + value + ",\n";
    };
    field("gamma", formatGamma(table.gamma));
    field("levelMultiplier", integerText(s.levelMultiplier));
    field("peakScale", integerText(table.peakScale));
    field("mode", integerText(s.mode));
    field("subMode", integerText(s.subMode));
    field("status", integerText(table.status));
    out += inner + "\"table\": [" + codeList(table, 0, "") + "]\n";
    return out + indent + "}";
}

// One object for one table; an array of objects for several.
std::string formatJson(const CurveSettings& s, const std::vector<CurveTable>& tables) {
    // An empty list takes the array path below and gives "[", a newline and "]", which is still
    // valid JSON.
    if (tables.size() == 1) {
        return jsonObject(s, tables.front(), "") + "\n";
    }
    std::string out = "[\n";
    for (size_t i = 0; i < tables.size(); ++i) {
        // Only objects with a successor get a comma: of three tables, the first two do and the
        // last gets a bare newline.
        out += jsonObject(s, tables[i], "  ") + (i + 1 < tables.size() ? ",\n" : "\n");
    }
    return out + "]\n";
}

// Arrays named gamma_curve (one table) or gamma_curve_1, gamma_curve_2, ... (several), in a
// text that compiles on its own.
std::string formatC(const CurveSettings& s, const std::vector<CurveTable>& tables) {
    std::string out = "#include <stdint.h>\n\n";
    for (size_t i = 0; i < tables.size(); ++i) {
        const CurveTable& table = tables[i];
        const std::string name = tables.size() == 1
                                     ? "gamma_curve"
                                     : "gamma_curve_" + integerText(static_cast<int64_t>(i + 1));
        if (i > 0) {
            out += '\n';
        }
        // Passing a list of just this table makes the description give the array's own gamma and
        // peak scale, not those of all the tables.
        out += "/* tevorlin-curve: " + describeSettings(s, {table}) + " */\n";
        // The four spaces before the list indent its first row, since codeList indents only the
        // rows after a break. Each row holds 16 codes.
        out += "static const int32_t " + name + "[" + integerText(TEVORLIN_TABLE_SIZE) +
               "] = {\n    " + codeList(table, 16, "    ") + "\n};\n";
    }
    return out;
}

}  // namespace

// Csv, Json and C have writers of their own; every other format ends in the plain rows after the
// switch. A colour format passed here therefore gives those rows too, not a colour-tool file.
std::string formatTables(OutputFormat format, const CurveSettings& settings,
                         const std::vector<CurveTable>& tables) {
    switch (format) {
    case OutputFormat::Csv:
        return formatCsv(tables);
    case OutputFormat::Json:
        return formatJson(settings, tables);
    case OutputFormat::C:
        return formatC(settings, tables);
    case OutputFormat::Text:
    case OutputFormat::Cube:  // colour-tool files: formatColourFile
    case OutputFormat::Spi1d:
    case OutputFormat::Icc:
    case OutputFormat::Cal:
        break;
    }
    return rows(tables, ' ');  // "0 0" per line; a further column for each further gamma
}

// Hands the tables to the writer of the chosen format. Only the Icc case reads profile, which is
// why formatOutput in the tool's main file sets the creation time for that format alone.
std::string formatColourFile(OutputFormat format, const CurveSettings& settings,
                             const std::vector<CurveTable>& tables, const ColourChannels& channels,
                             const ProfileOptions& profile) {
    switch (format) {
    case OutputFormat::Spi1d:
        return spi1dFile(tables, channels);
    case OutputFormat::Icc:
        return iccProfile(settings, tables, channels, profile);
    case OutputFormat::Cal:
        return calibrationFile(settings, tables, channels);
    case OutputFormat::Cube:
        return cubeFile(settings, tables, channels);
    // The other formats go to formatTables, which ignores channels and profile and never calls
    // back here, so the two functions cannot loop.
    default:
        return formatTables(format, settings, tables);
    }
}

}  // namespace tevorlin::cli
