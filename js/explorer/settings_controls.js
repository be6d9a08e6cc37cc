// SPDX-License-Identifier: MIT
// The settings beside the curves: the multiplier, the peak scale's box and slider, mode,
// sub-mode and Add curve.
import { $, state } from './page_state.js';
import { readInt32 } from './typed_values.js';
import { addCurve } from './curve_controls.js';

// The settings' controls made to redraw through `changed` when they change.
export function watchSettings(changed) {
    $('multiplier').addEventListener('input', changed);
    $('peak-scale').addEventListener('input', () => {
        const read = readInt32($('peak-scale').value, 'the peak scale');
        if (read.error === undefined) {  // at its end for a scale beyond its range
            $('peak-scale-slider').value = String(Math.min(Math.max(read.value, 0), 255));
        }
        changed();
    });
    $('peak-scale-slider').addEventListener('input', () => {
        $('peak-scale').value = $('peak-scale-slider').value;
        changed();
    });
    $('mode').addEventListener('change', changed);
    $('sub-mode').addEventListener('change', changed);
    $('add-curve').addEventListener('click', () => {
        // 0.4 past the last curve, or the next free gamma from there.
        let gamma = state.curves[state.curves.length - 1].gamma;
        do {
            gamma = Math.round((gamma < 4.5 ? gamma + 0.4 : gamma - 4.4) * 100) / 100;
        } while (state.curves.some((c) => c.gamma === gamma));
        const curve = addCurve(gamma, '', changed);
        curve.box.focus();
        changed();
    });
}
