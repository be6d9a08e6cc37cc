// SPDX-License-Identifier: MIT
// An SVG plot of tevorlin-curve's tables.
#include "svg_plot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

namespace tevorlin::cli {

namespace {

constexpr double MIN_WIDTH = 940;
constexpr double MIN_HEIGHT = 560;
constexpr double LEGEND_LEFT = 712;
constexpr double LEGEND_ROW = 22;
constexpr double LEGEND_FONT = 13;
constexpr size_t MAX_LISTED_CURVES = 24;  // beyond this the legend names the range of gammas
constexpr int LAST_INPUT = TEVORLIN_TABLE_SIZE - 1;

// Okabe-Ito's colours, distinguishable with any colour vision, with its yellow (unreadable on
// white) replaced by a dark wine.
constexpr std::array<const char*, 8> QUALITATIVE = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                                    "#E69F00", "#56B4E9", "#000000", "#882255"};

// A sequential palette, dark blue through purple to orange, for curves ordered by gamma; it
// stops short of light colours, which would vanish on white.
constexpr std::array<std::array<double, 3>, 5> SEQUENTIAL = {
    {{13, 8, 135}, {106, 0, 168}, {177, 42, 144}, {225, 100, 98}, {236, 130, 60}}};

// Coordinates with at most two decimals and no trailing zeros, in any locale.
std::string number(double value) {
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string out(buffer, result.ptr);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') {
        out.pop_back();
    }
    return out == "-0" ? "0" : out;
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// About how wide a text is in a sans-serif font: 0.62 em a character (UTF-8 sequences count
// once), a little more than DejaVu Sans' average, so estimates err on the wide side.
double textWidth(const std::string& text, double fontSize) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    });
    return static_cast<double>(characters) * 0.62 * fontSize;
}

// A tick step of 1, 2 or 5 times a power of ten, giving about `count` intervals over `span`.
double niceStep(double span, int count) {
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    constexpr double FACTORS[] = {1.0, 2.0, 5.0, 10.0};
    const double* factor = std::find_if(std::begin(FACTORS), std::end(FACTORS) - 1,
                                        [&](double f) { return raw <= f * magnitude; });
    return *factor * magnitude;
}

// The end of a table's toe: the last input whose code equals it (-1 when there is no toe).
int toeEnd(const CurveTable& table) {
    const int length = identityLength(table);
    return length >= 2 && length < TEVORLIN_TABLE_SIZE ? length - 1 : -1;
}

// A rectangle of the canvas showing inputs 0..inputMax and outputs outputMin..outputMax.
struct Frame {
    double left, right, top, bottom;
    double inputMax, inputStep;
    double outputMin, outputMax, outputStep;

    double x(double input) const { return left + (right - left) * input / inputMax; }
    double y(double output) const {
        return bottom - (bottom - top) * (output - outputMin) / (outputMax - outputMin);
    }
};

// Widens [low, high] to whole tick steps; a slight dip below zero (a code of -1, say) only
// widens the range by what it needs, not by a whole step.
void fitOutputs(Frame& frame, double low, double high, int intervals) {
    frame.outputStep = niceStep(std::max(high - low, 1.0), intervals);
    frame.outputMin = std::floor(low / frame.outputStep) * frame.outputStep;
    if (low < 0 && low > -frame.outputStep / 2) {
        frame.outputMin = low - std::max(1.0, 0.02 * (high - low));
    }
    frame.outputMax = std::ceil(high / frame.outputStep) * frame.outputStep;
    if (frame.outputMax <= frame.outputMin) {
        frame.outputMax = frame.outputMin + frame.outputStep;
    }
}

// The outputs' range over inputs 0..inputMax, with the identity line's top included.
void outputRange(const std::vector<CurveTable>& tables, int inputMax, double& low, double& high) {
    low = 0.0;
    high = inputMax;
    for (const CurveTable& table : tables) {
        for (int input = 0; input <= inputMax; ++input) {
            const double code = table.codes[static_cast<size_t>(input)];
            low = std::min(low, code);
            high = std::max(high, code);
        }
    }
}

std::string text(double x, double y, const std::string& content, const std::string& attributes) {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" " + attributes + ">" +
           escapeXml(content) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& attributes) {
    return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\" " + attributes + "/>\n";
}

// Tick values at whole steps from `first` to `last`, then `last` itself; a step whose label
// would crowd the last one (closer than `gap` on the canvas) is left out.
template <typename ToCanvas>
std::vector<double> ticks(double first, double last, double step, double gap, ToCanvas position) {
    std::vector<double> values;
    const double firstStep = std::ceil(first / step);
    for (int k = 0; (firstStep + k) * step < last; ++k) {
        const double value = (firstStep + k) * step;
        if (std::fabs(position(last) - position(value)) >= gap) {
            values.push_back(value);
        }
    }
    values.push_back(last);
    return values;
}

std::string gridAndTicks(const Frame& f, int fontSize) {
    std::string grid = "<g stroke=\"#e6e6e6\" stroke-width=\"1\">\n";
    std::string labels =
        "<g class=\"ticks\" font-size=\"" + integerText(fontSize) + "\" fill=\"#333\">\n";
    // Inputs end on the last one, which is always labelled (255, not 256).
    const double inputGap = textWidth(number(f.inputMax), fontSize) + 4;
    for (double input :
         ticks(0, f.inputMax, f.inputStep, inputGap, [&](double v) { return f.x(v); })) {
        grid += line(f.x(input), f.top, f.x(input), f.bottom, "");
        labels +=
            text(f.x(input), f.bottom + fontSize + 5, number(input), "text-anchor=\"middle\"");
    }
    const double lastOutput =
        std::floor(f.outputMax / f.outputStep + 1e-9) * f.outputStep;  // the top is a whole step
    for (double output : ticks(f.outputMin, lastOutput, f.outputStep, fontSize + 2.0,
                               [&](double v) { return f.y(v); })) {
        grid += line(f.left, f.y(output), f.right, f.y(output), "");
        labels +=
            text(f.left - 6, f.y(output) + fontSize / 3.0, number(output), "text-anchor=\"end\"");
    }
    return grid + "</g>\n" + labels + "</g>\n" + "<g stroke=\"#333\" stroke-width=\"1.2\">\n" +
           line(f.left, f.bottom, f.right, f.bottom, "") +
           line(f.left, f.top, f.left, f.bottom, "") + "</g>\n";
}

// How each curve is drawn: its colour, and a dash when it repeats an earlier curve exactly, so
// that the one below still shows.
struct CurveStyle {
    std::string colour;
    bool dashed;
};

std::string hexColour(const std::array<double, 3>& rgb) {
    constexpr const char* DIGITS = "0123456789ABCDEF";
    std::string out = "#";
    for (double channel : rgb) {
        const auto value = static_cast<unsigned>(std::lround(std::clamp(channel, 0.0, 255.0)));
        out += DIGITS[value / 16];
        out += DIGITS[value % 16];
    }
    return out;
}

// Up to eight curves take the qualitative colours in order; more take the sequential palette,
// placed by gamma between the smallest and the largest.
std::vector<CurveStyle> curveStyles(const std::vector<CurveTable>& tables) {
    const auto [lowest, highest] = std::minmax_element(
        tables.begin(), tables.end(),
        [](const CurveTable& a, const CurveTable& b) { return a.gamma < b.gamma; });
    std::vector<CurveStyle> styles;
    for (size_t i = 0; i < tables.size(); ++i) {
        CurveStyle style{QUALITATIVE[i % QUALITATIVE.size()], false};
        if (tables.size() > QUALITATIVE.size()) {
            const double span = highest->gamma - lowest->gamma;
            const double t = span > 0 ? (tables[i].gamma - lowest->gamma) / span : 0.0;
            const double scaled = t * static_cast<double>(SEQUENTIAL.size() - 1);
            const size_t k = std::min(static_cast<size_t>(scaled), SEQUENTIAL.size() - 2);
            const double w = scaled - static_cast<double>(k);
            std::array<double, 3> rgb{};
            for (size_t c = 0; c < 3; ++c) {
                rgb[c] = SEQUENTIAL[k][c] * (1 - w) + SEQUENTIAL[k + 1][c] * w;
            }
            style.colour = hexColour(rgb);
        }
        for (size_t j = 0; j < i; ++j) {
            style.dashed = style.dashed || tables[j].codes == tables[i].codes;
        }
        styles.push_back(style);
    }
    return styles;
}

std::string strokeOf(const CurveStyle& style, double width) {
    return "stroke=\"" + style.colour + "\" stroke-width=\"" + number(width) + "\"" +
           (style.dashed ? " stroke-dasharray=\"7 5\"" : "");
}

// The identity line, the curves and the toe marks, clipped to the frame.
std::string curves(const Frame& f, const std::vector<CurveTable>& tables,
                   const std::vector<CurveStyle>& styles, const std::string& id,
                   double strokeWidth) {
    std::string out = "<clipPath id=\"" + id + "\"><rect x=\"" + number(f.left) + "\" y=\"" +
                      number(f.top) + "\" width=\"" + number(f.right - f.left) + "\" height=\"" +
                      number(f.bottom - f.top) + "\"/></clipPath>\n";
    out += "<g clip-path=\"url(#" + id + ")\">\n";
    out += line(f.x(0), f.y(0), f.x(f.inputMax), f.y(f.inputMax),
                "stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"");
    const int lastInput = static_cast<int>(f.inputMax);
    for (size_t i = 0; i < tables.size(); ++i) {
        std::string points;
        for (int input = 0; input <= lastInput; ++input) {
            if (input > 0) {
                points += ' ';
            }
            points +=
                number(f.x(input)) + "," + number(f.y(tables[i].codes[static_cast<size_t>(input)]));
        }
        out += "<polyline fill=\"none\" " + strokeOf(styles[i], strokeWidth) +
               " stroke-linejoin=\"round\" points=\"" + points + "\"/>\n";
    }
    out += "</g>\n";
    for (size_t i = 0; i < tables.size(); ++i) {
        const int end = toeEnd(tables[i]);
        if (end >= 0 && end <= lastInput) {
            out += "<circle class=\"toe-end\" cx=\"" + number(f.x(end)) + "\" cy=\"" +
                   number(f.y(end)) + "\" r=\"4.5\" fill=\"#fff\" stroke=\"" + styles[i].colour +
                   "\" stroke-width=\"2\"/>\n";
        }
    }
    return out;
}

// A rectangle of the canvas.
struct Box {
    double left, top, right, bottom;
    bool contains(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// Whether any curve, the identity line or a toe mark of the main view passes through box.
bool coversACurve(const Frame& f, const std::vector<CurveTable>& tables, const Box& box) {
    const auto crosses = [&](double x0, double y0, double x1, double y1) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        const int samples = std::clamp(static_cast<int>(length), 1, 4000);  // ~1 px apart
        for (int k = 0; k <= samples; ++k) {
            const double t = static_cast<double>(k) / samples;
            if (box.contains(x0 + t * (x1 - x0), y0 + t * (y1 - y0))) {
                return true;
            }
        }
        return false;
    };
    if (crosses(f.x(0), f.y(0), f.x(f.inputMax), f.y(f.inputMax))) {
        return true;
    }
    for (const CurveTable& table : tables) {
        for (int input = 1; input <= LAST_INPUT; ++input) {
            const double y0 = f.y(table.codes[static_cast<size_t>(input - 1)]);
            const double y1 = f.y(table.codes[static_cast<size_t>(input)]);
            if (crosses(f.x(input - 1), y0, f.x(input), y1)) {
                return true;
            }
        }
    }
    return false;
}

// An enlarged view of the toes, which are too small to see at full range. Drawn only where
// it enlarges them and covers no curve; otherwise left out.
std::string toeInset(const Frame& main, const std::vector<CurveTable>& tables,
                     const std::vector<CurveStyle>& styles) {
    int longestToe = -1;
    for (const CurveTable& table : tables) {
        longestToe = std::max(longestToe, toeEnd(table));
    }
    if (longestToe < 0) {
        return "";
    }
    if (main.y(0) - main.y(longestToe) > 0.25 * (main.bottom - main.top)) {
        return "";  // the toe is already plain in the full view
    }
    const double reach = std::min<double>(LAST_INPUT, std::ceil((longestToe * 2.0 + 8) / 8) * 8);
    constexpr double INSET_WIDTH = 220;
    constexpr double INSET_HEIGHT = 144;
    const double insetOutputs = reach * 2.5;  // identity in the lower part, steeper curves clipped
    const double mainWidth = main.right - main.left;
    const double mainHeight = main.bottom - main.top;
    // Enlarged means larger both ways: wider per input, and at least twice as tall per code.
    const bool enlarges =
        INSET_WIDTH / reach > mainWidth / main.inputMax &&
        INSET_HEIGHT / insetOutputs >= 2 * mainHeight / (main.outputMax - main.outputMin);
    if (!enlarges) {
        return "";
    }
    // The first candidate position, the upper left first, whose frame (with its labels)
    // keeps clear of every curve.
    for (double top : {main.top + 26, (main.top + main.bottom - INSET_HEIGHT) / 2,
                       main.bottom - 32 - INSET_HEIGHT}) {
        for (double left : {main.left + 56, (main.left + main.right - INSET_WIDTH) / 2,
                            main.right - 10 - INSET_WIDTH}) {
            const Box outline{left - 50, top - 20, left + INSET_WIDTH + 12,
                              top + INSET_HEIGHT + 28};
            if (coversACurve(main, tables, outline)) {
                continue;
            }
            Frame inset{left,  left + INSET_WIDTH, top, top + INSET_HEIGHT,
                        reach, niceStep(reach, 4), 0,   0,
                        0};
            fitOutputs(inset, 0, insetOutputs, 4);
            return "<g class=\"toe-inset\">\n<rect x=\"" + number(outline.left) + "\" y=\"" +
                   number(outline.top) + "\" width=\"" + number(outline.right - outline.left) +
                   "\" height=\"" + number(outline.bottom - outline.top) +
                   "\" fill=\"#fff\" stroke=\"#bbb\" rx=\"4\"/>\n" +
                   text(inset.right, inset.top - 7, "toe, enlarged",
                        "text-anchor=\"end\" font-size=\"11\" fill=\"#666\"") +
                   gridAndTicks(inset, 10) + curves(inset, tables, styles, "toe-area", 1.6) +
                   "</g>\n";
        }
    }
    return "";
}

std::string legendLabel(const CurveTable& table) {
    std::string label = "\u03b3 = " + formatGamma(table.gamma);
    const int end = toeEnd(table);
    if (end >= 0) {
        label += ", toe ends at " + integerText(end);
    }
    return label;
}

// The legend's rows: one per curve, or, for many curves, one naming the range of gammas.
struct Legend {
    std::vector<std::string> labels;
    std::vector<CurveStyle> swatches;
    double width;   // of the widest row, swatch included
    double height;  // of all rows
};

constexpr const char* IDENTITY_LABEL = "identity (output = input)";
constexpr const char* TOE_END_LABEL = "end of the toe (last output = input)";

Legend layOutLegend(const std::vector<CurveTable>& tables, const std::vector<CurveStyle>& styles) {
    Legend legend{{}, {}, 0, 0};
    if (tables.size() <= MAX_LISTED_CURVES) {
        for (size_t i = 0; i < tables.size(); ++i) {
            legend.labels.push_back(legendLabel(tables[i]));
            legend.swatches.push_back(styles[i]);
        }
    } else {
        const auto [lowest, highest] = std::minmax_element(
            tables.begin(), tables.end(),
            [](const CurveTable& a, const CurveTable& b) { return a.gamma < b.gamma; });
        const size_t low = static_cast<size_t>(lowest - tables.begin());
        const size_t high = static_cast<size_t>(highest - tables.begin());
        legend.labels.push_back(integerText(static_cast<int64_t>(tables.size())) +
                                " curves, \u03b3 from " + formatGamma(lowest->gamma));
        legend.swatches.push_back(styles[low]);
        legend.labels.push_back("to \u03b3 = " + formatGamma(highest->gamma));
        legend.swatches.push_back(styles[high]);
    }
    for (const char* label : {IDENTITY_LABEL, TOE_END_LABEL}) {
        legend.labels.emplace_back(label);
    }
    for (const std::string& label : legend.labels) {
        legend.width = std::max(legend.width, 36 + textWidth(label, LEGEND_FONT));
    }
    legend.height = static_cast<double>(legend.labels.size()) * LEGEND_ROW;
    return legend;
}

std::string drawLegend(const Legend& legend, double top) {
    std::string out =
        "<g class=\"legend\" font-size=\"" + number(LEGEND_FONT) + "\" fill=\"#222\">\n";
    double y = top;
    for (size_t i = 0; i < legend.swatches.size(); ++i) {
        out += line(LEGEND_LEFT, y, LEGEND_LEFT + 28, y, strokeOf(legend.swatches[i], 2.5));
        out += text(LEGEND_LEFT + 36, y + 4, legend.labels[i], "");
        y += LEGEND_ROW;
    }
    out += line(LEGEND_LEFT, y, LEGEND_LEFT + 28, y,
                "stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"");
    out += text(LEGEND_LEFT + 36, y + 4, IDENTITY_LABEL, "fill=\"#666\"");
    y += LEGEND_ROW;
    out += "<circle cx=\"" + number(LEGEND_LEFT + 14) + "\" cy=\"" + number(y) +
           "\" r=\"4.5\" fill=\"#fff\" stroke=\"#666\" stroke-width=\"2\"/>\n";
    out += text(LEGEND_LEFT + 36, y + 4, TOE_END_LABEL, "fill=\"#666\"");
    return out + "</g>\n";
}

}  // namespace

std::string renderSvgPlot(const CurveSettings& s, const std::vector<CurveTable>& tables) {
    Frame main{90, 690, 70, 490, LAST_INPUT, 32, 0, 0, 0};
    double low = 0;
    double high = 0;
    outputRange(tables, LAST_INPUT, low, high);
    fitOutputs(main, low, high, 8);

    const std::vector<CurveStyle> styles = curveStyles(tables);
    const Legend legend = layOutLegend(tables, styles);
    const double legendTop = main.top + 8;
    // The canvas grows to hold the whole legend.
    const double width = std::max(MIN_WIDTH, std::ceil(LEGEND_LEFT + legend.width + 16));
    const double height = std::max(MIN_HEIGHT, std::ceil(legendTop + legend.height + 16));

    const std::string settings = "multiplier " + integerText(s.levelMultiplier) + ", peak scale " +
                                 integerText(s.peakScale) + ", mode " + integerText(s.mode) +
                                 ", sub-mode " + integerText(s.subMode);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) +
        " " + number(height) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
    svg += "<title>" + escapeXml("Tevorlin gamma curves: " + settings) + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    svg += text(main.left, 30, "Tevorlin gamma curves",
                "font-size=\"18\" font-weight=\"bold\" fill=\"#111\"");
    svg += text(main.left, 52, settings, "font-size=\"13\" fill=\"#555\"");
    svg += gridAndTicks(main, 12);
    svg += text((main.left + main.right) / 2, main.bottom + 42, "input code",
                "text-anchor=\"middle\" font-size=\"14\" fill=\"#333\"");
    svg += text(0, 0, "output code",
                "text-anchor=\"middle\" font-size=\"14\" fill=\"#333\" transform=\"translate(22 " +
                    number((main.top + main.bottom) / 2) + ") rotate(-90)\"");
    svg += curves(main, tables, styles, "plot-area", 2.0);
    svg += toeInset(main, tables, styles);
    svg += drawLegend(legend, legendTop);
    return svg + "</svg>\n";
}

}  // namespace tevorlin::cli
