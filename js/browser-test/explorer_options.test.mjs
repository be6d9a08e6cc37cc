// SPDX-License-Identifier: MIT
// The explorer's boxes read a value as the tool reads its option: every case of the command
// line's shared table (tests/tool/option_cases.json) that sets one gamma, multiplier or peak
// scale is typed into its box, and the page takes it exactly when the tool does, with the
// tool's table.
//   node --test js/browser-test/explorer_options.test.mjs     (CHROMIUM names another browser)
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { launchChromium } from './chromium.mjs';
import { openExplorer, shownTable, textOf, typeInto, wasmBuild } from './explorer_page.mjs';
import { runTool } from '../test/support.mjs';

const cases = JSON.parse(readFileSync(new URL('../../tests/tool/option_cases.json', import.meta.url),
    'utf8'));
// The boxes, by the option they stand for.
const BOXES = {
    '--gamma': { box: '#curves input[type=text]', error: '#curves .error' },
    '--multiplier': { box: '#multiplier', error: '#multiplier-error' },
    '--peak-scale': { box: '#peak-scale', error: '#peak-scale-error' },
};
// A case of one option of those, given one value (a list of gammas is the page's curves).
function boxCase({ name, args, exit }) {
    const [option, value, ...rest] = args.length === 1 ? args[0].split(/=(.*)/s) : args;
    if (rest.filter((part) => part !== '').length || !(option in BOXES) || value === undefined ||
        (option === '--gamma' && value.includes(','))) return null;
    return { name, option, value, takes: exit === 0 };
}
const typed = cases.map(boxCase).filter(Boolean);

const browser = await launchChromium(wasmBuild);
after(() => browser.close());
const problems = [];

test('the shared option cases hold a case for each box', () => {
    for (const option of Object.keys(BOXES)) {
        assert.ok(typed.some((c) => c.option === option && c.takes), `${option} taken`);
        assert.ok(typed.some((c) => c.option === option && !c.takes), `${option} refused`);
    }
});

test('each box takes what the tool takes, and refuses what it refuses', async () => {
    const page = await openExplorer(browser, problems);
    const typical = await shownTable(page);
    for (const { name, option, value, takes } of typed) {
        const { box, error } = BOXES[option];
        await typeInto(page, box, value);
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
        const message = await textOf(page, error);
        if (takes) {
            assert.equal(message, '', `${name}: '${value}' refused: ${message}`);
            const settings = { levelMultiplier: 16, peakScale: 255, mode: 1, subMode: 0 };
            const gamma = option === '--gamma' ? value : '2.2';
            if (option === '--multiplier') settings.levelMultiplier = Number(value);
            if (option === '--peak-scale') settings.peakScale = Number(value);
            assert.equal(await shownTable(page), runTool([gamma], settings, []), `${name}: the table`);
        } else {
            assert.notEqual(message, '', `${name}: '${value}' taken, where the tool refuses it`);
        }
        await typeInto(page, box, option === '--gamma' ? '2.2' : option === '--multiplier' ? '16' : '255');
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
        assert.equal(await shownTable(page), typical, `${name}: the typical table back`);
    }
    await page.close();
    assert.deepEqual(problems, []);
});
