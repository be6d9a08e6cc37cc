// SPDX-License-Identifier: MIT
// What a box's text reads as (a gamma, a whole number), how a gamma is shown, and the message
// beside a box.

const NUMBER_PATTERN = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const WHOLE_PATTERN = /^[+-]?\d+$/;

// A gamma as the page shows it: the shortest text that reads back as the same double.
export const formatGamma = (gamma) => String(gamma === 0 ? 0 : gamma);

// A gamma as typed: the double it reads as, or why it cannot be one.
export function readGamma(text) {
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
export function readInt32(text, name) {
    const trimmed = text.trim();
    const value = Number(trimmed);
    if (!WHOLE_PATTERN.test(trimmed) || value < -2147483648 || value > 2147483647) {
        return { error: `${name} must be a whole number from -2147483648 to 2147483647` };
    }
    return { value };
}

// The message beside a box, or none.
export function showError(element, message) {
    element.textContent = message ?? '';
    element.hidden = !message;
}
