// SPDX-License-Identifier: MIT
// The curve explorer on a phone's screen, 360 x 740 CSS px: touched through CDP's touch events
// as a touch screen sends them (a tap and a drag read either plot, two fingers zoom and pan,
// a vertical swipe scrolls the page), its first screen, and the keyboard's order against the
// order on screen, at 360 and 1280 px.
//   node --test js/browser-test/explorer_touch.test.mjs     (CHROMIUM names another browser)
import { test, after } from 'node:test';
import assert from 'node:assert/strict';

import { launchChromium } from './chromium.mjs';
import { highlightedRows, openExplorer, pageUrl, textOf, typeInto, wasmBuild } from './explorer_page.mjs';

const browser = await launchChromium(wasmBuild);
after(() => browser.close());
const problems = [];
const PHONE = { width: 360, height: 740, hasTouch: true, isMobile: true };
const openPhone = (url = pageUrl) => openExplorer(browser, problems, url, PHONE);

// Fingers at the given points ([x, y] in CSS px of the viewport), one event for them all.
const touch = (session, type, points) => session.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });

// Fingers put down at from, moved to to in steps, and lifted.
async function gesture(session, from, to, steps = 8) {
    await touch(session, 'touchStart', from);
    for (let step = 1; step <= steps; ++step) {
        await touch(session, 'touchMove', from.map(([x, y], i) =>
            [x + (to[i][0] - x) * step / steps, y + (to[i][1] - y) * step / steps]));
    }
    await touch(session, 'touchEnd', []);
}
const tap = (session, point) => gesture(session, [point], [point], 0);

// A point of an element's box, as fractions of its width and height.
async function pointIn(page, selector, fx, fy) {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width * fx, box.y + box.height * fy];
}

const readInput = async (page, selector) => {
    const text = await textOf(page, selector);
    const match = /^input (\d+): /.exec(text);
    assert.ok(match, `${selector} reads no input: "${text}"`);
    return Number(match[1]);
};
const PROMPT = /^Point at the plot/;
// Two frames drawn: whatever an input event started has reached the screen.
const frames = (page) => page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(resolve));
}));

test('by touch: a tap or a drag reads either plot, and the read-out stays until a touch elsewhere',
    async () => {
        const page = await openPhone(`${pageUrl}#gamma=2.2,1.8`);
        const session = await page.createCDPSession();
        await tap(session, await pointIn(page, '#plot', 0.5, 0.5));
        const tapped = await readInput(page, '#readout');
        assert.ok(tapped > 60 && tapped < 200, `a tap in the middle reads input ${tapped}`);
        assert.match(await textOf(page, '#readout'), /^input \d+: γ = 2\.2 → \d+, γ = 1\.8 → \d+$/);
        assert.deepEqual(await highlightedRows(page), [tapped]);

        // A sideways drag reads as it goes, and stays where the finger lifts.
        await gesture(session, [await pointIn(page, '#plot', 0.5, 0.5)],
            [await pointIn(page, '#plot', 0.85, 0.5)]);
        const dragged = await readInput(page, '#readout');
        assert.ok(dragged > tapped + 20, `the drag from ${tapped} ended at ${dragged}`);
        assert.deepEqual(await highlightedRows(page), [dragged]);
        assert.equal(await page.$eval('#reset-zoom', (b) => b.disabled), true, 'one finger zoomed');

        // A touch on the toe plot reads it, and is elsewhere for the main plot.
        await page.$eval('#toe-view', (el) => el.scrollIntoView({ block: 'center' }));
        await tap(session, await pointIn(page, '#toe-view', 0.5, 0.5));
        const toe = await readInput(page, '#toe-readout');
        assert.match(await textOf(page, '#readout'), PROMPT);
        assert.deepEqual(await highlightedRows(page), [toe]);
        await tap(session, await pointIn(page, '.toe h2', 0.2, 0.5));
        assert.match(await textOf(page, '#toe-readout'), PROMPT);
        assert.deepEqual(await highlightedRows(page), []);
        await page.close();
    });

test('by touch: two fingers zoom and pan the main plot, and the page stays put', async () => {
    const page = await openPhone();
    const session = await page.createCDPSession();
    // The inputs a tap reads at a fifth and four fifths of the plot's width, and in its middle.
    const reads = async () => {
        const inputs = [];
        for (const fx of [0.2, 0.8, 0.5]) {
            await tap(session, await pointIn(page, '#plot', fx, 0.5));
            inputs.push(await readInput(page, '#readout'));
        }
        return { span: inputs[1] - inputs[0], middle: inputs[2] };
    };
    const [x, y] = await pointIn(page, '#plot', 0.5, 0.5);
    const whole = await reads();
    await gesture(session, [[x - 20, y], [x + 20, y]], [[x - 100, y], [x + 100, y]]);
    const zoomed = await reads();
    assert.ok(zoomed.span * 3 < whole.span, `fingers spread: ${whole.span} inputs across, then ${zoomed.span}`);
    assert.equal(await page.$eval('#reset-zoom', (b) => b.disabled), false);
    await gesture(session, [[x - 60, y], [x - 20, y]], [[x + 20, y], [x + 60, y]]);
    const panned = await reads();
    assert.ok(panned.middle < zoomed.middle && Math.abs(panned.span - zoomed.span) <= 1,
        `fingers moved right together: ${JSON.stringify(zoomed)}, then ${JSON.stringify(panned)}`);
    await gesture(session, [[x - 100, y], [x + 100, y]], [[x - 30, y], [x + 30, y]]);
    const closed = await reads();
    assert.ok(closed.span > panned.span * 2, `fingers closed: ${panned.span}, then ${closed.span}`);
    await frames(page);
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1],
        'the page scrolled or zoomed under the fingers');
    await page.close();
});

test('by touch: a vertical swipe scrolls the page over an unzoomed plot, and reads a zoomed one',
    async () => {
        const page = await openPhone();
        const session = await page.createCDPSession();
        await gesture(session, [await pointIn(page, '#plot', 0.5, 0.9)],
            [await pointIn(page, '#plot', 0.5, 0.1)]);
        await page.waitForFunction(() => scrollY > 60);
        assert.match(await textOf(page, '#readout'), PROMPT, 'a swipe that scrolled left a read-out');

        await page.$eval('#toe-view', (el) => el.scrollIntoView({ block: 'center' }));
        const before = await page.evaluate(() => scrollY);
        await gesture(session, [await pointIn(page, '#toe-view', 0.5, 0.1)],
            [await pointIn(page, '#toe-view', 0.5, 0.9)]);
        await page.waitForFunction((top) => scrollY < top - 60, {}, before);

        await page.evaluate(() => scrollTo(0, 0));
        await page.focus('#plot');
        await page.keyboard.press('+');
        await gesture(session, [await pointIn(page, '#plot', 0.4, 0.9)],
            [await pointIn(page, '#plot', 0.4, 0.1)]);
        await frames(page);
        assert.equal(await page.evaluate(() => scrollY), 0, 'a swipe on a zoomed plot scrolled the page');
        await readInput(page, '#readout');
        await page.close();
    });

test('at 360 x 740 the plot, the first curve\'s gamma and the warnings share the first screen; ' +
    'warnings beside the plot when wide; long tokens wrap', async () => {
    const link = `${pageUrl}#gamma=2.2,9,1.8&peak-scale=300&mode=3&sub-mode=3&multiplier=256`;
    const boxes = (page) => page.evaluate(() => Object.fromEntries(
        ['plot', 'gamma-slider-0', 'gamma-0', 'url-warning', 'table-warning'].map((id) => {
            const element = document.getElementById(id);
            return [id, element.hidden ? null : element.getBoundingClientRect().toJSON()];
        })));
    const phone = await openPhone(link);
    for (const [id, box] of Object.entries(await boxes(phone))) {
        assert.ok(box && box.top >= 0 && box.bottom <= PHONE.height,
            `#${id} at ${JSON.stringify(box)}`);
    }
    await typeInto(phone, '#gamma-0', 'x'.repeat(120));
    assert.match(await textOf(phone, '#gamma-error-0'), /xxxx/);
    await phone.close();
    const long = await openPhone(`${pageUrl}#gamma=${'7'.repeat(150)}&colours=${'x'.repeat(150)}`);
    assert.match(await textOf(long, '#url-warning'), /7777/);
    assert.ok(await long.evaluate(() => document.documentElement.scrollWidth) <= PHONE.width,
        'a long token widened the page');
    await long.close();

    const wide = await openExplorer(browser, problems, link, { width: 1280, height: 800 });
    const { plot, ...warnings } = await boxes(wide);
    for (const id of ['url-warning', 'table-warning']) {
        const box = warnings[id];
        assert.ok(box.left >= plot.left && box.right <= plot.right && box.top > plot.bottom &&
            box.top < plot.bottom + 200,
        `#${id} at ${JSON.stringify(box)}, the plot at ${JSON.stringify(plot)}`);
    }
    await wide.close();
});

// Whether box b comes after box a as a page is read: on a later line, or to the right on the
// same one.
const follows = (a, b) => b.top >= a.bottom - 2 || (b.top < a.bottom && b.left >= a.right - 2);

// Each place Tab stops at from the top of the page, with the section it lies in, in the
// page's coordinates.
async function tabStops(page) {
    const stops = [];
    for (let press = 0; press < 60; ++press) {
        await page.keyboard.press('Tab');
        const stop = await page.evaluate(() => {
            const element = document.activeElement;
            if (!element || element === document.body) return null;
            const box = element.getBoundingClientRect();
            const section = element.closest('main > section');
            const place = (b) => ({ top: b.top + scrollY, bottom: b.bottom + scrollY, left: b.left,
                right: b.right });
            return { name: element.id || element.className,
                key: [...document.querySelectorAll('*')].indexOf(element), ...place(box),
                section: section?.className, sectionBox: section && place(section.getBoundingClientRect()) };
        });
        if (!stop || stops.some((s) => s.key === stop.key)) break;
        stops.push(stop);
    }
    return stops;
}

test('Tab goes in the order the page is read, at 360 and at 1280 px', async () => {
    for (const viewport of [PHONE, { width: 1280, height: 800 }]) {
        const page = await openExplorer(browser, problems, `${pageUrl}#gamma=2.2,1.8`, viewport);
        const stops = await tabStops(page);
        const where = `${viewport.width} px: ${stops.map((s) => s.name).join(' ')}`;
        assert.equal(stops[0].name, 'view', where);
        assert.ok(stops.length > 15, where);
        const sections = [...new Set(stops.map((s) => s.section))];
        assert.deepEqual(sections, ['views', 'controls', 'toe', 'table'], where);
        for (let i = 1; i < stops.length; ++i) {
            const [a, b] = [stops[i - 1], stops[i]];
            const ordered = a.section === b.section ? follows(a, b) : follows(a.sectionBox, b.sectionBox);
            assert.ok(ordered, `${where}: ${b.name} is reached after ${a.name}`);
        }
        await page.close();
    }
});

test('no console error and no page exception', () => {
    assert.deepEqual(problems, []);
});
