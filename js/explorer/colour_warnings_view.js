// SPDX-License-Identifier: MIT
// The lines the tool prints beside a colour-tool file of the curves shown.
import { colourWarnings } from '../files.js';
import { $, state } from './page_state.js';

// What the tool says beside a colour-tool file of the curves shown (one curve or three): the
// tool's own lines, from its writers.
export function showColourWarnings(settings) {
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
