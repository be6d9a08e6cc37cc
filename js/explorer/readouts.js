// SPDX-License-Identifier: MIT
// The plots' read-outs: every curve's code at the input read (or, in the inverse view, the
// first input reaching the code read), and the table's rows read.
import { $, state } from './page_state.js';
import { formatGamma } from './typed_values.js';
import { drawViews } from './plot_views.js';

// The first input whose code reaches the code, or null.
function firstInputReaching(codes, code) {
    for (let input = 0; input < 256; ++input) {
        if (codes[input] >= code) return input;
    }
    return null;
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

// A plot's read-out written out, its rows highlighted and the table scrolled to it.
export function showReadout(which) {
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

// A plot's read-out moved to the value (null: none), and shown.
export function readAt(which, value) {
    state.readout[which] = value;
    drawViews();
    showReadout(which);
}
