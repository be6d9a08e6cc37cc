// SPDX-License-Identifier: MIT
// The curve explorer: settings in, the library's tables out, drawn for the screen as curves,
// their differences or their inverse, with zoom and read-outs (by mouse, touch or keys), the
// table, copies and downloads in the tool's formats (the tool's own writers, from the package's files.js; red, green,
// blue are the first three curves for the colour-tool files) and the view in the URL.
// Built into one page with the package and screen_plot.js (js/scripts/build-explorer.mjs).
import { gammaTable } from '../index.js';
import { calFile, colourWarnings, cubeFile, fullRangeCode, iccProfile, spi1dFile, svgPlot, tableText,
    toeFigures } from '../files.js';
import { drawPlot, lineAttributes, panWindow, zoomWindow } from './screen_plot.js';

const DEFAULTS = { gammas: [2.2], levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0 };
const MAX_CURVES = 12;
const NUMBER_PATTERN = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const WHOLE_PATTERN = /^[+-]?\d+$/;

const $ = (id) => document.getElementById(id);
const curveList = $('curves');
const state = {
    curves: [], nextId: 0, tables: [], settings: null,
    view: 'curves', windows: {}, readout: { main: null, toe: null }, frames: {},
    widths: {},  // each plot's box, from a ResizeObserver: a redraw then forces no layout
};
// Screen colours that read on a light and a dark background; a curve keeps its own once chosen.
const PALETTE = ['#2f6fde', '#d9452b', '#1b9e5a', '#c77c02', '#8a4fd8', '#d63c8f', '#1596b0',
    '#6f9a12', '#e0651c', '#5a5fe0', '#0f9e8e', '#a0711a'];
// Beside its colour each curve has a dash, so that curves are told apart without colour.
const DASHES = ['', '8 4', '2 3', '10 3 2 3', '4 4', '14 3 3 3'];
// A gamma as the page shows it: the shortest text that reads back as the same double.
const formatGamma = (gamma) => String(gamma === 0 ? 0 : gamma);
// Redraw times, and the first render's end in ms after navigation started.
const timing = { renders: 0, lastMs: 0, maxMs: 0, firstRenderMs: 0, redrawsMs: [] };
window.tevorlinExplorer = timing;  // read by the browser test

// A gamma as typed: the double it reads as, or why it cannot be one. Read as the tool reads
// its --gamma: the number alone, nothing around it, and none too small to be told from 0.
function readGamma(text) {
    if (!NUMBER_PATTERN.test(text)) {
        return { error: `"${text}" is not a number: write a gamma such as 2.2` };
    }
    const value = Number(text);
    if (value === 0 && /[1-9]/.test(text.replace(/[eE].*/, ''))) {
        return { error: `"${text}" is too small a number to be told from 0` };
    }
    if (!(value >= 0 && value <= 5)) {
        return { error: `gamma ${text} is rejected: it must lie from 0 to 5` };
    }
    return { value };
}

// A whole number in the int32 range, or why the text is not one (read as the tool reads it).
function readInt32(text, name) {
    const value = Number(text);
    if (!WHOLE_PATTERN.test(text) || value < -2147483648 || value > 2147483647) {
        return { error: `${name} must be a whole number from -2147483648 to 2147483647` };
    }
    return { value };
}

function showError(element, message) {
    element.textContent = message ?? '';
    element.hidden = !message;
}

// ---- the curves' controls ----

function addCurve(gamma, colour = '') {
    const id = state.nextId++;
    const item = document.createElement('li');
    item.innerHTML = `
      <div class="curve-head">
        <label for="gamma-${id}">Gamma</label>
        <input type="color" id="colour-${id}">
        <button type="button" class="remove">Remove</button>
      </div>
      <div class="pair">
        <input type="range" id="gamma-slider-${id}" min="0" max="5" step="0.001"
               aria-keyshortcuts="Shift+ArrowLeft Shift+ArrowRight">
        <input type="text" id="gamma-${id}" inputmode="decimal" autocomplete="off"
               aria-describedby="gamma-error-${id}">
      </div>
      <p class="error" id="gamma-error-${id}" role="alert" hidden></p>`;
    curveList.append(item);
    const curve = {
        id, gamma, colour, item,
        box: item.querySelector(`#gamma-${id}`),
        slider: item.querySelector(`#gamma-slider-${id}`),
        colourInput: item.querySelector(`#colour-${id}`),
        error: item.querySelector(`#gamma-error-${id}`),
    };
    curve.box.value = formatGamma(gamma);
    curve.slider.value = String(gamma);
    if (colour) {
        curve.colourInput.value = colour;  // otherwise update() shows the tool's colour
    }
    // A new gamma for this curve, and for any whose gamma was refused as this one's.
    const take = (gamma, fromSlider) => {
        if (!takeGamma(curve, gamma, fromSlider)) return;
        // A gamma refused as another's may be free now.
        for (const other of state.curves) {
            const read = readGamma(other.box.value);
            if (other !== curve && read.error === undefined && read.value !== other.gamma) {
                takeGamma(other, read.value, false);
            }
        }
        update();
    };
    curve.slider.addEventListener('input', () => take(Number(curve.slider.value), true));
    // Arrows step 0.01, with Shift 0.001; Page keys 0.1.
    curve.slider.addEventListener('keydown', (event) => {
        const sign = { ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1, PageDown: -1,
            PageUp: 1 }[event.key];
        if (sign === undefined) return;
        event.preventDefault();
        const step = event.key.startsWith('Page') ? 0.1 : event.shiftKey ? 0.001 : 0.01;
        const gamma = Math.round(Math.min(Math.max(curve.gamma + sign * step, 0), 5) * 1000) / 1000;
        curve.slider.value = String(gamma);
        take(gamma, true);
    });
    curve.box.addEventListener('input', () => {
        const read = readGamma(curve.box.value);
        showError(curve.error, read.error);
        if (read.error === undefined) {
            take(read.value, false);
        }
    });
    curve.colourInput.addEventListener('input', () => {
        curve.colour = curve.colourInput.value;
        update();
    });
    item.querySelector('.remove').addEventListener('click', () => {
        if (state.curves.length > 1) {
            state.curves = state.curves.filter((c) => c !== curve);
            item.remove();
            state.curves[0].box.focus();
            update();
        }
    });
    state.curves.push(curve);
    return curve;
}

// Gives the curve this gamma unless another curve has it (the tool refuses a gamma twice),
// saying so beside its box; returns whether it took it.
function takeGamma(curve, gamma, fromSlider) {
    const twin = state.curves.findIndex((c) => c !== curve && c.gamma === gamma);
    if (twin >= 0) {
        showError(curve.error, `gamma ${formatGamma(gamma)} is curve ${twin + 1}'s already: ` +
            'each gamma may be given once');
        return false;
    }
    showError(curve.error, '');
    curve.gamma = gamma;
    if (fromSlider) curve.box.value = formatGamma(gamma);
    else curve.slider.value = String(gamma);
    return true;
}

// Each curve's controls named by its number, so that they are told apart when heard.
function labelCurves() {
    state.curves.forEach((curve, i) => {
        const n = i + 1;
        curve.item.querySelector('label').textContent = state.curves.length > 1 ? `Gamma of curve ${n}` : 'Gamma';
        curve.slider.setAttribute('aria-label', `Gamma of curve ${n} (slider; Shift with the arrows steps 0.001)`);
        curve.colourInput.setAttribute('aria-label', `Colour of curve ${n} on screen`);
        curve.item.querySelector('.remove').setAttribute('aria-label', `Remove curve ${n}`);
    });
}

// What is odd about the tables, in a sentence, or ''.
function oddities(settings, tables, fullRange) {
    if (fullRange <= 0) {
        return `These settings give no output range (full-range code ${fullRange}): every ` +
            'code lies outside it.';
    }
    let above = 0;
    let below = 0;
    for (const table of tables) {
        for (const code of table.codes) {
            if (code > fullRange) above += 1;
            else if (code < 0) below += 1;
        }
    }
    const parts = [];
    if (above) parts.push(`${above} above the full-range code ${fullRange}`);
    if (below) parts.push(`${below} below 0`);
    return parts.length ? `Of the tables' entries, ${parts.join(' and ')} (the colour-tool ` +
        'files clamp them).' : '';
}

// ---- the views ----

function settingsFromControls() {
    const multiplier = readInt32($('multiplier').value, 'the level multiplier');
    const peak = readInt32($('peak-scale').value, 'the peak scale');
    showError($('multiplier-error'), multiplier.error);
    showError($('peak-scale-error'), peak.error);
    const last = state.settings ?? DEFAULTS;
    return {
        levelMultiplier: multiplier.error ? last.levelMultiplier : multiplier.value,
        peakScale: peak.error ? last.peakScale : peak.value,
        mode: Number($('mode').value),
        subMode: Number($('sub-mode').value),
    };
}

// What the tool says beside a colour-tool file of the curves shown (one curve or three): the
// tool's own lines, from its writers.
function showColourWarnings(settings) {
    const gammas = state.curves.map((c) => c.gamma);
    let lines = [];
    if (gammas.length === 1 || gammas.length === 3) {
        try {
            lines = colourWarnings({ ...settings, gamma: gammas.length === 1 ? gammas[0] : gammas });
        } catch (error) {
            if (!(error instanceof RangeError)) throw error;  // no range: the table's warning says so
        }
    }
    const list = $('colour-warnings');
    list.replaceChildren(...lines.map((line) => {
        const item = document.createElement('li');
        item.textContent = `Colour-tool files: ${line}.`;
        return item;
    }));
    list.hidden = lines.length === 0;
}

// The knee to seven digits, or to as many more as tell it from a whole input (a knee of
// 256 - 2^-17 is not 256).
function kneeText(knee) {
    for (let digits = 7; digits < 17; ++digits) {
        const shown = Number(knee.toPrecision(digits));
        if (!Number.isInteger(shown) || shown === knee) return knee.toPrecision(digits);
    }
    return knee.toPrecision(17);
}

// Each toe curve's knee, slope P and offset, as the library builds them, and how many of its
// table's entries equal their input.
function showToeFigures(settings, tables) {
    const lines = tables.map(({ gamma, codes }) => {
        const toe = toeFigures({ ...settings, gamma });
        const name = `\u03b3 = ${formatGamma(gamma)}`;
        if (!toe) return `<li>${name}: a power curve, with no knee</li>`;
        const equal = codes.filter((code, input) => code === input).length;
        return `<li>${name}: knee at input ${kneeText(toe.knee)} (${equal} ` +
            `${equal === 1 ? 'entry equals its' : 'entries equal their'} input), slope P ` +
            `${toe.slope.toPrecision(7)}, offset ${toe.powerOffset.toPrecision(7)}</li>`;
    });
    $('toe-figures').innerHTML = lines.join('');
}

// The table: built when the curves' count changes, else only the cells whose code changed
// are written (a slider step redraws within a frame).
function drawTable(tables) {
    const table = $('table');
    const head = `<tr><th scope="col">input</th>${tables.map((t) =>
        `<th scope="col">\u03b3 = ${formatGamma(t.gamma)}</th>`).join('')}</tr>`;
    if (table.tHead.innerHTML !== head) table.tHead.innerHTML = head;
    const rows = table.tBodies[0].rows;
    if (rows.length !== 256 || rows[0].cells.length !== tables.length + 1) {
        let body = '';
        for (let input = 0; input < 256; ++input) {
            body += `<tr data-input="${input}"><th scope="row">${input}</th>` +
                `${tables.map((t) => `<td>${t.codes[input]}</td>`).join('')}</tr>`;
        }
        table.tBodies[0].innerHTML = body;
        return;
    }
    for (let input = 0; input < 256; ++input) {
        const cells = rows[input].cells;
        tables.forEach((t, i) => {
            const text = String(t.codes[input]);
            const cell = cells[i + 1].firstChild;
            if (cell.data !== text) cell.data = text;
        });
    }
}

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

function firstInputReaching(codes, code) {
    for (let input = 0; input < 256; ++input) {
        if (codes[input] >= code) return input;
    }
    return null;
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

function drawViews() {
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

// The table's rows that a read-out is at highlighted, and no others.
function highlightRows() {
    const read = new Set([state.view === 'inverse' ? null : state.readout.main, state.readout.toe]);
    for (const row of document.querySelectorAll('#table tr.current')) {
        if (!read.has(Number(row.dataset.input))) row.classList.remove('current');
    }
    for (const at of read) {
        if (at !== null) document.querySelector(`#table tr[data-input="${at}"]`)?.classList.add('current');
    }
}

function showReadout(which) {
    const at = state.readout[which];
    const readout = $(which === 'main' ? 'readout' : 'toe-readout');
    const tables = state.tables;
    highlightRows();
    if (at === null) {
        readout.textContent = 'Point at the plot, or focus it and use the arrow keys, to read the curves.';
        return;
    }
    if (which === 'main' && state.view === 'inverse') {
        readout.textContent = `code ${at}: ${tables.map((t) => {
            const input = firstInputReaching(t.codes, at);
            return `\u03b3 = ${formatGamma(t.gamma)} first reaches it at ${input ?? 'no input'}`;
        }).join(', ')}`;
        return;
    }
    const base = tables[0].codes[at];
    readout.textContent = `input ${at}: ${tables.map((t, i) => {
        const difference = state.view === 'difference' && which === 'main' && i > 0
            ? ` (${t.codes[at] - base >= 0 ? '+' : ''}${t.codes[at] - base})` : '';
        return `\u03b3 = ${formatGamma(t.gamma)} \u2192 ${t.codes[at]}${difference}`;
    }).join(', ')}`;
    const row = document.querySelector(`#table tr[data-input="${at}"]`);
    if (row) {
        const scroller = row.closest('.table-scroll');
        scroller.scrollTop = row.offsetTop - scroller.clientHeight / 2;
    }
}

function readAt(which, value) {
    state.readout[which] = value;
    drawViews();
    showReadout(which);
}

function writeUrl(settings) {
    const params = new URLSearchParams();
    params.set('gamma', state.curves.map((c) => formatGamma(c.gamma)).join(','));
    params.set('multiplier', settings.levelMultiplier);
    params.set('peak-scale', settings.peakScale);
    params.set('mode', settings.mode);
    params.set('sub-mode', settings.subMode);
    if (state.curves.some((c) => c.colour)) {
        params.set('colours', state.curves.map((c) => c.colour).join(','));
    }
    history.replaceState(null, '', `#${params}`);
}

function update() {
    const started = performance.now();
    const settings = settingsFromControls();
    $('sub-mode').disabled = settings.mode !== 3;
    const fullRange = fullRangeCode(settings);
    $('full-range').textContent = String(fullRange);
    const tables = state.curves.map((c) => ({ gamma: c.gamma, status: 0, codes: gammaTable({ gamma: c.gamma, ...settings }) }));
    showError($('table-warning'), oddities(settings, tables, fullRange));
    labelCurves();
    state.tables = tables;
    state.settings = settings;
    state.curves.forEach((curve, i) => {
        if (!curve.colour) {
            curve.colourInput.value = PALETTE[i % PALETTE.length];  // the palette's, until chosen
        }
    });
    if (timing.renders === 0) {
        // The first screen shows the curve first; the table's 256 rows and the toe figures
        // (which compile the second module) follow a frame later.
        requestAnimationFrame(() => setTimeout(() => {
            drawTable(state.tables);
            showToeFigures(state.settings, state.tables);
            showColourWarnings(state.settings);
        }));
    } else {
        drawTable(tables);
        showToeFigures(settings, tables);
        showColourWarnings(settings);
    }
    drawViews();
    showReadout('main');
    showReadout('toe');
    $('add-curve').disabled = state.curves.length >= MAX_CURVES;
    for (const button of document.querySelectorAll('#curves .remove')) {
        button.disabled = state.curves.length <= 1;
    }
    writeUrl(settings);
    timing.lastMs = performance.now() - started;
    timing.maxMs = Math.max(timing.maxMs, timing.lastMs);
    if (timing.renders > 0) timing.redrawsMs.push(timing.lastMs);
    if (timing.renders === 0) timing.firstRenderMs = performance.now();
    timing.renders += 1;
}

// ---- copies ----

// The chosen format's file for the curves shown, made by the tool's own writers.
function exported() {
    const format = $('format').value;
    const extension = { text: 'txt', csv: 'csv', json: 'json', c: 'c', svg: 'svg', cube: 'cube',
        spi1d: 'spi1d', icc: 'icc', cal: 'cal' }[format];
    const gammas = state.tables.map((t) => t.gamma);
    const name = `tevorlin-gamma-${gammas.map(formatGamma).join('_')}.${extension}`;
    const settings = { ...state.settings, gamma: gammas.length === 1 ? gammas[0] : gammas };
    const write = { cube: cubeFile, spi1d: spi1dFile, icc: iccProfile, cal: calFile, svg: svgPlot }[format] ??
        ((s) => tableText(s, format));
    try {
        return { format, data: write(settings), name };
    } catch (error) {
        if (!(error instanceof RangeError)) throw error;
        return { format, error: `No ${extension} file: ${error.message}.` };
    }
}

async function copyText(text) {
    try {
        await navigator.clipboard.writeText(text);
        return true;
    } catch {
        const area = document.createElement('textarea');
        area.value = text;
        document.body.append(area);
        area.select();
        const copied = document.execCommand('copy');
        area.remove();
        return copied;
    }
}

$('copy').addEventListener('click', async () => {
    const { format, data, error } = exported();
    if (error || typeof data !== 'string') {
        $('copy-status').textContent = error ?? 'An ICC profile is binary: use Download.';
        return;
    }
    const copied = await copyText(data);
    $('copy-status').textContent = copied ? `Copied the ${format === 'svg' ? 'SVG plot' : format} ` +
        `(${data.length} characters).` : 'The browser refused to copy; use Download.';
});

$('download').addEventListener('click', () => {
    const { data, name, error } = exported();
    if (error) {
        $('copy-status').textContent = error;
        return;
    }
    const type = typeof data === 'string' ? 'text/plain;charset=utf-8' : 'application/vnd.iccprofile';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    $('copy-status').textContent = `Downloaded ${name}.`;
});

// ---- read-outs, zoom and pan ----

// The data point under a pointer event, in a plot's frame.
function pointed(which, event) {
    const frame = state.frames[which];
    const element = $(which === 'main' ? 'plot' : 'toe-view');
    const box = element.getBoundingClientRect();
    const left = event.clientX - box.left - element.clientLeft;
    const top = event.clientY - box.top - element.clientTop;
    return { frame, x: frame.dataX(left), y: frame.dataY(top) };
}

// The read-out's position for a data x: an input from 0 to 255, or in the inverse view a code.
function readoutAt(which, x) {
    const inverse = which === 'main' && state.view === 'inverse';
    const [low, high] = inverse ? [Math.min(...state.tables.map((t) => t.codes[0])),
        Math.max(...state.tables.flatMap((t) => [...t.codes]))] : [0, 255];
    const at = Math.round(x);
    return at >= low && at <= high ? at : null;
}

function setWindow(window) {
    state.windows[state.view] = window;
    drawViews();
}

const plots = { main: $('plot'), toe: $('toe-view') };
const fingers = new Map();  // the fingers on the main plot, as last seen: two zoom and pan
let drag = null;  // the mouse or pen pointer whose drag pans the main plot, as last seen
const untouched = new Map();  // each finger's plot's read-out before it, for a swipe to undo

// Two fingers on the main plot, one of them moved: the window zooms by their spread and pans
// with their middle, so that the data under them stays under them.
function pinch(event) {
    const last = fingers.get(event.pointerId);
    const other = [...fingers.values()].find((finger) => finger.pointerId !== event.pointerId);
    fingers.set(event.pointerId, event);
    const frame = state.frames.main;
    const middle = (p, q) => ({ clientX: (p.clientX + q.clientX) / 2, clientY: (p.clientY + q.clientY) / 2 });
    const spread = (p, q) => Math.max(Math.hypot(p.clientX - q.clientX, p.clientY - q.clientY), 1);
    const [before, after] = [middle(last, other), middle(event, other)];
    const { x, y } = pointed('main', before);
    const zoomed = zoomWindow(frame, spread(last, other) / spread(event, other), x, y);
    const xPerPixel = (zoomed.x1 - zoomed.x0) / (frame.right - frame.left);
    const yPerPixel = (zoomed.y1 - zoomed.y0) / (frame.bottom - frame.top);
    setWindow(panWindow(zoomed, (before.clientX - after.clientX) * xPerPixel,
        (after.clientY - before.clientY) * yPerPixel));
}

for (const which of ['main', 'toe']) {
    const element = plots[which];
    const read = (event) => readAt(which, readoutAt(which, pointed(which, event).x));
    // A finger reads where it lands and as it moves; a second one on the main plot pinches.
    element.addEventListener('pointerdown', (event) => {
        if (event.pointerType !== 'touch') return;
        untouched.set(event.pointerId, state.readout[which]);
        if (which === 'main') fingers.set(event.pointerId, event);
        if (which === 'toe' || fingers.size === 1) read(event);
    });
    element.addEventListener('pointermove', (event) => {
        if (which === 'main' && fingers.size > 1 && fingers.has(event.pointerId)) {
            pinch(event);
        } else if (which === 'main' && drag?.pointerId === event.pointerId) {
            const frame = state.frames.main;
            const dx = frame.dataX(drag.clientX) - frame.dataX(event.clientX);
            const dy = frame.dataY(drag.clientY) - frame.dataY(event.clientY);
            drag = event;
            setWindow(panWindow(frame, dx, dy));
        } else if (event.pointerType !== 'touch' || untouched.has(event.pointerId)) {
            if (fingers.has(event.pointerId)) fingers.set(event.pointerId, event);
            read(event);
        }
    });
    // The browser took the finger to scroll the page: its read-out is undone.
    element.addEventListener('pointercancel', (event) => {
        if (untouched.has(event.pointerId) && fingers.size <= 1) readAt(which, untouched.get(event.pointerId));
    });
    for (const type of ['pointerup', 'pointercancel']) {
        element.addEventListener(type, (event) => {
            fingers.delete(event.pointerId);
            untouched.delete(event.pointerId);
            if (drag?.pointerId === event.pointerId) drag = null;
        });
    }
    // A mouse's read-out leaves with it; a finger's stays until the next touch elsewhere.
    element.addEventListener('pointerleave', (event) => {
        if (event.pointerType !== 'touch') readAt(which, null);
    });
    element.addEventListener('keydown', (event) => {
        const inverse = which === 'main' && state.view === 'inverse';
        const frame = state.frames[which];
        if (which === 'main' && (event.key === '+' || event.key === '=' || event.key === '-')) {
            event.preventDefault();
            const factor = event.key === '-' ? 1.25 : 0.8;
            setWindow(zoomWindow(frame, factor, (frame.x0 + frame.x1) / 2, (frame.y0 + frame.y1) / 2));
            return;
        }
        if (which === 'main' && event.key === '0') {
            event.preventDefault();
            $('reset-zoom').click();
            return;
        }
        const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowDown: [0, -1], ArrowUp: [0, 1] };
        if (which === 'main' && event.shiftKey && event.key in arrows) {  // pan by a tenth
            event.preventDefault();
            const [sx, sy] = arrows[event.key];
            setWindow(panWindow(frame, sx * (frame.x1 - frame.x0) / 10, sy * (frame.y1 - frame.y0) / 10));
            return;
        }
        const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1, PageDown: -16, PageUp: 16 };
        const [low, high] = inverse ? [Math.ceil(frame.x0), Math.floor(frame.x1)] : [0, 255];
        let at = state.readout[which] ?? low;
        if (event.key in steps) at += steps[event.key];
        else if (event.key === 'Home') at = low;
        else if (event.key === 'End') at = high;
        else return;
        event.preventDefault();
        readAt(which, Math.min(Math.max(at, low), high));
    });
}
const plot = plots.main;
plot.addEventListener('wheel', (event) => {
    event.preventDefault();
    const { frame, x, y } = pointed('main', event);
    setWindow(zoomWindow(frame, Math.exp(Math.max(Math.min(event.deltaY, 200), -200) * 0.002), x, y));
}, { passive: false });
plot.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') return;
    event.preventDefault();  // a drag pans: it selects no text and drags nothing away
    plot.focus();
    drag = event;
    plot.setPointerCapture(event.pointerId);
});
// Two fingers on the main plot are the plot's: the page neither scrolls nor zooms under them.
for (const type of ['touchstart', 'touchmove']) {
    plot.addEventListener(type, (event) => {
        if (event.targetTouches.length > 1 && event.cancelable) event.preventDefault();
    }, { passive: false });
}
// A touch elsewhere ends a plot's read-out. Its path, not its target: the plot's own read
// redraws it, and the element touched leaves the page.
document.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    const path = event.composedPath();
    for (const which of ['main', 'toe']) {
        if (!path.includes(plots[which]) && state.readout[which] !== null) readAt(which, null);
    }
});
$('reset-zoom').addEventListener('click', () => {
    delete state.windows[state.view];
    drawViews();
});
$('view').addEventListener('change', () => {
    state.view = $('view').value;
    state.readout.main = null;
    drawViews();
    showReadout('main');
});
const resized = new ResizeObserver((entries) => {
    for (const entry of entries) {
        state.widths[entry.target === plot ? 'main' : 'toe'] = Math.floor(entry.contentRect.width);
    }
    if (state.tables.length) drawViews();
});
resized.observe(plot);
resized.observe($('toe-view'));

// ---- the other settings, and the view from the URL ----

$('multiplier').addEventListener('input', update);
$('peak-scale').addEventListener('input', () => {
    const read = readInt32($('peak-scale').value, 'the peak scale');
    if (read.error === undefined) {  // at its end for a scale beyond its range
        $('peak-scale-slider').value = String(Math.min(Math.max(read.value, 0), 255));
    }
    update();
});
$('peak-scale-slider').addEventListener('input', () => {
    $('peak-scale').value = $('peak-scale-slider').value;
    update();
});
$('mode').addEventListener('change', update);
$('sub-mode').addEventListener('change', update);
$('add-curve').addEventListener('click', () => {
    // 0.4 past the last curve, or the next free gamma from there.
    let gamma = state.curves[state.curves.length - 1].gamma;
    do {
        gamma = Math.round((gamma < 4.5 ? gamma + 0.4 : gamma - 4.4) * 100) / 100;
    } while (state.curves.some((c) => c.gamma === gamma));
    const curve = addCurve(gamma);
    curve.box.focus();
    update();
});

function selectValue(select, value) {
    const text = String(value);
    if (![...select.options].some((option) => option.value === text)) {
        select.add(new Option(`${text}: unknown (0 levels)`, text));
    }
    select.value = text;
}

// The settings from the URL's hash, each curve made anew; what cannot be read, or is given a
// second time, is named in a warning.
function readUrl() {
    for (const curve of state.curves) curve.item.remove();
    state.curves = [];
    state.windows = {};
    state.readout = { main: null, toe: null };
    const params = new URLSearchParams(location.hash.slice(1));
    const unread = [];
    const seen = new Set();
    const repeated = [];  // a key's later values: its first stands
    for (const [key, value] of params) {
        if (seen.has(key)) repeated.push(`${key}=${value}`);
        seen.add(key);
    }
    const gammas = [];
    for (const text of params.has('gamma') ? params.get('gamma').split(',') : []) {
        const read = readGamma(text);
        if (read.error !== undefined || gammas.includes(read.value) || gammas.length >= MAX_CURVES) {
            unread.push(`gamma=${text}`);
        } else {
            gammas.push(read.value);
        }
    }
    // A curve without a colour of its own has an empty place in the list.
    const colours = (params.get('colours') ?? '').split(',');
    const readable = (colour) => /^#[0-9a-fA-F]{6}$/.test(colour);
    const colourAt = (i) => (readable(colours[i] ?? '') ? colours[i] : '');
    if (colours.some((colour) => colour !== '' && !readable(colour))) {
        unread.push(`colours=${params.get('colours')}`);
    }
    const whole = (name, fallback) => {
        if (!params.has(name)) return fallback;
        const read = readInt32(params.get(name), name);
        if (read.error !== undefined) unread.push(`${name}=${params.get(name)}`);
        return read.error === undefined ? read.value : fallback;
    };
    (gammas.length ? gammas : DEFAULTS.gammas).forEach((gamma, i) => addCurve(gamma, colourAt(i)));
    $('multiplier').value = whole('multiplier', DEFAULTS.levelMultiplier);
    const peakScale = whole('peak-scale', DEFAULTS.peakScale);
    $('peak-scale').value = peakScale;
    $('peak-scale-slider').value = String(Math.min(Math.max(peakScale, 0), 255));
    selectValue($('mode'), whole('mode', DEFAULTS.mode));
    selectValue($('sub-mode'), whole('sub-mode', DEFAULTS.subMode));
    const warnings = [];
    if (unread.length) {
        warnings.push(`The link's ${unread.join(', ')} could not be read (a gamma from 0 to 5, ` +
            'given once; a colour as #rrggbb; whole numbers for the rest): the defaults stand in ' +
            'for them.');
    }
    if (repeated.length) {
        warnings.push(`The link gives a setting twice: the first stands, and ${repeated.join(', ')} ` +
            `${repeated.length === 1 ? 'is' : 'are'} left out.`);
    }
    showError($('url-warning'), warnings.join(' '));
}

readUrl();
update();
// A link edited or followed after the page opened; the page's own changes replace the hash
// without this event.
window.addEventListener('hashchange', () => {
    readUrl();
    update();
});
