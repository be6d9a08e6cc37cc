// SPDX-License-Identifier: MIT
// A redraw: the settings read from the controls, the library's tables made from them, and
// every view, the table and the URL brought up to date.
import { gammaTable } from '../index.js';
import { fullRangeCode } from '../files.js';
import { $, DEFAULTS, MAX_CURVES, PALETTE, state, timing } from './page_state.js';
import { readInt32, showError } from './typed_values.js';
import { labelCurves } from './curve_controls.js';
import { drawTable, oddities } from './table_view.js';
import { showToeFigures } from './toe_figures_view.js';
import { showColourWarnings } from './colour_warnings_view.js';
import { drawViews } from './plot_views.js';
import { showReadout } from './readouts.js';
import { writeUrl } from './url_settings.js';

// The settings the controls give; one that cannot be read keeps its last value.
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

// Everything redrawn for the settings and curves on the page, and the time it took.
export function update() {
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
