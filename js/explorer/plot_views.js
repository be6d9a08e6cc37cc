// SPDX-License-Identifier: MIT
// The plots: the main one in its view (the curves, their differences or their inverse) and
// the toe, each in its window, and the legend.
import { $, DASHES, PALETTE, state } from './page_state.js';
import { formatGamma } from './typed_values.js';
import { drawPlot, lineAttributes } from './screen_plot.js';

// A curve's colour on screen, its dash, and both as its line's look.
const curveColour = (i) => state.curves[i].colour || PALETTE[i % PALETTE.length];
const curveDash = (i) => DASHES[i % DASHES.length];
const curveLine = (i) => ({ colour: curveColour(i), dash: curveDash(i) });

// The first input whose code reaches each code: a staircase over the codes, from the running
// maximum (a table need not rise everywhere).
function inverseSteps(codes) {
    const points = [];
    let reached = -Infinity;
    for (let input = 0; input < 256; ++input) {
        if (codes[input] > reached) {
            if (points.length) points.push([reached, input]);
            points.push([codes[input], input]);  // codes up to this one are first reached here
            reached = codes[input];
        }
    }
    return points;
}

// Each view's series, axes and whole extent.
function viewData(view) {
    const tables = state.tables;
    const inputs = (values) => Array.from(values, (v, input) => [input, v]);
    if (view === 'difference') {
        const base = tables[0].codes;
        return {
            series: tables.slice(1).map((t, i) => ({ ...curveLine(i + 1),
                points: inputs(t.codes.map((code, input) => code - base[input])) })),
            xLabel: 'input', yLabel: `code minus curve 1's (\u03b3 = ${formatGamma(tables[0].gamma)})`,
            xSpan: [0, 255],
        };
    }
    if (view === 'inverse') {
        const series = tables.map((t, i) => ({ ...curveLine(i), points: inverseSteps(t.codes) }));
        const codes = tables.flatMap((t) => [t.codes[0], Math.max(...t.codes)]);
        return { series, xLabel: 'output code', yLabel: 'first input reaching it',
            xSpan: [Math.min(...codes), Math.max(...codes)], ySpan: [0, 255] };
    }
    return { series: tables.map((t, i) => ({ ...curveLine(i), points: inputs(t.codes) })),
        xLabel: 'input', yLabel: 'output code', xSpan: [0, 255] };
}

// The window that shows a view's whole extent, padded a little.
function wholeWindow(data) {
    const ys = data.series.flatMap((s) => s.points.map(([, y]) => y));
    let [y0, y1] = data.ySpan ?? [Math.min(0, ...ys), Math.max(0, ...ys)];
    if (y1 - y0 < 1) [y0, y1] = [y0 - 1, y1 + 1];
    let [x0, x1] = data.xSpan;
    if (x1 - x0 < 1) [x0, x1] = [x0 - 1, x1 + 1];
    const pad = (y1 - y0) * 0.03;
    return { x0, x1, y0: y0 - pad, y1: y1 + pad };
}

// The toe: inputs up to twice the longest identity run (at least 32), outputs to match.
function toeWindow() {
    let toe = 0;
    for (const t of state.tables) {
        let run = 0;
        while (run < 256 && t.codes[run] === run) run += 1;
        toe = Math.max(toe, run);
    }
    const reach = Math.min(Math.max(2 * toe, 32), 255);
    return { x0: 0, x1: reach, y0: 0, y1: reach * 2.5 };
}

// Both plots drawn in their windows, with the view's name and the legend.
export function drawViews() {
    if (state.view === 'difference' && state.tables.length < 2) {
        state.view = 'curves';
        $('view').value = 'curves';
    }
    $('view').querySelector('option[value="difference"]').disabled = state.tables.length < 2;
    const data = viewData(state.view);
    const window = state.windows[state.view] ?? wholeWindow(data);
    const names = { curves: 'the curves', difference: 'each curve minus curve 1',
        inverse: 'the inverse: for each output code, the first input that reaches it' };
    state.widths.main ??= $('plot').clientWidth;
    state.widths.toe ??= $('toe-view').clientWidth;
    state.frames.main = drawPlot($('plot'), { ...data, window, width: state.widths.main,
        cursor: state.readout.main });
    $('plot').setAttribute('aria-label', `Plot of ${names[state.view]}: arrow keys move the ` +
        'read-out; + and - zoom, Shift with the arrows pans, 0 resets');
    state.frames.toe = drawPlot($('toe-view'), { ...viewData('curves'), window: toeWindow(),
        width: state.widths.toe,
        cursor: state.readout.toe });
    $('legend').innerHTML = state.tables.map((t, i) => (state.view === 'difference' && i === 0 ? ''
        : `<li><svg class="swatch" viewBox="0 0 28 8" aria-hidden="true"><line x1="0" y1="4" ` +
          `x2="28" y2="4" ${lineAttributes(curveLine(i))}/></svg>\u03b3 = ${formatGamma(t.gamma)}</li>`)).join('');
    $('reset-zoom').disabled = !state.windows[state.view];
    $('plot').classList.toggle('zoomed', Boolean(state.windows[state.view]));
}
