// SPDX-License-Identifier: MIT
// The curve explorer as its browser tests open it: the built page from file://, each console
// error and page exception kept for a test to report, copies caught before the clipboard.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));
export const wasmBuild = path.join(root, 'build', 'wasm');
export const pageUrl = pathToFileURL(path.join(wasmBuild, 'tevorlin-explorer.html')).href;

// Opens url in a new page of browser once the page has drawn its table and toe figures;
// problems collects its console errors and exceptions. viewport is puppeteer's.
export async function openExplorer(browser, problems, url = pageUrl,
    viewport = { width: 1400, height: 1000 }, { bypassPolicy = false } = {}) {
    const page = await browser.newPage();
    await page.setBypassCSP(bypassPolicy);  // only to let axe-core in
    await page.setViewport(viewport);
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.tevorlinExplorer?.renders > 0 &&
        document.querySelectorAll('#table tbody tr').length === 256 &&
        document.querySelector('#toe-figures li'));
    // Copies land here instead of the clipboard, which a headless page may not reach.
    await page.evaluate(() => {
        window.copies = [];
        navigator.clipboard.writeText = async (text) => { window.copies.push(text); };
    });
    return page;
}

// Replaces a text box's value key by key, as a user types it.
export async function typeInto(page, selector, text) {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.type(selector, text);
}

// The table as the page shows it, in the tool's text format.
export const shownTable = (page) => page.$$eval('#table tbody tr', (rows) => rows.map((row) =>
    [...row.children].map((cell) => cell.textContent).join(' ')).join('\n') + '\n');

// The inputs of the table's highlighted rows.
export const highlightedRows = (page) =>
    page.$$eval('#table tr.current', (rows) => rows.map((row) => Number(row.dataset.input)));

export const textOf = (page, selector) => page.$eval(selector, (el) => (el.hidden ? '' : el.textContent));
