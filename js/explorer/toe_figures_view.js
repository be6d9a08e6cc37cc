// SPDX-License-Identifier: MIT
// Each toe curve's figures: knee, slope P and offset, as the library builds them.
import { toeFigures } from '../files.js';
import { $ } from './page_state.js';
import { formatGamma } from './typed_values.js';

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
export function showToeFigures(settings, tables) {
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
