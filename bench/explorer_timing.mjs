// SPDX-License-Identifier: MIT
// What the curve explorer's drawing costs in headless Chromium: the first render after
// navigation starts, over several openings of the page from file://, and a redraw and the time
// from a slider's input event to the next frame, over 40 steps of the gamma slider. Printed
// with the machine's load beside them (times on a loaded machine are longer), not asserted.
//   node bench/explorer_timing.mjs   (after the wasm preset's build and
//                                     npm ci --prefix js/browser-test; CHROMIUM names a browser)
import { availableParallelism, cpus, loadavg } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from '../js/browser-test/chromium.mjs';
import { repositoryRoot } from '../js/test/support.mjs';

const OPENINGS = 5;
const STEPS = 40;
const wasmBuild = path.join(repositoryRoot, 'build', 'wasm');
const pageUrl = pathToFileURL(path.join(wasmBuild, 'tevorlin-explorer.html')).href;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const ms = (value) => `${value.toFixed(1)} ms`;

async function openPage(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    await page.goto(pageUrl, { waitUntil: 'load' });
    await page.waitForFunction(() => window.tevorlinExplorer?.renders > 0);
    return page;
}

const browser = await launchChromium(wasmBuild);
try {
    const firstRenders = [];
    for (let opening = 0; opening < OPENINGS; ++opening) {
        const page = await openPage(browser);
        firstRenders.push(await page.evaluate(() => window.tevorlinExplorer.firstRenderMs));
        await page.close();
    }
    const page = await openPage(browser);
    const frames = [];
    for (let step = 0; step < STEPS; ++step) {
        frames.push(await page.evaluate(() => new Promise((resolve) => {
            const slider = document.getElementById('gamma-slider-0');
            const started = performance.now();
            slider.value = String(Math.min(5, Number(slider.value) + 0.05));
            slider.dispatchEvent(new Event('input', { bubbles: true }));
            requestAnimationFrame(() => resolve(performance.now() - started));
        })));
    }
    const { redrawsMs } = await page.evaluate(() => window.tevorlinExplorer);
    await page.close();
    const [load1, load5] = loadavg();
    console.log(`machine: ${cpus().length} processors (${availableParallelism()} for this run), ` +
        `load average ${load1.toFixed(2)} ` +
        `(1 min), ${load5.toFixed(2)} (5 min)`);
    console.log(`first render, after navigation starts: median ${ms(median(firstRenders))}, ` +
        `from ${ms(Math.min(...firstRenders))} to ${ms(Math.max(...firstRenders))} over ${OPENINGS} openings`);
    console.log(`redraw: median ${ms(median(redrawsMs))}, at most ${ms(Math.max(...redrawsMs))} ` +
        `over ${redrawsMs.length} redraws`);
    console.log(`slider input to the next frame: median ${ms(median(frames))}, ` +
        `at most ${ms(Math.max(...frames))} over ${STEPS} steps`);
} finally {
    await browser.close();
}
