// An SVG plot of tevorlin-curve's tables.
#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace tevorlin::cli {

namespace {

constexpr double WIDTH = 940;
constexpr double HEIGHT = 560;
constexpr double LEGEND_LEFT = 712;
constexpr int LAST_INPUT = TEVORLIN_TABLE_SIZE - 1;

// Okabe-Ito colours: distinguishable with any colour vision.
constexpr const char* PALETTE[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                   "#E69F00", "#56B4E9", "#000000", "#F0E442"};

const char* colourOf(size_t index) { return PALETTE[index % std::size(PALETTE)]; }

// Coordinates with at most two decimals and no trailing zeros.
std::string number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string out = buffer;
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

// A tick step of 1, 2 or 5 times a power of ten, giving about `count` intervals over `span`.
double niceStep(double span, int count) {
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    constexpr double FACTORS[] = {1.0, 2.0, 5.0, 10.0};
    const double* factor = std::find_if(std::begin(FACTORS), std::end(FACTORS) - 1,
                                        [&](double f) { return raw <= f * magnitude; });
    return *factor * magnitude;
}

// Where the curves' toe ends: the last input whose code equals it (-1 when there is no toe).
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

// Widens [low, high] to whole tick steps.
void fitOutputs(Frame& frame, double low, double high, int intervals) {
    frame.outputStep = niceStep(std::max(high - low, 1.0), intervals);
    frame.outputMin = std::floor(low / frame.outputStep) * frame.outputStep;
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

std::string gridAndTicks(const Frame& f, int fontSize) {
    std::string grid = "<g stroke=\"#e6e6e6\" stroke-width=\"1\">\n";
    std::string labels = "<g font-size=\"" + std::to_string(fontSize) + "\" fill=\"#333\">\n";
    std::vector<double> inputs;
    // Whole steps up to the last input, which is always labelled (255, not 256).
    for (int k = 0; k * f.inputStep < f.inputMax - f.inputStep / 4; ++k) {
        inputs.push_back(k * f.inputStep);
    }
    inputs.push_back(f.inputMax);
    for (double input : inputs) {
        grid += line(f.x(input), f.top, f.x(input), f.bottom, "");
        labels +=
            text(f.x(input), f.bottom + fontSize + 5, number(input), "text-anchor=\"middle\"");
    }
    const long steps = std::lround((f.outputMax - f.outputMin) / f.outputStep);
    for (long k = 0; k <= steps; ++k) {
        const double output = f.outputMin + static_cast<double>(k) * f.outputStep;
        grid += line(f.left, f.y(output), f.right, f.y(output), "");
        labels +=
            text(f.left - 6, f.y(output) + fontSize / 3.0, number(output), "text-anchor=\"end\"");
    }
    return grid + "</g>\n" + labels + "</g>\n" + "<g stroke=\"#333\" stroke-width=\"1.2\">\n" +
           line(f.left, f.bottom, f.right, f.bottom, "") +
           line(f.left, f.top, f.left, f.bottom, "") + "</g>\n";
}

// The identity line, the curves and the toe marks, clipped to the frame.
std::string curves(const Frame& f, const std::vector<CurveTable>& tables, const std::string& id,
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
        out += "<polyline fill=\"none\" stroke=\"" + std::string(colourOf(i)) +
               "\" stroke-width=\"" + number(strokeWidth) +
               "\" stroke-linejoin=\"round\" points=\"" + points + "\"/>\n";
    }
    out += "</g>\n";
    for (size_t i = 0; i < tables.size(); ++i) {
        const int end = toeEnd(tables[i]);
        if (end >= 0 && end <= lastInput) {
            out += "<circle class=\"toe-end\" cx=\"" + number(f.x(end)) + "\" cy=\"" +
                   number(f.y(end)) + "\" r=\"4.5\" fill=\"#fff\" stroke=\"" + colourOf(i) +
                   "\" stroke-width=\"2\"/>\n";
        }
    }
    return out;
}

// About how many pixels of the curves run through a box of the canvas (with its margins).
double curveLengthWithin(const Frame& f, const std::vector<CurveTable>& tables, double left,
                         double top, double width, double height) {
    const auto inside = [&](double x, double y) {
        return x >= left - 50 && x <= left + width + 12 && y >= top - 20 && y <= top + height + 28;
    };
    double length = 0;
    for (const CurveTable& table : tables) {
        for (int input = 1; input <= LAST_INPUT; ++input) {
            const double x0 = f.x(input - 1);
            const double y0 = f.y(table.codes[static_cast<size_t>(input - 1)]);
            const double dx = f.x(input) - x0;
            const double dy = f.y(table.codes[static_cast<size_t>(input)]) - y0;
            const double segment = std::hypot(dx, dy);
            const int samples = std::clamp(static_cast<int>(segment), 1, 1000);  // ~1 px apart
            for (int k = 0; k < samples; ++k) {
                const double t = (k + 0.5) / samples;
                length += inside(x0 + t * dx, y0 + t * dy) ? segment / samples : 0.0;
            }
        }
    }
    return length;
}

// An enlarged view of the toes, which are too small to see at full range.
std::string toeInset(const Frame& main, const std::vector<CurveTable>& tables) {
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
    // Where the curves leave the most room, keeping clear of the toes themselves.
    constexpr double INSET_WIDTH = 220;
    constexpr double INSET_HEIGHT = 144;
    double corner[2] = {main.left + 56, main.top + 26};
    double leastCovered = -1;
    for (double left : {main.left + 56, (main.left + main.right - INSET_WIDTH) / 2,
                        main.right - 10 - INSET_WIDTH}) {
        for (double top : {main.top + 26, (main.top + main.bottom - INSET_HEIGHT) / 2,
                           main.bottom - 32 - INSET_HEIGHT}) {
            if (left < main.x(longestToe) + 20 &&
                top + INSET_HEIGHT + 28 > main.y(longestToe) - 20) {
                continue;
            }
            const double covered =
                curveLengthWithin(main, tables, left, top, INSET_WIDTH, INSET_HEIGHT);
            if (leastCovered < 0 || covered < leastCovered) {
                leastCovered = covered;
                corner[0] = left;
                corner[1] = top;
            }
        }
    }
    Frame inset{corner[0], corner[0] + INSET_WIDTH, corner[1], corner[1] + INSET_HEIGHT,
                reach,     niceStep(reach, 4),      0,         0,
                0};
    fitOutputs(inset, 0, reach * 2.5, 4);  // identity in the lower part, steeper curves clipped
    return "<g class=\"toe-inset\">\n<rect x=\"" + number(inset.left - 50) + "\" y=\"" +
           number(inset.top - 20) + "\" width=\"" + number(inset.right - inset.left + 62) +
           "\" height=\"" + number(inset.bottom - inset.top + 48) +
           "\" fill=\"#fff\" stroke=\"#bbb\" rx=\"4\"/>\n" +
           text(inset.right, inset.top - 7, "toe, enlarged",
                "text-anchor=\"end\" font-size=\"11\" fill=\"#666\"") +
           gridAndTicks(inset, 10) + curves(inset, tables, "toe-area", 1.6) + "</g>\n";
}

std::string legend(const std::vector<CurveTable>& tables, double top) {
    std::string out = "<g class=\"legend\" font-size=\"13\" fill=\"#222\">\n";
    double y = top;
    for (size_t i = 0; i < tables.size(); ++i) {
        const std::string colour = colourOf(i);
        out += line(LEGEND_LEFT, y, LEGEND_LEFT + 28, y,
                    "stroke=\"" + colour + "\" stroke-width=\"2.5\"");
        std::string label = "\u03b3 = " + formatGamma(tables[i].gamma);
        const int end = toeEnd(tables[i]);
        if (end >= 0) {
            label += ", toe to " + std::to_string(end);
        }
        out += text(LEGEND_LEFT + 36, y + 4, label, "");
        y += 22;
    }
    out += line(LEGEND_LEFT, y, LEGEND_LEFT + 28, y,
                "stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"");
    out += text(LEGEND_LEFT + 36, y + 4, "identity (output = input)", "fill=\"#666\"");
    y += 22;
    out += "<circle cx=\"" + number(LEGEND_LEFT + 14) + "\" cy=\"" + number(y) +
           "\" r=\"4.5\" fill=\"#fff\" stroke=\"#666\" stroke-width=\"2\"/>\n";
    out += text(LEGEND_LEFT + 36, y + 4, "last input of the toe", "fill=\"#666\"");
    return out + "</g>\n";
}

}  // namespace

std::string renderSvgPlot(const CurveSettings& s, const std::vector<CurveTable>& tables) {
    Frame main{90, 690, 70, 490, LAST_INPUT, 32, 0, 0, 0};
    double low = 0;
    double high = 0;
    outputRange(tables, LAST_INPUT, low, high);
    fitOutputs(main, low, high, 8);

    const std::string settings = "multiplier " + std::to_string(s.levelMultiplier) +
                                 ", peak scale " + std::to_string(s.peakScale) + ", mode " +
                                 std::to_string(s.mode) + ", sub-mode " + std::to_string(s.subMode);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        number(WIDTH) + "\" height=\"" + number(HEIGHT) + "\" viewBox=\"0 0 " + number(WIDTH) +
        " " + number(HEIGHT) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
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
    svg += curves(main, tables, "plot-area", 2.0);
    svg += toeInset(main, tables);
    svg += legend(tables, main.top + 8);
    return svg + "</svg>\n";
}

}  // namespace tevorlin::cli
