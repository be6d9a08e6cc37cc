// SPDX-License-Identifier: MIT
// What tevorlin-curve prints for a set of tables, byte for byte: its text, CSV, JSON and C
// formats and its SVG plot (tools/table_formats.cpp and tools/svg_plot.cpp, in JavaScript).
// A table is { gamma, status, codes: Int32Array(256) }; settings are the other four values.

const ENTRIES = 256;
const LAST_INPUT = ENTRIES - 1;

// The shortest decimal text that reads back as the same double, in C++'s std::to_chars form:
// fixed or scientific, whichever is shorter (fixed on a tie), exponents of two digits or more.
export function formatGamma(gamma) {
    if (gamma === 0) {
        return '0';
    }
    const [mantissa, exponentText] = gamma.toExponential().split('e');
    const exponent = Number(exponentText);
    const negative = mantissa.startsWith('-');
    const digits = mantissa.replace('-', '').replace('.', '');
    const sign = negative ? '-' : '';
    const magnitude = Math.abs(exponent);
    const scientific = `${sign}${mantissa.replace('-', '')}e${exponent < 0 ? '-' : '+'}` +
        `${magnitude < 10 ? '0' : ''}${magnitude}`;
    let fixed;
    if (exponent < 0) {
        fixed = `${sign}0.${'0'.repeat(-exponent - 1)}${digits}`;
    } else if (digits.length <= exponent + 1) {
        fixed = `${sign}${digits}${'0'.repeat(exponent + 1 - digits.length)}`;
    } else {
        fixed = `${sign}${digits.slice(0, exponent + 1)}.${digits.slice(exponent + 1)}`;
    }
    return scientific.length < fixed.length ? scientific : fixed;
}

// ---- the table formats ----

function rows(tables, separator) {
    let out = '';
    for (let input = 0; input < ENTRIES; ++input) {
        out += String(input);
        for (const table of tables) {
            out += separator + table.codes[input];
        }
        out += '\n';
    }
    return out;
}

function codeList(table, perLine, indent) {
    let out = '';
    for (let input = 0; input < ENTRIES; ++input) {
        if (input > 0) {
            out += perLine > 0 && input % perLine === 0 ? `,\n${indent}` : ', ';
        }
        out += table.codes[input];
    }
    return out;
}

function jsonObject(s, table, indent) {
    const inner = `${indent}  `;
    let out = `${indent}{\n`;
    const field = (name, value) => { out += `${inner}"${name}": ${value},\n`; };
    field('gamma', formatGamma(table.gamma));
    field('levelMultiplier', s.levelMultiplier);
    field('peakScale', s.peakScale);
    field('mode', s.mode);
    field('subMode', s.subMode);
    field('status', table.status);
    out += `${inner}"table": [${codeList(table, 0, '')}]\n`;
    return `${out}${indent}}`;
}

const FORMATS = {
    text: (s, tables) => rows(tables, ' '),
    csv: (s, tables) => {
        let out = 'input';
        for (const table of tables) {
            out += tables.length === 1 ? ',output' : `,gamma=${formatGamma(table.gamma)}`;
        }
        return `${out}\n${rows(tables, ',')}`;
    },
    json: (s, tables) => {
        if (tables.length === 1) {
            return `${jsonObject(s, tables[0], '')}\n`;
        }
        return `[\n${tables.map((t, i) => jsonObject(s, t, '  ') +
            (i + 1 < tables.length ? ',\n' : '\n')).join('')}]\n`;
    },
    c: (s, tables) => {
        let out = '#include <stdint.h>\n\n';
        tables.forEach((table, i) => {
            const name = tables.length === 1 ? 'gamma_curve' : `gamma_curve_${i + 1}`;
            if (i > 0) {
                out += '\n';
            }
            out += `/* tevorlin-curve: gamma ${formatGamma(table.gamma)}, levelMultiplier ` +
                `${s.levelMultiplier}, peakScale ${s.peakScale}, mode ${s.mode}, subMode ` +
                `${s.subMode} */\n`;
            out += `static const int32_t ${name}[${ENTRIES}] = {\n    ` +
                `${codeList(table, 16, '    ')}\n};\n`;
        });
        return out;
    },
};

/** tevorlin-curve --format FORMAT (text, csv, json or c). */
export function formatTables(format, settings, tables) {
    return FORMATS[format](settings, tables);
}

// ---- the plot ----

const MIN_WIDTH = 940;
const MIN_HEIGHT = 560;
const LEGEND_LEFT = 712;
const LEGEND_ROW = 22;
const LEGEND_FONT = 13;
const MAX_LISTED_CURVES = 24;
const QUALITATIVE = ['#0072B2', '#D55E00', '#009E73', '#CC79A7', '#E69F00', '#56B4E9',
    '#000000', '#882255'];
const SEQUENTIAL = [[13, 8, 135], [106, 0, 168], [177, 42, 144], [225, 100, 98], [236, 130, 60]];

// Two decimals at most, no trailing zeros, as std::to_chars writes them: correctly rounded,
// an exact tie to even.
export function number(value) {
    let out;
    if (Number.isInteger(value * 8) && !Number.isInteger(value * 4)) {  // ends in 5 at 1/1000
        const hundredths = Math.floor(value * 100);
        const even = hundredths % 2 === 0 ? hundredths : hundredths + 1;
        out = (even / 100).toFixed(2);
    } else {
        out = value.toFixed(2);
    }
    out = out.replace(/0+$/, '').replace(/\.$/, '');
    return out === '-0' ? '0' : out;
}

function escapeXml(text) {
    return text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

const textWidth = (text, fontSize) => [...text].length * 0.62 * fontSize;

// A tick step of 1, 2 or 5 times a power of ten, giving about `count` intervals over `span`.
export function niceStep(span, count) {
    const raw = span / count;
    const magnitude = Number(`1e${raw.toExponential().split('e')[1]}`);
    for (const factor of [1, 2, 5]) {
        if (raw <= factor * magnitude) {
            return factor * magnitude;
        }
    }
    return 10 * magnitude;
}

function identityLength(table) {
    let length = 0;
    while (length < ENTRIES && table.codes[length] === length) {
        ++length;
    }
    return length;
}

/** The end of a table's toe: the last input whose code equals it (-1 when there is none). */
function toeEnd(table) {
    const length = identityLength(table);
    return length >= 2 && length < ENTRIES ? length - 1 : -1;
}

export function makeFrame(left, right, top, bottom, inputMax, inputStep) {
    return {
        left, right, top, bottom, inputMax, inputStep, outputMin: 0, outputMax: 0, outputStep: 0,
        x(input) { return this.left + (this.right - this.left) * input / this.inputMax; },
        y(output) {
            return this.bottom - (this.bottom - this.top) * (output - this.outputMin) /
                (this.outputMax - this.outputMin);
        },
    };
}

export function fitOutputs(frame, low, high, intervals) {
    frame.outputStep = niceStep(Math.max(high - low, 1), intervals);
    frame.outputMin = Math.floor(low / frame.outputStep) * frame.outputStep;
    if (low < 0 && low > -frame.outputStep / 2) {
        frame.outputMin = low - Math.max(1, 0.02 * (high - low));
    }
    frame.outputMax = Math.ceil(high / frame.outputStep) * frame.outputStep;
    if (frame.outputMax <= frame.outputMin) {
        frame.outputMax = frame.outputMin + frame.outputStep;
    }
}

function outputRange(tables, inputMax) {
    let low = 0;
    let high = inputMax;
    for (const table of tables) {
        for (let input = 0; input <= inputMax; ++input) {
            low = Math.min(low, table.codes[input]);
            high = Math.max(high, table.codes[input]);
        }
    }
    return [low, high];
}

const text = (x, y, content, attributes) =>
    `<text x="${number(x)}" y="${number(y)}" ${attributes}>${escapeXml(content)}</text>\n`;
const line = (x1, y1, x2, y2, attributes) =>
    `<line x1="${number(x1)}" y1="${number(y1)}" x2="${number(x2)}" y2="${number(y2)}" ` +
    `${attributes}/>\n`;

function ticks(first, last, step, gap, position) {
    const values = [];
    const firstStep = Math.ceil(first / step);
    for (let k = 0; (firstStep + k) * step < last; ++k) {
        const value = (firstStep + k) * step;
        if (Math.abs(position(last) - position(value)) >= gap) {
            values.push(value);
        }
    }
    values.push(last);
    return values;
}

export function gridAndTicks(f, fontSize) {
    let grid = '<g stroke="#e6e6e6" stroke-width="1">\n';
    let labels = `<g class="ticks" font-size="${fontSize}" fill="#333">\n`;
    const inputGap = textWidth(number(f.inputMax), fontSize) + 4;
    for (const input of ticks(0, f.inputMax, f.inputStep, inputGap, (v) => f.x(v))) {
        grid += line(f.x(input), f.top, f.x(input), f.bottom, '');
        labels += text(f.x(input), f.bottom + fontSize + 5, number(input), 'text-anchor="middle"');
    }
    const lastOutput = Math.floor(f.outputMax / f.outputStep + 1e-9) * f.outputStep;
    for (const output of ticks(f.outputMin, lastOutput, f.outputStep, fontSize + 2,
        (v) => f.y(v))) {
        grid += line(f.left, f.y(output), f.right, f.y(output), '');
        labels += text(f.left - 6, f.y(output) + fontSize / 3, number(output), 'text-anchor="end"');
    }
    return `${grid}</g>\n${labels}</g>\n<g stroke="#333" stroke-width="1.2">\n` +
        line(f.left, f.bottom, f.right, f.bottom, '') + line(f.left, f.top, f.left, f.bottom, '') +
        '</g>\n';
}

function hexColour(rgb) {
    return `#${rgb.map((c) => Math.round(Math.min(Math.max(c, 0), 255))
        .toString(16).toUpperCase().padStart(2, '0')).join('')}`;
}

const sameCodes = (a, b) => a.codes.every((code, i) => code === b.codes[i]);

/** Each curve's colour and whether it is dashed (it repeats an earlier one exactly). */
export function curveStyles(tables) {
    const gammas = tables.map((t) => t.gamma);
    const lowest = Math.min(...gammas);
    const highest = Math.max(...gammas);
    return tables.map((table, i) => {
        const style = { colour: QUALITATIVE[i % QUALITATIVE.length], dashed: false };
        if (tables.length > QUALITATIVE.length) {
            const span = highest - lowest;
            const t = span > 0 ? (table.gamma - lowest) / span : 0;
            const scaled = t * (SEQUENTIAL.length - 1);
            const k = Math.min(Math.trunc(scaled), SEQUENTIAL.length - 2);
            const w = scaled - k;
            style.colour = hexColour([0, 1, 2].map((c) =>
                SEQUENTIAL[k][c] * (1 - w) + SEQUENTIAL[k + 1][c] * w));
        }
        for (let j = 0; j < i; ++j) {
            style.dashed = style.dashed || sameCodes(tables[j], table);
        }
        return style;
    });
}

const strokeOf = (style, width) => `stroke="${style.colour}" stroke-width="${number(width)}"` +
    (style.dashed ? ' stroke-dasharray="7 5"' : '');

export function curves(f, tables, styles, id, strokeWidth) {
    let out = `<clipPath id="${id}"><rect x="${number(f.left)}" y="${number(f.top)}" ` +
        `width="${number(f.right - f.left)}" height="${number(f.bottom - f.top)}"/></clipPath>\n`;
    out += `<g clip-path="url(#${id})">\n`;
    out += line(f.x(0), f.y(0), f.x(f.inputMax), f.y(f.inputMax),
        'stroke="#888" stroke-width="1.2" stroke-dasharray="4 3"');
    const lastInput = Math.trunc(f.inputMax);
    tables.forEach((table, i) => {
        const points = [];
        for (let input = 0; input <= lastInput; ++input) {
            points.push(`${number(f.x(input))},${number(f.y(table.codes[input]))}`);
        }
        out += `<polyline fill="none" ${strokeOf(styles[i], strokeWidth)} ` +
            `stroke-linejoin="round" points="${points.join(' ')}"/>\n`;
    });
    out += '</g>\n';
    tables.forEach((table, i) => {
        const end = toeEnd(table);
        if (end >= 0 && end <= lastInput) {
            out += `<circle class="toe-end" cx="${number(f.x(end))}" cy="${number(f.y(end))}" ` +
                `r="4.5" fill="#fff" stroke="${styles[i].colour}" stroke-width="2"/>\n`;
        }
    });
    return out;
}

function coversACurve(f, tables, box) {
    const contains = (x, y) => x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    const crosses = (x0, y0, x1, y1) => {
        const length = Math.hypot(x1 - x0, y1 - y0);
        const samples = Math.min(Math.max(Math.trunc(length), 1), 4000);
        for (let k = 0; k <= samples; ++k) {
            const t = k / samples;
            if (contains(x0 + t * (x1 - x0), y0 + t * (y1 - y0))) {
                return true;
            }
        }
        return false;
    };
    if (crosses(f.x(0), f.y(0), f.x(f.inputMax), f.y(f.inputMax))) {
        return true;
    }
    for (const table of tables) {
        for (let input = 1; input <= LAST_INPUT; ++input) {
            if (crosses(f.x(input - 1), f.y(table.codes[input - 1]), f.x(input),
                f.y(table.codes[input]))) {
                return true;
            }
        }
    }
    return false;
}

/** The inputs an enlarged view of the toes spans: about twice the longest toe. */
export function toeReach(tables) {
    const longestToe = Math.max(-1, ...tables.map(toeEnd));
    return longestToe < 0 ? -1 : Math.min(LAST_INPUT, Math.ceil((longestToe * 2 + 8) / 8) * 8);
}

function toeInset(main, tables, styles) {
    const longestToe = Math.max(-1, ...tables.map(toeEnd));
    if (longestToe < 0 || main.y(0) - main.y(longestToe) > 0.25 * (main.bottom - main.top)) {
        return '';
    }
    const reach = toeReach(tables);
    const INSET_WIDTH = 220;
    const INSET_HEIGHT = 144;
    const insetOutputs = reach * 2.5;
    const enlarges = INSET_WIDTH / reach > (main.right - main.left) / main.inputMax &&
        INSET_HEIGHT / insetOutputs >= 2 * (main.bottom - main.top) /
            (main.outputMax - main.outputMin);
    if (!enlarges) {
        return '';
    }
    for (const top of [main.top + 26, (main.top + main.bottom - INSET_HEIGHT) / 2,
        main.bottom - 32 - INSET_HEIGHT]) {
        for (const left of [main.left + 56, (main.left + main.right - INSET_WIDTH) / 2,
            main.right - 10 - INSET_WIDTH]) {
            const outline = { left: left - 50, top: top - 20, right: left + INSET_WIDTH + 12,
                bottom: top + INSET_HEIGHT + 28 };
            if (coversACurve(main, tables, outline)) {
                continue;
            }
            const inset = makeFrame(left, left + INSET_WIDTH, top, top + INSET_HEIGHT, reach,
                niceStep(reach, 4));
            fitOutputs(inset, 0, insetOutputs, 4);
            return `<g class="toe-inset">\n<rect x="${number(outline.left)}" ` +
                `y="${number(outline.top)}" width="${number(outline.right - outline.left)}" ` +
                `height="${number(outline.bottom - outline.top)}" fill="#fff" stroke="#bbb" ` +
                'rx="4"/>\n' +
                text(inset.right, inset.top - 7, 'toe, enlarged',
                    'text-anchor="end" font-size="11" fill="#666"') +
                gridAndTicks(inset, 10) + curves(inset, tables, styles, 'toe-area', 1.6) + '</g>\n';
        }
    }
    return '';
}

const IDENTITY_LABEL = 'identity (output = input)';
const TOE_END_LABEL = 'end of the toe (last output = input)';

/** A curve's legend label, as the plot writes it. */
function legendLabel(table) {
    const end = toeEnd(table);
    return `\u03b3 = ${formatGamma(table.gamma)}${end >= 0 ? `, toe ends at ${end}` : ''}`;
}

function layOutLegend(tables, styles) {
    const legend = { labels: [], swatches: [], width: 0, height: 0 };
    if (tables.length <= MAX_LISTED_CURVES) {
        tables.forEach((table, i) => {
            legend.labels.push(legendLabel(table));
            legend.swatches.push(styles[i]);
        });
    } else {
        let low = 0;
        let high = 0;
        tables.forEach((t, i) => {
            if (t.gamma < tables[low].gamma) low = i;
            if (tables[high].gamma < t.gamma) high = i;
        });
        legend.labels.push(`${tables.length} curves, \u03b3 from ${formatGamma(tables[low].gamma)}`);
        legend.swatches.push(styles[low]);
        legend.labels.push(`to \u03b3 = ${formatGamma(tables[high].gamma)}`);
        legend.swatches.push(styles[high]);
    }
    legend.labels.push(IDENTITY_LABEL, TOE_END_LABEL);
    for (const label of legend.labels) {
        legend.width = Math.max(legend.width, 36 + textWidth(label, LEGEND_FONT));
    }
    legend.height = legend.labels.length * LEGEND_ROW;
    return legend;
}

function drawLegend(legend, top) {
    let out = `<g class="legend" font-size="${number(LEGEND_FONT)}" fill="#222">\n`;
    let y = top;
    legend.swatches.forEach((swatch, i) => {
        out += line(LEGEND_LEFT, y, LEGEND_LEFT + 28, y, strokeOf(swatch, 2.5));
        out += text(LEGEND_LEFT + 36, y + 4, legend.labels[i], '');
        y += LEGEND_ROW;
    });
    out += line(LEGEND_LEFT, y, LEGEND_LEFT + 28, y,
        'stroke="#888" stroke-width="1.2" stroke-dasharray="4 3"');
    out += text(LEGEND_LEFT + 36, y + 4, IDENTITY_LABEL, 'fill="#666"');
    y += LEGEND_ROW;
    out += `<circle cx="${number(LEGEND_LEFT + 14)}" cy="${number(y)}" r="4.5" fill="#fff" ` +
        'stroke="#666" stroke-width="2"/>\n';
    out += text(LEGEND_LEFT + 36, y + 4, TOE_END_LABEL, 'fill="#666"');
    return `${out}</g>\n`;
}

/** The main view's frame, as the plot lays it out: canvas coordinates for inputs and codes. */
export function mainFrame(tables) {
    const main = makeFrame(90, 690, 70, 490, LAST_INPUT, 32);
    const [low, high] = outputRange(tables, LAST_INPUT);
    fitOutputs(main, low, high, 8);
    return main;
}

/** tevorlin-curve --plot: the SVG document. */
export function renderSvgPlot(s, tables) {
    const main = mainFrame(tables);
    const styles = curveStyles(tables);
    const legend = layOutLegend(tables, styles);
    const legendTop = main.top + 8;
    const width = Math.max(MIN_WIDTH, Math.ceil(LEGEND_LEFT + legend.width + 16));
    const height = Math.max(MIN_HEIGHT, Math.ceil(legendTop + legend.height + 16));
    const settings = `multiplier ${s.levelMultiplier}, peak scale ${s.peakScale}, ` +
        `mode ${s.mode}, sub-mode ${s.subMode}`;
    let svg = '<?xml version="1.0" encoding="UTF-8"?>\n' +
        `<svg xmlns="http://www.w3.org/2000/svg" width="${number(width)}" ` +
        `height="${number(height)}" viewBox="0 0 ${number(width)} ${number(height)}" ` +
        'font-family="DejaVu Sans, Helvetica, Arial, sans-serif">\n';
    svg += `<title>${escapeXml(`Tevorlin gamma curves: ${settings}`)}</title>\n`;
    svg += '<rect width="100%" height="100%" fill="#fff"/>\n';
    svg += text(main.left, 30, 'Tevorlin gamma curves',
        'font-size="18" font-weight="bold" fill="#111"');
    svg += text(main.left, 52, settings, 'font-size="13" fill="#555"');
    svg += gridAndTicks(main, 12);
    svg += text((main.left + main.right) / 2, main.bottom + 42, 'input code',
        'text-anchor="middle" font-size="14" fill="#333"');
    svg += text(0, 0, 'output code', 'text-anchor="middle" font-size="14" fill="#333" ' +
        `transform="translate(22 ${number((main.top + main.bottom) / 2)}) rotate(-90)"`);
    svg += curves(main, tables, styles, 'plot-area', 2.0);
    svg += toeInset(main, tables, styles);
    svg += drawLegend(legend, legendTop);
    return `${svg}</svg>\n`;
}
