// SPDX-License-Identifier: MIT
// The explorer's plots, drawn for the screen: as wide as their box, text at 12 CSS px, the
// scheme's colours from the style sheet, and a window onto the data that zoom and pan move.
// A download of the plot is the tool's own SVG (files.js), not this.

const SVG_NS = 'http://www.w3.org/2000/svg';
const FONT_PX = 12;

// A step of 1, 2 or 5 times a power of ten that divides span into about count intervals.
function niceStep(span, count) {
    const raw = span / count;
    const power = 10 ** Math.floor(Math.log10(raw));
    const step = [1, 2, 5, 10].find((m) => m * power >= raw) * power;
    return Math.max(step, Number.MIN_VALUE);
}

const tickText = (value, step) => {
    const digits = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    return (Math.abs(value) < step / 2 ? 0 : value).toFixed(Math.min(digits, 6));
};

// What the plot shows: the window [x0, x1] x [y0, y1] of the data in a box of the given size,
// and the mapping between the two.
function makeFrame(width, height, window, yTickTexts) {
    const widest = Math.max(...yTickTexts.map((text) => text.length), 1);
    const left = Math.ceil(widest * FONT_PX * 0.62) + 14;
    const frame = { width, height, left, right: width - 12, top: 22, bottom: height - 38, ...window };
    frame.x = (value) => frame.left + (value - frame.x0) / (frame.x1 - frame.x0) * (frame.right - frame.left);
    frame.y = (value) => frame.bottom - (value - frame.y0) / (frame.y1 - frame.y0) * (frame.bottom - frame.top);
    frame.dataX = (px) => frame.x0 + (px - frame.left) / (frame.right - frame.left) * (frame.x1 - frame.x0);
    frame.dataY = (px) => frame.y0 + (frame.bottom - px) / (frame.bottom - frame.top) * (frame.y1 - frame.y0);
    return frame;
}

function ticks(low, high, count) {
    const step = niceStep(high - low, count);
    const values = [];
    for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9; v += step) {
        values.push(v);
    }
    return { values, texts: values.map((v) => tickText(v, step)) };
}

const px = (value) => Math.round(value * 100) / 100;

// The part of the segment from (ax, ay) to (bx, by) inside the frame (Liang and Barsky), or
// null: a zoomed view draws nothing outside its frame.
function clipped(f, ax, ay, bx, by) {
    let t0 = 0;
    let t1 = 1;
    const dx = bx - ax;
    const dy = by - ay;
    for (const [p, q] of [[-dx, ax - f.left], [dx, f.right - ax], [-dy, ay - f.top], [dy, f.bottom - ay]]) {
        if (p === 0) {
            if (q < 0) return null;
        } else {
            const t = q / p;
            if (p < 0) t0 = Math.max(t0, t);
            else t1 = Math.min(t1, t);
        }
    }
    return t0 <= t1 ? [ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy] : null;
}

// A polyline's points, in the frame's pixels, as the runs that lie inside it.
function visibleRuns(f, points) {
    const runs = [];
    let run = null;
    for (let i = 1; i < points.length; ++i) {
        const part = clipped(f, f.x(points[i - 1][0]), f.y(points[i - 1][1]), f.x(points[i][0]), f.y(points[i][1]));
        if (!part) {
            run = null;
            continue;
        }
        const [x0, y0, x1, y1] = part.map(px);
        if (!run || run.at(-1) !== `${x0},${y0}`) {
            run = [`${x0},${y0}`];
            runs.push(run);
        }
        run.push(`${x1},${y1}`);
    }
    return runs.map((r) => r.join(' '));
}

// A curve's stroke as SVG attributes: its colour, and its dash unless it is solid.
export const lineAttributes = ({ colour, dash = '' }) =>
    `stroke="${colour}"${dash ? ` stroke-dasharray="${dash}"` : ''}`;

// Draws series [{ colour, dash, points: [[x, y], ...] }] into the container, boxWidth CSS px wide:
// the grid and curves in an SVG over the frame alone, the labels as text around it (where
// their contrast with the page is plain to check). cursor, when given, is an x to mark.
// Returns the frame, in the container's pixels, for reading the pointer back.
export function drawPlot(container, { series, window, width: boxWidth, xLabel, yLabel, cursor = null }) {
    const width = Math.max(boxWidth, 240);
    const height = Math.round(Math.min(Math.max(width * 0.62, 220), 440));
    const xTicks = ticks(window.x0, window.x1, Math.max(3, Math.floor(width / 90)));
    const yTicks = ticks(window.y0, window.y1, Math.max(3, Math.floor(height / 60)));
    const f = makeFrame(width, height, window, yTicks.texts);
    const w = f.right - f.left;
    const h = f.bottom - f.top;
    // The SVG's own coordinates are the frame's, shifted to its corner.
    const sx = (value) => px(f.x(value) - f.left);
    const sy = (value) => px(f.y(value) - f.top);
    let svg = `<svg xmlns="${SVG_NS}" class="plot-frame" width="${w}" height="${h}" ` +
        `viewBox="0 0 ${w} ${h}" aria-hidden="true">`;
    const labels = [];
    xTicks.values.forEach((v, i) => {
        svg += `<line class="grid" x1="${sx(v)}" x2="${sx(v)}" y1="0" y2="${h}"/>`;
        labels.push(['tick x', xTicks.texts[i], f.x(v), f.bottom + 4]);
    });
    yTicks.values.forEach((v, i) => {
        svg += `<line class="grid" x1="0" x2="${w}" y1="${sy(v)}" y2="${sy(v)}"/>`;
        labels.push(['tick y', yTicks.texts[i], f.left - 6, f.y(v)]);
    });
    svg += `<rect class="frame" x="0.5" y="0.5" width="${w - 1}" height="${h - 1}"/>`;
    const shifted = { ...f, x: (v) => f.x(v) - f.left, y: (v) => f.y(v) - f.top,
        left: 0, right: w, top: 0, bottom: h };
    for (const line of series) {
        for (const run of visibleRuns(shifted, line.points)) {
            svg += `<polyline class="curve" ${lineAttributes(line)} points="${run}"/>`;
        }
    }
    if (cursor !== null && cursor >= window.x0 && cursor <= window.x1) {
        svg += `<line class="cursor" x1="${sx(cursor)}" x2="${sx(cursor)}" y1="0" y2="${h}"/>`;
    }
    labels.push(['axis x', xLabel, (f.left + f.right) / 2, height - 16], ['axis y', yLabel, f.left, 2]);
    container.innerHTML = `${svg}</svg>${labels.map(([kind, text]) =>
        `<span class="${kind}">${text}</span>`).join('')}`;
    // Placed through the style sheet's object model: the page's policy refuses style attributes.
    container.style.height = `${height}px`;
    const frameBox = container.firstElementChild;
    frameBox.style.left = `${f.left}px`;
    frameBox.style.top = `${f.top}px`;
    [...container.querySelectorAll('span')].forEach((span, i) => {
        span.style.left = `${labels[i][2]}px`;
        span.style.top = `${labels[i][3]}px`;
    });
    return f;
}

// The window zoomed by factor (below 1 zooms in) about the point (x, y) of the data.
export function zoomWindow(window, factor, x, y) {
    return {
        x0: x - (x - window.x0) * factor, x1: x + (window.x1 - x) * factor,
        y0: y - (y - window.y0) * factor, y1: y + (window.y1 - y) * factor,
    };
}

// The window moved by (dx, dy) in the data's units.
export const panWindow = (window, dx, dy) =>
    ({ x0: window.x0 + dx, x1: window.x1 + dx, y0: window.y0 + dy, y1: window.y1 + dy });
