// SPDX-License-Identifier: MIT
// The curve explorer: settings in, the library's tables out, drawn as tevorlin-curve plots
// them, with a read-out, the table, copies in the tool's formats and the view in the URL.
// Built into one page with the package and tool_output.js (js/scripts/build-explorer.mjs).
// The colour-tool files come from the package's colour_files.js: red, green, blue are the
// first three curves.
import { gammaTable } from '../index.js';
import { cubeFile, iccProfile, spi1dFile } from '../colour_files.js';
import {
    curveStyles, curves, fitOutputs, formatGamma, formatTables, gridAndTicks, makeFrame,
    mainFrame, niceStep, renderSvgPlot, toeReach,
} from './tool_output.js';

const DEFAULTS = { gammas: [2.2], levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0 };
const MAX_CURVES = 12;
const NUMBER_PATTERN = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const WHOLE_PATTERN = /^[+-]?\d+$/;

const $ = (id) => document.getElementById(id);
const curveList = $('curves');
const state = { curves: [], nextId: 0, readoutInput: null, tables: [], settings: null };
// Redraw times, and the first render's end in ms after navigation started.
const timing = { renders: 0, lastMs: 0, maxMs: 0, firstRenderMs: 0 };
window.tevorlinExplorer = timing;  // read by the browser test

// A gamma as typed: the double it reads as, or why it cannot be one.
function readGamma(text) {
    const trimmed = text.trim();
    if (!NUMBER_PATTERN.test(trimmed)) {
        return { error: `"${trimmed}" is not a number: write a gamma such as 2.2` };
    }
    const value = Number(trimmed);
    if (!(value >= 0 && value <= 5)) {
        return { error: `gamma ${trimmed} is rejected: it must lie from 0 to 5` };
    }
    return { value };
}

// A whole number in the int32 range, or why the text is not one.
function readInt32(text, name) {
    const trimmed = text.trim();
    const value = Number(trimmed);
    if (!WHOLE_PATTERN.test(trimmed) || value < -2147483648 || value > 2147483647) {
        return { error: `${name} must be a whole number from -2147483648 to 2147483647` };
    }
    return { value };
}

function showError(element, message) {
    element.textContent = message ?? '';
    element.hidden = !message;
}

function baseLevels(mode, subMode) {
    if (mode === 0 || mode === 2) return 128;
    if (mode === 1) return 256;
    if (mode === 3) return [64, 128, 256, 512][subMode] ?? 0;
    return 0;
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

// Screen colours: the tool's, except where the user chose another.
function recolour(svg, tables) {
    const styles = curveStyles(tables);
    let out = svg;
    state.curves.forEach((curve, i) => {
        if (curve.colour && curve.colour.toUpperCase() !== styles[i].colour) {
            out = out.replaceAll(`stroke="${styles[i].colour}"`, `stroke="${curve.colour}"`);
        }
    });
    return out;
}

function drawToeView(tables) {
    const reach = Math.max(toeReach(tables), 32);
    const frame = makeFrame(56, 620, 16, 276, reach, niceStep(reach, 8));
    fitOutputs(frame, 0, reach * 2.5, 5);
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 310" ' +
        'font-family="DejaVu Sans, Helvetica, Arial, sans-serif" role="img" ' +
        `aria-label="Inputs 0 to ${reach}, enlarged"><rect width="100%" height="100%" fill="#fff"/>` +
        `${gridAndTicks(frame, 11)}${curves(frame, tables, curveStyles(tables), 'toe-view-area', 2)}` +
        '</svg>';
    $('toe-view').innerHTML = recolour(svg, tables);
}

function drawTable(tables) {
    const head = `<tr><th scope="col">input</th>${tables.map((t) =>
        `<th scope="col">\u03b3 = ${formatGamma(t.gamma)}</th>`).join('')}</tr>`;
    let body = '';
    for (let input = 0; input < 256; ++input) {
        body += `<tr data-input="${input}"><th scope="row">${input}</th>` +
            `${tables.map((t) => `<td>${t.codes[input]}</td>`).join('')}</tr>`;
    }
    const table = $('table');
    table.tHead.innerHTML = head;
    table.tBodies[0].innerHTML = body;
}

function showReadout() {
    const input = state.readoutInput;
    const tables = state.tables;
    const readout = $('readout');
    document.querySelectorAll('#table tr.current').forEach((row) => row.classList.remove('current'));
    const cursor = document.querySelector('#plot line.cursor');
    if (input === null) {
        readout.textContent = 'Point at the plot, or focus it and use the arrow keys, to read the curves.';
        cursor?.remove();
        return;
    }
    readout.textContent = `input ${input}: ${tables.map((t) =>
        `\u03b3 = ${formatGamma(t.gamma)} \u2192 ${t.codes[input]}`).join(', ')}`;
    const row = document.querySelector(`#table tr[data-input="${input}"]`);
    row?.classList.add('current');
    row?.scrollIntoView({ block: 'nearest' });
    const svg = document.querySelector('#plot svg');
    if (svg) {
        const frame = mainFrame(tables);
        let line = cursor;
        if (!line) {
            line = document.createElementNS('http://www.w3.org/2000/svg', 'line');
            line.setAttribute('class', 'cursor');
            line.setAttribute('stroke', '#d00');
            line.setAttribute('stroke-width', '1');
            svg.append(line);
        }
        const x = frame.x(input);
        line.setAttribute('x1', x);
        line.setAttribute('x2', x);
        line.setAttribute('y1', frame.top);
        line.setAttribute('y2', frame.bottom);
    }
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
    const fullRange =
        (Math.imul(settings.levelMultiplier, baseLevels(settings.mode, settings.subMode)) - 1) | 0;
    $('full-range').textContent = String(fullRange);
    const tables = state.curves.map((c) => ({ gamma: c.gamma, status: 0, codes: gammaTable({ gamma: c.gamma, ...settings }) }));
    showError($('table-warning'), oddities(settings, tables, fullRange));
    labelCurves();
    state.tables = tables;
    state.settings = settings;
    const styles = curveStyles(tables);
    state.curves.forEach((curve, i) => {
        if (!curve.colour) {
            curve.colourInput.value = styles[i].colour.toLowerCase();  // the tool's, until chosen
        }
    });
    const svg = renderSvgPlot(settings, tables).replace(/^<\?xml[^>]*>\n/, '');
    $('plot').innerHTML = recolour(svg, tables);
    drawToeView(tables);
    drawTable(tables);
    showReadout();
    $('add-curve').disabled = state.curves.length >= MAX_CURVES;
    for (const button of document.querySelectorAll('#curves .remove')) {
        button.disabled = state.curves.length <= 1;
    }
    writeUrl(settings);
    timing.lastMs = performance.now() - started;
    timing.maxMs = Math.max(timing.maxMs, timing.lastMs);
    if (timing.renders === 0) timing.firstRenderMs = performance.now();
    timing.renders += 1;
}

// ---- copies ----

function exported() {
    const format = $('format').value;
    const extension = { text: 'txt', csv: 'csv', json: 'json', c: 'c', svg: 'svg', cube: 'cube',
        spi1d: 'spi1d', icc: 'icc' }[format];
    const name = `tevorlin-gamma-${state.tables.map((t) => formatGamma(t.gamma)).join('_')}.${extension}`;
    const colourFile = { cube: cubeFile, spi1d: spi1dFile, icc: iccProfile }[format];
    if (!colourFile) {
        const text = format === 'svg' ? renderSvgPlot(state.settings, state.tables)
            : formatTables(format, state.settings, state.tables);
        return { format, data: text, name };
    }
    try {
        const gammas = state.tables.map((t) => t.gamma);
        const data = colourFile({ ...state.settings, gamma: gammas.length === 1 ? gammas[0] : gammas });
        return { format, data, name };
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

// ---- the plot's read-out ----

const plot = $('plot');
plot.addEventListener('pointermove', (event) => {
    const svg = plot.querySelector('svg');
    if (!svg) return;
    const box = svg.getBoundingClientRect();
    const x = (event.clientX - box.left) * svg.viewBox.baseVal.width / box.width;
    const frame = mainFrame(state.tables);
    const input = Math.round((x - frame.left) / (frame.right - frame.left) * 255);
    state.readoutInput = input >= 0 && input <= 255 ? input : null;
    showReadout();
});
plot.addEventListener('pointerleave', () => {
    state.readoutInput = null;
    showReadout();
});
plot.addEventListener('keydown', (event) => {
    const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1, PageDown: -16, PageUp: 16 };
    let input = state.readoutInput ?? 0;
    if (event.key in steps) input += steps[event.key];
    else if (event.key === 'Home') input = 0;
    else if (event.key === 'End') input = 255;
    else return;
    event.preventDefault();
    state.readoutInput = Math.min(Math.max(input, 0), 255);
    showReadout();
});

// ---- the other settings, and the view from the URL ----

$('multiplier').addEventListener('input', update);
$('peak-scale').addEventListener('input', () => {
    const read = readInt32($('peak-scale').value, 'the peak scale');
    if (read.error === undefined && read.value >= 0 && read.value <= 255) {
        $('peak-scale-slider').value = String(read.value);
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

function readUrl() {
    const params = new URLSearchParams(location.hash.slice(1));
    const unread = [];
    const gammas = [];
    for (const text of params.has('gamma') ? params.get('gamma').split(',') : []) {
        const read = readGamma(text);
        if (read.error !== undefined || gammas.includes(read.value) || gammas.length >= MAX_CURVES) {
            unread.push(`gamma=${text}`);
        } else {
            gammas.push(read.value);
        }
    }
    const colours = (params.get('colours') ?? '').split(',');
    const whole = (name, fallback) => {
        if (!params.has(name)) return fallback;
        const read = readInt32(params.get(name), name);
        if (read.error !== undefined) unread.push(`${name}=${params.get(name)}`);
        return read.error === undefined ? read.value : fallback;
    };
    (gammas.length ? gammas : DEFAULTS.gammas).forEach((gamma, i) =>
        addCurve(gamma, /^#[0-9a-fA-F]{6}$/.test(colours[i] ?? '') ? colours[i] : ''));
    $('multiplier').value = whole('multiplier', DEFAULTS.levelMultiplier);
    const peakScale = whole('peak-scale', DEFAULTS.peakScale);
    $('peak-scale').value = peakScale;
    $('peak-scale-slider').value = String(Math.min(Math.max(peakScale, 0), 255));
    selectValue($('mode'), whole('mode', DEFAULTS.mode));
    selectValue($('sub-mode'), whole('sub-mode', DEFAULTS.subMode));
    showError($('url-warning'), unread.length ? `The link's ${unread.join(', ')} could not be ` +
        'read (a gamma from 0 to 5, given once; whole numbers for the rest): the defaults stand ' +
        'in for them.' : '');
}

readUrl();
update();
