// SPDX-License-Identifier: MIT
// The 256-entry table, and the warning beside odd tables.
import { $ } from './page_state.js';
import { formatGamma } from './typed_values.js';

// What is odd about the tables, in a sentence, or ''.
export function oddities(settings, tables, fullRange) {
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

// The table: built when the curves' count changes, else only the cells whose code changed
// are written (a slider step redraws within a frame).
export function drawTable(tables) {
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
