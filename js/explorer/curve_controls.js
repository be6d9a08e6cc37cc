// SPDX-License-Identifier: MIT
// The curves' controls: each curve's gamma slider and box, colour and Remove button.
import { $, state } from './page_state.js';
import { formatGamma, readGamma, showError } from './typed_values.js';

const curveList = $('curves');

// A new curve's controls, at the end of the list; `changed` redraws after its settings change.
export function addCurve(gamma, colour, changed) {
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
        changed();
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
        changed();
    });
    item.querySelector('.remove').addEventListener('click', () => {
        if (state.curves.length > 1) {
            state.curves = state.curves.filter((c) => c !== curve);
            item.remove();
            state.curves[0].box.focus();
            changed();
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
export function labelCurves() {
    state.curves.forEach((curve, i) => {
        const n = i + 1;
        curve.item.querySelector('label').textContent = state.curves.length > 1 ? `Gamma of curve ${n}` : 'Gamma';
        curve.slider.setAttribute('aria-label', `Gamma of curve ${n} (slider; Shift with the arrows steps 0.001)`);
        curve.colourInput.setAttribute('aria-label', `Colour of curve ${n} on screen`);
        curve.item.querySelector('.remove').setAttribute('aria-label', `Remove curve ${n}`);
    });
}
