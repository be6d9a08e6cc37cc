// SPDX-License-Identifier: MIT
// tevorlin-curve's option parsing and printed formats, below the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "curve_options.h"
#include "curve_tables.h"
#include "svg_plot.h"
#include "table_formats.h"

namespace tevorlin::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Expects the parse to succeed and returns the options. A fatal assertion cannot be used in a
// function that returns a value, so after a failure the test goes on with whatever the parser
// left.
CurveOptions parsed(const std::vector<std::string>& args) {
    CurveOptions options;
    std::string error;
    EXPECT_TRUE(parseCurveOptions(args, options, error)) << error;
    return options;
}

TEST(CurveOptions, DefaultsAreTheTypicalCall) {
    const CurveOptions options = parsed({});
    EXPECT_THAT(options.gammas, ElementsAre(2.2));
    EXPECT_EQ(options.settings.levelMultiplier, 16);
    EXPECT_EQ(options.settings.peakScale, 255);
    EXPECT_EQ(options.settings.mode, 1);
    EXPECT_EQ(options.settings.subMode, 0);
    EXPECT_EQ(options.format, OutputFormat::Text);
    EXPECT_TRUE(options.plotPath.empty());
}

// The value after a separate option name is taken as it stands, even if it starts with a dash: -4
// is a number here and - a plot path. The plot is parsed apart from the rest because it cannot be
// combined with --format.
TEST(CurveOptions, ReadsEveryOptionInBothForms) {
    const CurveOptions options =
        parsed({"--gamma=1.8,2.2,2.6", "--multiplier", "-4", "--peak-scale=128", "--mode", "3",
                "--sub-mode=2", "--format", "json"});
    EXPECT_THAT(options.gammas, ElementsAre(1.8, 2.2, 2.6));
    EXPECT_EQ(options.settings.levelMultiplier, -4);
    EXPECT_EQ(options.settings.peakScale, 128);
    EXPECT_EQ(options.settings.mode, 3);
    EXPECT_EQ(options.settings.subMode, 2);
    EXPECT_EQ(options.format, OutputFormat::Json);
    EXPECT_EQ(parsed({"--plot=out.svg"}).plotPath, "out.svg");
    EXPECT_EQ(parsed({"--plot", "-"}).plotPath, "-");
}

// A repeated option replaces the whole list instead of adding to it, so 1 and then 3 leaves only
// 3.
TEST(CurveOptions, LaterValuesWin) {
    EXPECT_THAT(parsed({"--gamma", "1", "--gamma", "3"}).gammas, ElementsAre(3.0));
}

// Numbers are decimal with no surrounding space, and an empty item in a list is an error, also
// after a trailing comma.
TEST(CurveOptions, BadValuesAreNamedInTheError) {
    const std::vector<std::vector<std::string>> cases = {
        {"--gamma", "1.8,,2.2"}, {"--gamma", "1.8,"}, {"--format", "xml"},
        {"--mode", "0x10"},      {"--plot="},         {"--sub-mode", " 1"},
    };
    for (const auto& args : cases) {
        CurveOptions options;
        std::string error;
        EXPECT_FALSE(parseCurveOptions(args, options, error)) << args.back();
        // Cuts the option name at the equals sign, so --plot= is looked for as --plot. Without an
        // equals sign, find returns npos and the whole argument is kept.
        EXPECT_THAT(error, HasSubstr(args.front().substr(0, args.front().find('='))));
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// After -- every argument is positional, and positional arguments are refused, so only a trailing
// -- is accepted. Duplicate gammas are compared as numbers, which makes 0 and -0 the same, while
// the message keeps the sign. A number may have one sign. 1e-400 underflows a double and is
// refused, but 4.9e-324, the smallest subnormal, is accepted.
TEST(CurveOptions, ArgumentConventions) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{"foo"}, "unexpected argument 'foo'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--gamma", "1", "--", "bar"}, "unexpected argument 'bar'"},
        {{"--plot", "x.svg", "--format", "text"}, "--plot and --format cannot be used together"},
        {{"--format=c", "--plot=-"}, "--plot and --format cannot be used together"},
        {{"--gamma", "2,2"}, "gives gamma 2 twice"},
        {{"--gamma", "0,-0"}, "gives gamma -0 twice"},
        {{"--gamma", "1e-400"}, "'1e-400'"},
        {{"--gamma", "0x1.8p1"}, "'0x1.8p1'"},
        {{"--gamma", "++1"}, "'++1'"},
        {{"--multiplier", "+-1"}, "'+-1'"},
    };
    for (const Case& c : cases) {
        CurveOptions options;
        std::string error;
        EXPECT_FALSE(parseCurveOptions(c.args, options, error)) << c.error;
        EXPECT_THAT(error, HasSubstr(c.error));
    }
    EXPECT_THAT(parsed({"--gamma", "1", "--"}).gammas, ElementsAre(1.0));
    EXPECT_THAT(parsed({"--gamma", "+1.5,4.9e-324"}).gammas, ElementsAre(1.5, 4.9e-324));
    EXPECT_EQ(parsed({"--peak-scale", "+255"}).settings.peakScale, 255);
}

// A host may run the command-line code under its own locale; numbers must not follow it. The
// German locale (comma decimals) is built into a folder of the build tree that LOCPATH names.
TEST(CurveOptions, NumbersIgnoreTheLocale) {
    const char* folder = std::getenv("TEVORLIN_LOCALE_FOLDER");
    if (folder == nullptr) {
        GTEST_SKIP() << "TEVORLIN_LOCALE_FOLDER is not set";
    }
#ifdef _WIN32
    GTEST_SKIP() << "the locale is built with glibc's localedef";
#else
    // glibc reads LOCPATH when a locale is loaded, so it must be set before the setlocale call
    // below.
    ASSERT_EQ(setenv("LOCPATH", folder, 1), 0);
#endif
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << folder;
    const CurveOptions options = parsed({"--gamma", "2.2,1.5"});
    std::vector<CurveTable> tables;
    std::string error;
    EXPECT_TRUE(generateTables(options, tables, error)) << error;
    const std::string svg = renderSvgPlot(options.settings, tables);
    EXPECT_THAT(svg, HasSubstr("points=\"90,490 "));
    // A point is written as x,y and followed by a space, so digits between two commas can only
    // come from a decimal comma: 90.5,490 would turn into 90,5,490 and match.
    EXPECT_THAT(svg, ::testing::Not(::testing::ContainsRegex("[0-9],[0-9]+,")));
    EXPECT_EQ(formatGamma(2.2), "2.2");
    // The locale belongs to the whole process, so it is put back for tests that run later in it.
    std::setlocale(LC_ALL, "C");
}

// The parser accepts 7, since parsed expects success; the range is enforced when the tables are
// generated. One bad gamma fails the whole run even between two good ones. The space after the 7
// keeps the match from accepting a longer number.
TEST(CurveTables, RejectedGammaAmongSeveralFailsTheRun) {
    CurveOptions options = parsed({"--gamma", "1.0,7,2.2"});
    std::vector<CurveTable> tables;
    std::string error;
    EXPECT_FALSE(generateTables(options, tables, error));
    EXPECT_THAT(error, HasSubstr("gamma 7 "));
}

TEST(CurveTables, GammaIsPrintedInItsShortestExactForm) {
    EXPECT_EQ(formatGamma(2.2), "2.2");
    EXPECT_EQ(formatGamma(1.0), "1");
    EXPECT_EQ(formatGamma(std::nextafter(1.9, 2.0)), "1.9000000000000001");
    EXPECT_EQ(formatGamma(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(formatGamma(-0.0), "0");
}

// Two tables of the typical settings: the linear curve and the typical toe curve.
class TableFormats : public ::testing::Test {
protected:
    // Both vectors come from one generation, in the order the gammas were given. The fatal
    // assertion returns before begin() + 1 is formed, which would be invalid on an empty vector.
    // The settings member keeps its defaults, which match because only the gammas are passed as
    // options.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(generateTables(parsed({"--gamma", "1,2.2"}), two, error)) << error;
        one.assign(two.begin() + 1, two.end());
    }
    CurveSettings settings;
    std::vector<CurveTable> one;  // gamma 2.2
    std::vector<CurveTable> two;  // gamma 1 and 2.2
};

// Each row is the index and then one code per table. Row 13 tells the columns apart: the linear
// curve is at 13 x 4095 / 255 = 208.76, printed as 209, and the toe curve has just jumped from 12
// to 14.
TEST_F(TableFormats, TextHasAColumnPerGamma) {
    EXPECT_THAT(formatTables(OutputFormat::Text, settings, one), StartsWith("0 0\n1 1\n2 2\n"));
    const std::string text = formatTables(OutputFormat::Text, settings, two);
    EXPECT_THAT(text, StartsWith("0 0 0\n1 16 1\n"));
    EXPECT_THAT(text, HasSubstr("\n13 209 14\n"));
    EXPECT_THAT(text, ::testing::EndsWith("\n255 4095 4060\n"));
}

// With one table the column is called output, and only with several does the header name each
// gamma.
TEST_F(TableFormats, CsvHasAHeaderRowNamingEachGamma) {
    EXPECT_THAT(formatTables(OutputFormat::Csv, settings, one), StartsWith("input,output\n0,0\n"));
    const std::string csv = formatTables(OutputFormat::Csv, settings, two);
    EXPECT_THAT(csv, StartsWith("input,gamma=1,gamma=2.2\n0,0,0\n1,16,1\n"));
    EXPECT_THAT(csv, ::testing::EndsWith("\n255,4095,4060\n"));
}

// One table is a bare object and several are an array of objects indented one level deeper, so a
// consumer has to handle both shapes.
TEST_F(TableFormats, JsonIsAnObjectPerTable) {
    const std::string json = formatTables(OutputFormat::Json, settings, one);
    EXPECT_THAT(json, StartsWith("{\n  \"gamma\": 2.2,\n  \"levelMultiplier\": 16,\n"
                                 "  \"peakScale\": 255,\n  \"mode\": 1,\n  \"subMode\": 0,\n"
                                 "  \"status\": 0,\n  \"table\": [0, 1, 2,"));
    EXPECT_THAT(json, ::testing::EndsWith(", 4026, 4060]\n}\n"));
    const std::string array = formatTables(OutputFormat::Json, settings, two);
    EXPECT_THAT(array, StartsWith("[\n  {\n    \"gamma\": 1,\n"));
    EXPECT_THAT(array, HasSubstr("4095]\n  },\n  {\n    \"gamma\": 2.2,\n"));
    EXPECT_THAT(array, ::testing::EndsWith("4060]\n  }\n]\n"));
    std::vector<CurveTable> rejected = one;
    rejected.front().status = TEVORLIN_REJECTED;  // whatever the call returned is reported
    EXPECT_THAT(formatTables(OutputFormat::Json, settings, rejected), HasSubstr("\"status\": -1,"));
}

// The array is gamma_curve for one table and gets a number counted from 1 for several, so the
// names do not clash in one source file. Rows hold 16 values: the first runs from 0 to 16 with 13
// absent, since the toe curve skips it.
TEST_F(TableFormats, CArraysCarryTheirSettings) {
    const std::string c = formatTables(OutputFormat::C, settings, one);
    EXPECT_THAT(c, StartsWith("#include <stdint.h>\n\n/* tevorlin-curve: gamma 2.2, "
                              "levelMultiplier 16, peakScale 255, "
                              "mode 1, subMode 0 */\n"
                              "static const int32_t gamma_curve[256] = {\n"
                              "    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16,\n"
                              "    17, "));
    EXPECT_THAT(c, ::testing::EndsWith(", 4026, 4060\n};\n"));
    const std::string several = formatTables(OutputFormat::C, settings, two);
    EXPECT_THAT(several, HasSubstr("gamma_curve_1[256]"));
    EXPECT_THAT(several, HasSubstr("gamma_curve_2[256]"));
}

}  // namespace
}  // namespace tevorlin::cli
