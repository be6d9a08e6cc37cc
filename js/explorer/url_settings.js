// SPDX-License-Identifier: MIT
// The settings in the URL's hash: written on each redraw, read when the page opens and when
// the link changes.
import { $, DEFAULTS, MAX_CURVES, state } from './page_state.js';
import { formatGamma, readGamma, readInt32, showError } from './typed_values.js';
import { addCurve } from './curve_controls.js';

// The settings and curves written into the URL's hash, replacing it.
export function writeUrl(settings) {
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

// A select set to the value, an option of its own added for one it does not name.
function selectValue(select, value) {
    const text = String(value);
    if (![...select.options].some((option) => option.value === text)) {
        select.add(new Option(`${text}: unknown (0 levels)`, text));
    }
    select.value = text;
}

// The settings from the URL's hash, each curve made anew; what cannot be read, or is given a
// second time, is named in a warning.
export function readUrl(changed) {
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
    (gammas.length ? gammas : DEFAULTS.gammas).forEach((gamma, i) => addCurve(gamma, colourAt(i), changed));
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
