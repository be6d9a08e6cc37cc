// SPDX-License-Identifier: MIT
// What a box's text reads as (a gamma, a whole number), how a gamma is shown, and the message
// beside a box.

const NUMBER_PATTERN = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const WHOLE_PATTERN = /^[+-]?\d+$/;

// A gamma as the page shows it: the shortest text that reads back as the same double.
export const formatGamma = (gamma) => String(gamma === 0 ? 0 : gamma);

// A gamma as typed: the double it reads as, or why it cannot be one. Read as the tool reads
// its --gamma: the number alone, nothing around it, and none too small to be told from 0.
export function readGamma(text) {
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
export function readInt32(text, name) {
    const value = Number(text);
    if (!WHOLE_PATTERN.test(text) || value < -2147483648 || value > 2147483647) {
        return { error: `${name} must be a whole number from -2147483648 to 2147483647` };
    }
    return { value };
}

// The message beside a box, or none.
export function showError(element, message) {
    element.textContent = message ?? '';
    element.hidden = !message;
}
