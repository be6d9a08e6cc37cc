// SPDX-License-Identifier: MIT
// The curve explorer's figures against the tool's tables: the toe's count of entries equal
// to their input and its knee, the table's rows highlighted only while read, the peak
// scale's slider beside its box, a link followed after load or given a setting twice or a bad
// colour, and a dash beside each curve's colour.
//   node --test js/browser-test/explorer_figures.test.mjs     (CHROMIUM names another browser)
import { test, after } from 'node:test';
import assert from 'node:assert/strict';

import { launchChromium } from './chromium.mjs';
import { highlightedRows, openExplorer, pageUrl, shownTable, textOf, typeInto, wasmBuild }
    from './explorer_page.mjs';
import { runTool } from '../test/support.mjs';

const browser = await launchChromium(wasmBuild);
after(() => browser.close());
const problems = [];
const openPage = (url) => openExplorer(browser, problems, url);
const TYPICAL = { levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0 };

// How many of the tool's table entries equal their input.
const entriesEqualToInput = (gamma, s) => runTool([gamma], s, []).trim().split('\n')
    .filter((line) => { const [input, code] = line.split(' '); return input === code; }).length;

test('the toe\'s figures: entries equal to their input counted from the table, a knee told from 256',
    async () => {
        const cases = [
            // Two entries, 0 and 1, equal their input; the knee lies below 1.
            { gamma: '2.2', s: { levelMultiplier: 256, peakScale: 255, mode: 3, subMode: 3 }, equal: 2 },
            // Every entry does; the knee is 256 - 2^-17.
            { gamma: '2.2', s: { levelMultiplier: 2, peakScale: 255, mode: 0, subMode: 0 }, equal: 256,
                knee: /^255\.99999\d*$/ },
            { gamma: '2.2', s: TYPICAL, equal: 13, knee: /^13\.18935$/ },
        ];
        for (const { gamma, s, equal, knee } of cases) {
            const where = `gamma ${gamma}, ${JSON.stringify(s)}`;
            assert.equal(entriesEqualToInput(gamma, s), equal, `the tool's table, ${where}`);
            const page = await openPage(`${pageUrl}#gamma=${gamma}&multiplier=${s.levelMultiplier}` +
                `&peak-scale=${s.peakScale}&mode=${s.mode}&sub-mode=${s.subMode}`);
            const figures = await textOf(page, '#toe-figures li');
            const match = /knee at input ([\d.]+) \((\d+) entries equal their input\)/.exec(figures);
            assert.ok(match, `${where}: ${figures}`);
            assert.equal(Number(match[2]), equal, `${where}: ${figures}`);
            assert.notEqual(Number(match[1]), 256, `${where}: ${figures}`);
            if (knee) assert.match(match[1], knee, where);
            await page.close();
        }
    });

test('rows highlighted only while a read-out is at them', async () => {
    const page = await openPage(`${pageUrl}#gamma=2.2,1.8`);
    await page.focus('#toe-view');
    await page.keyboard.press('End');
    assert.deepEqual(await highlightedRows(page), [255]);
    await page.focus('#plot');
    await page.keyboard.press('Home');
    assert.deepEqual(await highlightedRows(page), [0, 255]);  // each plot's row, while read
    const leave = async (selector) => {
        const box = await (await page.$(selector)).boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 2 });
        await page.mouse.move(1, 1);
    };
    await page.$eval('#toe-view', (el) => el.scrollIntoView({ block: 'center' }));
    await leave('#toe-view');
    assert.deepEqual(await highlightedRows(page), [0]);
    await page.$eval('#plot', (el) => el.scrollIntoView({ block: 'center' }));
    await leave('#plot');
    assert.deepEqual(await highlightedRows(page), []);
    // A new curve rebuilds the table, and the row read stays marked.
    await page.focus('#plot');
    await page.keyboard.press('End');
    await page.click('#add-curve');
    assert.deepEqual(await highlightedRows(page), [255]);
    await page.close();
});

test('the peak scale\'s slider follows its box, at its end beyond its range', async () => {
    const page = await openPage();
    const slider = () => page.$eval('#peak-scale-slider', (el) => el.value);
    for (const [typed, expected] of [['256', '255'], ['12', '12'], ['300', '255'], ['0', '0'], ['-5', '0']]) {
        await typeInto(page, '#peak-scale', typed);
        assert.equal(await slider(), expected, `typed ${typed}`);
    }
    await page.close();
});

test('a link followed after load, one giving a setting twice and one with a bad colour',
    async () => {
        const page = await openPage();
        await page.evaluate(() => { location.hash = 'gamma=1.8,2.6&multiplier=4&mode=3&sub-mode=2'; });
        await page.waitForFunction(() => document.querySelectorAll('#table thead th').length === 3);
        const s = { levelMultiplier: 4, peakScale: 255, mode: 3, subMode: 2 };
        assert.equal(await shownTable(page), runTool(['1.8', '2.6'], s, []));
        assert.equal(await page.$eval('#multiplier', (el) => el.value), '4');
        assert.equal(await textOf(page, '#url-warning'), '');

        await page.evaluate(() => { location.hash = 'gamma=2.2&gamma=1.8&mode=0&colours=red'; });
        await page.waitForFunction(() => document.querySelector('#mode').value === '0');
        const warning = await textOf(page, '#url-warning');
        assert.match(warning, /colours=red could not be read/);
        assert.match(warning, /gives a setting twice: the first stands, and gamma=1\.8 is left out/);
        assert.equal(await shownTable(page), runTool(['2.2'], { ...TYPICAL, mode: 0 }, []));
        await page.close();
    });

test('each curve drawn with a dash of its own beside its colour, and its legend so', async () => {
    const gammas = ['1', '1.5', '2', '2.5', '3', '3.5'];
    const page = await openPage(`${pageUrl}#gamma=${gammas.join(',')}&colours=,,,,%232f6fde,`);
    const strokes = (selector) => page.$$eval(selector, (lines) => lines.map((line) =>
        `${line.getAttribute('stroke')} ${line.getAttribute('stroke-dasharray') ?? 'solid'}`));
    for (const view of ['curves', 'inverse']) {
        await page.select('#view', view);
        const drawn = [...new Set(await strokes('#plot polyline'))];
        assert.equal(drawn.length, gammas.length, `${view}: ${drawn}`);
        // Curve 5 has curve 1's colour here: its dash alone tells them apart.
        assert.equal(drawn[4].split(' ')[0], drawn[0].split(' ')[0], `${view}: ${drawn}`);
        assert.equal(new Set(drawn.map((stroke) => stroke.split(' ').slice(1).join(' '))).size,
            gammas.length, `${view}: dashes repeat: ${drawn}`);
        assert.deepEqual(await strokes('#legend line'), drawn, `${view}: the legend`);
    }
    assert.equal(new Set(await strokes('#toe-view polyline')).size, gammas.length);
    await page.close();
});

test('no console error and no page exception', () => {
    assert.deepEqual(problems, []);
});
