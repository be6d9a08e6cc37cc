// SPDX-License-Identifier: MIT
// The explorer's state, which its modules share: the curves, their tables and settings, the
// views' windows and read-outs, and the page's elements by id.

export const DEFAULTS = { gammas: [2.2], levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0 };
export const MAX_CURVES = 12;

export const $ = (id) => document.getElementById(id);
export const state = {
    curves: [], nextId: 0, tables: [], settings: null,
    view: 'curves', windows: {}, readout: { main: null, toe: null }, frames: {},
    widths: {},  // each plot's box, from a ResizeObserver: a redraw then forces no layout
};
// Screen colours that read on a light and a dark background; a curve keeps its own once chosen.
export const PALETTE = ['#2f6fde', '#d9452b', '#1b9e5a', '#c77c02', '#8a4fd8', '#d63c8f', '#1596b0',
    '#6f9a12', '#e0651c', '#5a5fe0', '#0f9e8e', '#a0711a'];
// Beside its colour each curve has a dash, so that curves are told apart without colour.
export const DASHES = ['', '8 4', '2 3', '10 3 2 3', '4 4', '14 3 3 3'];
// Redraw times, and the first render's end in ms after navigation started.
export const timing = { renders: 0, lastMs: 0, maxMs: 0, firstRenderMs: 0, redrawsMs: [] };
window.tevorlinExplorer = timing;  // read by the browser test
