// SPDX-License-Identifier: MIT
// The system's Chromium, headless, driven by puppeteer-core (no browser download), with a
// profile of its own inside the build tree that close() removes.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch { /* not this one */ }
    }
    throw new Error('no Chromium on PATH: install Debian\'s chromium, or set CHROMIUM');
}

// Starts Chromium with its profile in a new folder under profileParent.
export async function launchChromium(profileParent) {
    const profile = mkdtempSync(path.join(profileParent, 'chromium-profile-'));
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        userDataDir: profile,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            // Chromium refuses to start as root with its sandbox; users are not root.
            ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    });
    return {
        newPage: () => browser.newPage(),
        async close() {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
