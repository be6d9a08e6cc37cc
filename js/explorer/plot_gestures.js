// SPDX-License-Identifier: MIT
// The plots by mouse, touch and keys: read-outs, zoom and pan (the wheel, two fingers, a drag,
// + and -, Shift with the arrows), Reset zoom, the view chosen and the plots' widths.
import { $, state } from './page_state.js';
import { panWindow, zoomWindow } from './screen_plot.js';
import { drawViews } from './plot_views.js';
import { readAt, showReadout } from './readouts.js';

// The data point under a pointer event, in a plot's frame.
function pointed(which, event) {
    const frame = state.frames[which];
    const element = $(which === 'main' ? 'plot' : 'toe-view');
    const box = element.getBoundingClientRect();
    const left = event.clientX - box.left - element.clientLeft;
    const top = event.clientY - box.top - element.clientTop;
    return { frame, x: frame.dataX(left), y: frame.dataY(top) };
}

// The read-out's position for a data x: an input from 0 to 255, or in the inverse view a code.
function readoutAt(which, x) {
    const inverse = which === 'main' && state.view === 'inverse';
    const [low, high] = inverse ? [Math.min(...state.tables.map((t) => t.codes[0])),
        Math.max(...state.tables.flatMap((t) => [...t.codes]))] : [0, 255];
    const at = Math.round(x);
    return at >= low && at <= high ? at : null;
}

// The main plot's window in this view, and the plots redrawn in it.
function setWindow(window) {
    state.windows[state.view] = window;
    drawViews();
}

const plots = { main: $('plot'), toe: $('toe-view') };
const fingers = new Map();  // the fingers on the main plot, as last seen: two zoom and pan
let drag = null;  // the mouse or pen pointer whose drag pans the main plot, as last seen
const untouched = new Map();  // each finger's plot's read-out before it, for a swipe to undo

// Two fingers on the main plot, one of them moved: the window zooms by their spread and pans
// with their middle, so that the data under them stays under them.
function pinch(event) {
    const last = fingers.get(event.pointerId);
    const other = [...fingers.values()].find((finger) => finger.pointerId !== event.pointerId);
    fingers.set(event.pointerId, event);
    const frame = state.frames.main;
    const middle = (p, q) => ({ clientX: (p.clientX + q.clientX) / 2, clientY: (p.clientY + q.clientY) / 2 });
    const spread = (p, q) => Math.max(Math.hypot(p.clientX - q.clientX, p.clientY - q.clientY), 1);
    const [before, after] = [middle(last, other), middle(event, other)];
    const { x, y } = pointed('main', before);
    const zoomed = zoomWindow(frame, spread(last, other) / spread(event, other), x, y);
    const xPerPixel = (zoomed.x1 - zoomed.x0) / (frame.right - frame.left);
    const yPerPixel = (zoomed.y1 - zoomed.y0) / (frame.bottom - frame.top);
    setWindow(panWindow(zoomed, (before.clientX - after.clientX) * xPerPixel,
        (after.clientY - before.clientY) * yPerPixel));
}

// The plots' pointers, keys and wheel, the view select, Reset zoom and the plots' widths.
export function watchPlots() {
    for (const which of ['main', 'toe']) {
        const element = plots[which];
        const read = (event) => readAt(which, readoutAt(which, pointed(which, event).x));
        // A finger reads where it lands and as it moves; a second one on the main plot pinches.
        element.addEventListener('pointerdown', (event) => {
            if (event.pointerType !== 'touch') return;
            untouched.set(event.pointerId, state.readout[which]);
            if (which === 'main') fingers.set(event.pointerId, event);
            if (which === 'toe' || fingers.size === 1) read(event);
        });
        element.addEventListener('pointermove', (event) => {
            if (which === 'main' && fingers.size > 1 && fingers.has(event.pointerId)) {
                pinch(event);
            } else if (which === 'main' && drag?.pointerId === event.pointerId) {
                const frame = state.frames.main;
                const dx = frame.dataX(drag.clientX) - frame.dataX(event.clientX);
                const dy = frame.dataY(drag.clientY) - frame.dataY(event.clientY);
                drag = event;
                setWindow(panWindow(frame, dx, dy));
            } else if (event.pointerType !== 'touch' || untouched.has(event.pointerId)) {
                if (fingers.has(event.pointerId)) fingers.set(event.pointerId, event);
                read(event);
            }
        });
        // The browser took the finger to scroll the page: its read-out is undone.
        element.addEventListener('pointercancel', (event) => {
            if (untouched.has(event.pointerId) && fingers.size <= 1) readAt(which, untouched.get(event.pointerId));
        });
        for (const type of ['pointerup', 'pointercancel']) {
            element.addEventListener(type, (event) => {
                fingers.delete(event.pointerId);
                untouched.delete(event.pointerId);
                if (drag?.pointerId === event.pointerId) drag = null;
            });
        }
        // A mouse's read-out leaves with it; a finger's stays until the next touch elsewhere.
        element.addEventListener('pointerleave', (event) => {
            if (event.pointerType !== 'touch') readAt(which, null);
        });
        element.addEventListener('keydown', (event) => {
            const inverse = which === 'main' && state.view === 'inverse';
            const frame = state.frames[which];
            if (which === 'main' && (event.key === '+' || event.key === '=' || event.key === '-')) {
                event.preventDefault();
                const factor = event.key === '-' ? 1.25 : 0.8;
                setWindow(zoomWindow(frame, factor, (frame.x0 + frame.x1) / 2, (frame.y0 + frame.y1) / 2));
                return;
            }
            if (which === 'main' && event.key === '0') {
                event.preventDefault();
                $('reset-zoom').click();
                return;
            }
            const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowDown: [0, -1], ArrowUp: [0, 1] };
            if (which === 'main' && event.shiftKey && event.key in arrows) {  // pan by a tenth
                event.preventDefault();
                const [sx, sy] = arrows[event.key];
                setWindow(panWindow(frame, sx * (frame.x1 - frame.x0) / 10, sy * (frame.y1 - frame.y0) / 10));
                return;
            }
            const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1, PageDown: -16, PageUp: 16 };
            const [low, high] = inverse ? [Math.ceil(frame.x0), Math.floor(frame.x1)] : [0, 255];
            let at = state.readout[which] ?? low;
            if (event.key in steps) at += steps[event.key];
            else if (event.key === 'Home') at = low;
            else if (event.key === 'End') at = high;
            else return;
            event.preventDefault();
            readAt(which, Math.min(Math.max(at, low), high));
        });
    }
    const plot = plots.main;
    plot.addEventListener('wheel', (event) => {
        event.preventDefault();
        const { frame, x, y } = pointed('main', event);
        setWindow(zoomWindow(frame, Math.exp(Math.max(Math.min(event.deltaY, 200), -200) * 0.002), x, y));
    }, { passive: false });
    plot.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'touch') return;
        event.preventDefault();  // a drag pans: it selects no text and drags nothing away
        plot.focus();
        drag = event;
        plot.setPointerCapture(event.pointerId);
    });
    // Two fingers on the main plot are the plot's: the page neither scrolls nor zooms under them.
    for (const type of ['touchstart', 'touchmove']) {
        plot.addEventListener(type, (event) => {
            if (event.targetTouches.length > 1 && event.cancelable) event.preventDefault();
        }, { passive: false });
    }
    // A touch elsewhere ends a plot's read-out. Its path, not its target: the plot's own read
    // redraws it, and the element touched leaves the page.
    document.addEventListener('pointerdown', (event) => {
        if (event.pointerType !== 'touch') return;
        const path = event.composedPath();
        for (const which of ['main', 'toe']) {
            if (!path.includes(plots[which]) && state.readout[which] !== null) readAt(which, null);
        }
    });
    $('reset-zoom').addEventListener('click', () => {
        delete state.windows[state.view];
        drawViews();
    });
    $('view').addEventListener('change', () => {
        state.view = $('view').value;
        state.readout.main = null;
        drawViews();
        showReadout('main');
    });
    const resized = new ResizeObserver((entries) => {
        for (const entry of entries) {
            state.widths[entry.target === plot ? 'main' : 'toe'] = Math.floor(entry.contentRect.width);
        }
        if (state.tables.length) drawViews();
    });
    resized.observe(plot);
    resized.observe($('toe-view'));
}
