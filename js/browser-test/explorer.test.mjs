// SPDX-License-Identifier: MIT
// The curve explorer in the system's Chromium, opened from file:// as a user would: random
// settings through the page's own controls, the table it shows and every copy it makes
// against the native tool's output, its colour-tool files (an ICC profile downloaded) and their
// warnings, a typed bad gamma, the view restored from its URL, a
// narrow dark screen, and no console error or page exception. Saves screenshots in the build
// tree. How long a redraw takes is bench/explorer_timing.mjs's to measure.
//   node --test js/browser-test/explorer.test.mjs     (CHROMIUM names another browser)
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import path from 'node:path';

import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';

import { launchChromium } from './chromium.mjs';
import { openExplorer, pageUrl, shownTable, typeInto, wasmBuild } from './explorer_page.mjs';
import { generator, runTool, toolPath } from '../test/support.mjs';

const browser = await launchChromium(wasmBuild);
after(() => browser.close());

const problems = [];
const openPage = (...args) => openExplorer(browser, problems, ...args);

test('the explorer opens on the typical call', async () => {
    const page = await openPage();
    assert.equal(await shownTable(page), runTool(['2.2'], { levelMultiplier: 16, peakScale: 255,
        mode: 1, subMode: 0 }, []));
    assert.equal(await page.$eval('#full-range', (el) => el.textContent), '4095');
    // It runs under a policy that allows its own script and style and no network.
    assert.match(await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content),
        /^default-src 'none'; script-src 'sha256-[^']+' 'wasm-unsafe-eval'; style-src 'sha256-/);
    await page.screenshot({ path: path.join(wasmBuild, 'explorer.png') });
    await page.close();
});

test('random settings through the controls: the table and every copy as the tool gives them',
    async () => {
        const page = await openPage();
        const random = generator(1224);
        const pick = (values) => values[Math.floor(random() * values.length)];
        let curves = 1;
        for (let round = 0; round < 24; ++round) {
            if (curves < 4 && random() < 0.3) {
                await page.click('#add-curve');
                curves += 1;
            }
            const gammas = [];
            const ids = await page.$$eval('#curves input[type=text]', (boxes) => boxes.map((b) => b.id));
            for (const id of ids) {
                let gamma;
                do {
                    gamma = pick(['2.2', '1.9', '5', '0', '0.45', String(Math.round(random() * 5000) / 1000),
                        String(random() * 5)]);
                } while (gammas.includes(gamma));
                gammas.push(gamma);
                await typeInto(page, `#${id}`, gamma);
            }
            const [mode, subMode] = pick([[0, 0], [1, 0], [2, 0], [3, 0], [3, 1], [3, 2], [3, 3], [4, 0]]);
            const s = { levelMultiplier: pick([1, 2, 16, 256, Math.floor(random() * 5000), -7]),
                peakScale: pick([255, 128, 0, 1, Math.floor(random() * 256)]), mode, subMode };
            await typeInto(page, '#multiplier', String(s.levelMultiplier));
            await typeInto(page, '#peak-scale', String(s.peakScale));
            await page.select('#mode', String(mode));
            if (mode === 3) await page.select('#sub-mode', String(subMode));
            else s.subMode = Number(await page.$eval('#sub-mode', (el) => el.value));
            const where = `round ${round}: gammas ${gammas}, ${JSON.stringify(s)}`;
            assert.equal(await shownTable(page), runTool(gammas, s, []), where);
            if (round % 4 === 0) {
                for (const format of ['text', 'csv', 'json', 'c', 'svg']) {
                    await page.select('#format', format);
                    await page.click('#copy');
                    const copied = await page.evaluate(() => window.copies.at(-1));
                    const expected = format === 'svg' ? runTool(gammas, s, ['--plot', '-'])
                        : runTool(gammas, s, [`--format=${format}`]);
                    assert.equal(copied, expected, `${format}, ${where}`);
                }
            }
        }
        await page.close();
    });

// An ICC profile with its date set aside.
const undated = (profile) => Buffer.concat([profile.subarray(0, 24), profile.subarray(36)]);

test('the colour-tool files: LUTs copied and a profile downloaded as the tool writes them',
    async () => {
        const page = await openPage();
        const downloads = mkdtempSync(path.join(wasmBuild, 'downloads-'));
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        const s = { levelMultiplier: 4, peakScale: 300, mode: 3, subMode: 1 };
        await typeInto(page, '#multiplier', '4');
        await typeInto(page, '#peak-scale', '300');
        await page.select('#mode', '3');
        await page.select('#sub-mode', '1');
        for (const gammas of [['2.2'], ['2.2', '1.8'], ['2.2', '1.8', '2.4']]) {
            if (gammas.length > 1) {
                await page.click('#add-curve');
                await typeInto(page, `#gamma-${gammas.length - 1}`, gammas.at(-1));
            }
            if (gammas.length !== 2) {  // the tool's stderr beside the files, as the page lists it
                const printed = spawnSync(toolPath, [`--gamma=${gammas.join(',')}`, '--multiplier=4',
                    '--peak-scale=300', '--mode=3', '--sub-mode=1', '--format=cube'], { encoding: 'utf8' });
                const shown = await page.$$eval('#colour-warnings li', (items) => items.map((i) => i.textContent));
                assert.deepEqual(shown.map((line) => line.replace(/^Colour-tool files: (.*)\.$/, 'tevorlin-curve: $1\n')).join(''),
                    printed.stderr, `warnings, ${gammas}`);
                assert.ok(shown.length > 0, 'these settings clamp');
            }
            for (const format of ['cube', 'spi1d', 'cal']) {
                await page.select('#format', format);
                await page.click('#copy');
                const status = await page.$eval('#copy-status', (el) => el.textContent);
                if (gammas.length === 2) {
                    assert.match(status, /one gamma or three/, `${format}, two curves`);
                    continue;
                }
                const copied = await page.evaluate(() => window.copies.at(-1));
                assert.equal(copied, runTool(gammas, s, [`--format=${format}`]), `${format}, ${gammas}`);
            }
            if (gammas.length === 2) continue;
            await page.select('#format', 'icc');
            await page.click('#copy');
            assert.match(await page.$eval('#copy-status', (el) => el.textContent), /binary/);
            await page.click('#download');
            const name = `tevorlin-gamma-${gammas.join('_')}.icc`;
            const file = path.join(downloads, name);
            for (let wait = 0; wait < 100 && !readdirSync(downloads).includes(name); ++wait) {
                await new Promise((resolve) => { setTimeout(resolve, 50); });
            }
            const expected = runTool(gammas, s, ['--format=icc'], { encoding: 'buffer' });
            assert.deepEqual(undated(readFileSync(file)), undated(expected), `icc, ${gammas}`);
        }
        rmSync(downloads, { recursive: true, force: true });
        await page.close();
    });

test('a bad gamma shows one message and keeps the last good table', async () => {
    const page = await openPage();
    const before = await shownTable(page);
    // Each of these is refused at every key typed, so the table must stay the first one.
    for (const typed of ['abc', '7', ',5', '-1', 'x2.2']) {
        await typeInto(page, '#gamma-0', typed);
        const message = await page.$eval('#gamma-error-0', (el) => (el.hidden ? '' : el.textContent));
        assert.match(message, /not a number|from 0 to 5/, typed);
        assert.equal(await shownTable(page), before, typed);
    }
    await typeInto(page, '#gamma-0', '2.2');
    assert.equal(await page.$eval('#gamma-error-0', (el) => el.hidden), true);
    await page.close();
});

test('the read-out follows the keyboard on the plot', async () => {
    const page = await openPage();
    await page.focus('#plot');
    await page.keyboard.press('End');
    assert.match(await page.$eval('#readout', (el) => el.textContent), /^input 255: γ = 2\.2 → 4060$/);
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    assert.match(await page.$eval('#readout', (el) => el.textContent), /^input 1: γ = 2\.2 → 1$/);
    assert.equal(await page.$$eval('#table tr.current', (rows) => rows.map((r) => r.dataset.input)).then(String), '1');
    await page.close();
});

test('the URL reproduces the view', async () => {
    const page = await openPage();
    await page.click('#add-curve');
    await typeInto(page, '#gamma-1', '1.8');
    await typeInto(page, '#multiplier', '4');
    await page.select('#mode', '3');
    await page.select('#sub-mode', '2');
    const url = page.url();
    const table = await shownTable(page);
    await page.close();
    const again = await openPage(url);
    assert.equal(await shownTable(again), table);
    assert.equal(table, runTool(['2.2', '1.8'], { levelMultiplier: 4, peakScale: 255, mode: 3, subMode: 2 }, []));
    await again.close();
});

test('each slider step is drawn by the next frame; readable at 360 px in the dark', async () => {
    const page = await openPage();
    await page.focus('#gamma-slider-0');
    for (let step = 0; step < 10; ++step) {
        // One step of the slider, as a drag makes it: drawn before the next frame is.
        const drawn = await page.evaluate(() => new Promise((resolve) => {
            const slider = document.getElementById('gamma-slider-0');
            const before = window.tevorlinExplorer.renders;
            slider.value = String(Math.min(5, Number(slider.value) + 0.05));
            slider.dispatchEvent(new Event('input', { bubbles: true }));
            requestAnimationFrame(() => resolve(window.tevorlinExplorer.renders - before));
        }));
        assert.equal(drawn, 1, `step ${step}: ${drawn} renders before the next frame`);
        await page.keyboard.press('ArrowRight');
    }
    await page.close();

    const narrow = await openPage(pageUrl, { width: 360, height: 800 });
    await narrow.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(overflow <= 360, `the page is ${overflow} px wide at 360`);
    const backgrounds = await narrow.$$eval('.plot',
        (plots) => plots.map((plot) => getComputedStyle(plot).backgroundColor));
    assert.ok(backgrounds.length === 2 && backgrounds.every((fill) => fill === 'rgb(27, 29, 34)'),
        `the plots are not dark in the dark scheme: ${backgrounds}`);
    await narrow.screenshot({ path: path.join(wasmBuild, 'explorer-narrow-dark.png'), fullPage: true });
    await narrow.close();
});

test('tuning: curves named apart, a repeated gamma refused, fine steps, warnings', async () => {
    const page = await openPage();
    await page.click('#add-curve');
    const names = await page.$$eval('#curves li', (items) => items.map((item) =>
        [item.querySelector('label').textContent, item.querySelector('input[type=range]')
            .getAttribute('aria-label'), item.querySelector('.remove').getAttribute('aria-label')]));
    assert.deepEqual(names.map((n) => n[0]), ['Gamma of curve 1', 'Gamma of curve 2']);
    assert.equal(new Set(names.flat()).size, 6, `names repeat: ${names}`);

    const before = await shownTable(page);
    await page.$eval('#gamma-1', (box) => {  // pasted: typed key by key, "2" would be taken first
        box.value = '2.2';
        box.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.match(await page.$eval('#gamma-error-1', (el) => el.textContent), /curve 1's already/);
    assert.equal(await shownTable(page), before, 'a repeated gamma changed the table');
    await typeInto(page, '#gamma-0', '1.8');  // now 2.2 is free for curve 2
    assert.equal(await page.$eval('#gamma-error-1', (el) => el.hidden), true);
    assert.equal(await shownTable(page), runTool(['1.8', '2.2'], { levelMultiplier: 16,
        peakScale: 255, mode: 1, subMode: 0 }, []));

    await page.focus('#gamma-slider-1');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Shift');
    assert.equal(await page.$eval('#gamma-1', (el) => el.value), '2.201');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.$eval('#gamma-1', (el) => el.value), '2.191');

    await typeInto(page, '#peak-scale', '300');
    assert.match(await page.$eval('#table-warning', (el) => el.textContent), /above the full-range code 4095/);
    await page.select('#mode', '4');
    assert.match(await page.$eval('#table-warning', (el) => el.textContent), /no output range/);
    await page.select('#mode', '1');
    await typeInto(page, '#peak-scale', '255');
    assert.equal(await page.$eval('#table-warning', (el) => el.hidden), true);

    // The read-out scrolls the table to its row, and leaves with the pointer.
    await page.focus('#plot');
    await page.keyboard.press('End');
    const visible = await page.$eval('#table tr.current', (row) => {
        const box = row.getBoundingClientRect();
        const view = row.closest('.table-scroll').getBoundingClientRect();
        return box.top >= view.top - 1 && box.bottom <= view.bottom + 1;
    });
    assert.ok(visible, 'row 255 is not scrolled into view');
    const plot = await page.$('#plot');
    const box = await plot.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    assert.match(await page.$eval('#readout', (el) => el.textContent), /^input \d+:/);
    await page.mouse.move(1, 1);
    assert.match(await page.$eval('#readout', (el) => el.textContent), /^Point at the plot/);
    await page.close();
});

test('a link whose settings cannot be read says so', async () => {
    const page = await openPage(`${pageUrl}#gamma=9,2.2,2.2&multiplier=1.5&mode=3`);
    const warning = await page.$eval('#url-warning', (el) => (el.hidden ? '' : el.textContent));
    assert.match(warning, /gamma=9/);
    assert.match(warning, /gamma=2\.2/);
    assert.match(warning, /multiplier=1\.5/);
    assert.equal(await shownTable(page), runTool(['2.2'], { levelMultiplier: 16, peakScale: 255,
        mode: 3, subMode: 0 }, []));
    const clean = await openPage(`${pageUrl}#gamma=1.8`);
    assert.equal(await clean.$eval('#url-warning', (el) => el.hidden), true);
    await page.close();
    await clean.close();
});

// The x axis's tick labels of the main plot, as numbers.
const xTicks = (page) => page.$$eval('#plot .tick.x',
    (texts) => texts.map((t) => Number(t.textContent)));

test('views: the difference and the inverse, zoom and pan, read-outs on both plots',
    async () => {
        const page = await openPage(`${pageUrl}#gamma=2.2,2.6`);
        const s = { levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0 };
        const last = (gamma) => Number(runTool([gamma], s, []).trim().split('\n')[255].split(' ')[1]);
        await page.select('#view', 'difference');
        await page.focus('#plot');
        await page.keyboard.press('End');
        const difference = last('2.6') - last('2.2');
        assert.equal(await page.$eval('#readout', (el) => el.textContent),
            `input 255: \u03b3 = 2.2 \u2192 ${last('2.2')}, \u03b3 = 2.6 \u2192 ${last('2.6')} ` +
            `(${difference >= 0 ? '+' : ''}${difference})`);
        assert.equal(await page.$$eval('#plot polyline', (lines) => lines.length), 1);

        // The inverse: at the last code, the first input that reaches it is 255.
        await page.select('#view', 'inverse');
        await page.focus('#plot');
        await page.keyboard.press('End');
        const top = Math.max(last('2.2'), last('2.6'));  // the higher gamma ends lower
        const reaches = (gamma) => (last(gamma) === top ? 255 : 'no input');
        assert.equal(await page.$eval('#readout', (el) => el.textContent),
            `code ${top}: \u03b3 = 2.2 first reaches it at ${reaches('2.2')}, ` +
            `\u03b3 = 2.6 first reaches it at ${reaches('2.6')}`);
        await page.keyboard.press('Home');
        assert.match(await page.$eval('#readout', (el) => el.textContent),
            /^code 0: \u03b3 = 2.2 first reaches it at 0, \u03b3 = 2.6 first reaches it at 0$/);

        // The toe curves' figures, as the library builds them.
        assert.deepEqual(await page.$$eval('#toe-figures li', (items) => items.map((i) => i.textContent)),
            ['\u03b3 = 2.2: knee at input 13.18935 (13 entries equal their input), slope P ' +
             '0.02846953, offset -0.001879193', await page.$eval('#toe-figures li:nth-child(2)',
                (li) => li.textContent)]);
        assert.match(await page.$eval('#toe-figures li:nth-child(2)', (li) => li.textContent),
            /^\u03b3 = 2.6: knee at input [\d.]+ \(\d+ entries/);

        // Zoom by keys and by the wheel, a pan by dragging, and the reset.
        await page.select('#view', 'curves');
        assert.ok((await xTicks(page)).includes(250));
        assert.equal(await page.$eval('#reset-zoom', (b) => b.disabled), true);
        await page.focus('#plot');
        for (let i = 0; i < 4; ++i) await page.keyboard.press('+');
        const zoomed = await xTicks(page);
        assert.ok(Math.max(...zoomed) < 200 && Math.min(...zoomed) > 50, `zoomed: ${zoomed}`);
        await page.$eval('#reset-zoom', (b) => b.click());
        assert.ok((await xTicks(page)).includes(250));
        const box = await (await page.$('#plot')).boundingBox();
        await page.mouse.move(box.x + box.width * 0.3, box.y + box.height / 2);
        await page.mouse.wheel({ deltaY: -400 });
        const wheeled = await xTicks(page);
        assert.ok(Math.max(...wheeled) < 250, `the wheel did not zoom: ${wheeled}`);
        await page.mouse.down();
        await page.mouse.move(box.x + box.width * 0.6, box.y + box.height / 2, { steps: 4 });
        await page.mouse.up();
        const panned = await xTicks(page);
        assert.ok(Math.min(...panned) < Math.min(...wheeled), `the drag did not pan: ${panned}`);
        await page.keyboard.press('0');
        assert.ok((await xTicks(page)).includes(250));

        // The toe's read-out follows the pointer and leaves with it.
        await page.$eval('#toe-view', (el) => el.scrollIntoView({ block: 'center' }));
        const toe = await (await page.$('#toe-view')).boundingBox();
        await page.mouse.move(toe.x + toe.width / 2, toe.y + toe.height / 2, { steps: 3 });
        assert.match(await page.$eval('#toe-readout', (el) => el.textContent), /^input \d+: /);
        await page.mouse.move(1, 1);
        assert.match(await page.$eval('#toe-readout', (el) => el.textContent), /^Point at the plot/);
        await page.close();
    });

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

test('at 360 and 1280 px, light and dark: the plot fits, its text is readable, axe-core ' +
    'finds nothing', async () => {
    for (const [width, height] of [[360, 740], [1280, 800]]) {
        for (const scheme of ['light', 'dark']) {
            const where = `${width} px, ${scheme}`;
            const page = await openPage(`${pageUrl}#gamma=2.2,1.8`, { width, height },
                { bypassPolicy: true });
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            const layout = await page.evaluate(() => {
                const sizes = [...document.querySelectorAll('.plot span')]
                    .map((text) => parseFloat(getComputedStyle(text).fontSize));
                const plot = document.getElementById('plot');
                const ticks = [...plot.querySelectorAll('.tick')].map((t) => t.getBoundingClientRect());
                return { smallest: Math.min(...sizes), plot: plot.getBoundingClientRect().toJSON(),
                    ticksRight: Math.max(...ticks.map((t) => t.right)),
                    pageWidth: document.documentElement.scrollWidth };
            });
            assert.ok(layout.pageWidth <= width, `${where}: the page is ${layout.pageWidth} px wide`);
            assert.ok(layout.plot.right <= width && layout.ticksRight <= layout.plot.right,
                `${where}: the plot ends at ${layout.plot.right}, its labels at ${layout.ticksRight}`);
            assert.ok(layout.smallest >= 12, `${where}: plot text at ${layout.smallest} px`);
            if (width === 360) {
                assert.ok(layout.plot.bottom <= height, `${where}: the first screen does not show the plot`);
            }
            await page.addScriptTag({ content: axeSource });
            const { violations, incomplete } = await page.evaluate(() =>
                window.axe.run(document, { resultTypes: ['violations', 'incomplete'] }));
            const listed = (results) => results.map((r) => `${r.id}: ${r.nodes.map((n) =>
                `${n.target} (${[...n.any, ...n.all, ...n.none].map((c) => c.message).join('; ')})`).join(', ')}`);
            assert.deepEqual(listed(violations), [], `${where}: axe-core's violations`);
            assert.deepEqual(listed(incomplete), [], `${where}: left for review by axe-core`);
            await page.screenshot({ path: path.join(wasmBuild, `explorer-${width}-${scheme}.png`) });
            await page.close();
        }
    }
});

test('no console error and no page exception', () => {
    assert.deepEqual(problems, []);
});
