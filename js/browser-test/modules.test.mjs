// SPDX-License-Identifier: MIT
// Each build of the library (its fast path in 128-bit SIMD, and in scalar code) in the
// system's Chromium: the reference sweep's committed digests, computed in a page.
//   node --test js/browser-test/modules.test.mjs     (CHROMIUM names another browser)
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium } from './chromium.mjs';
import {
    digestTable, hex32, LIBRARY_MODULES, packageDir, repositoryRoot, sweepDigests, SWEEP_SETTINGS,
} from '../test/support.mjs';

const wasmBuild = path.dirname(packageDir);
const browser = await launchChromium(wasmBuild);
after(() => browser.close());

const expected = readFileSync(path.join(repositoryRoot, 'tests/golden/sweep_digests.txt'), 'utf8')
    .trimEnd().split('\n');
// The sweep and the digest it uses, as one script for the page.
const sweepScript = `${digestTable}\nconst hex32 = ${hex32};\n(${sweepDigests})`;

for (const file of LIBRARY_MODULES) {
    const modulePath = path.join(wasmBuild, file);
    test(`the reference sweep's digests through ${file} in Chromium`,
        { skip: !existsSync(modulePath) && `no ${modulePath}` }, async () => {
            const page = await browser.newPage();
            await page.goto('about:blank');
            const lines = await page.evaluate(async (base64, script, settings) => {
                const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                const { instance } = await WebAssembly.instantiate(bytes, {});
                const library = instance.exports;
                const address = library.__heap_base.value;
                if (library.memory.buffer.byteLength < address + 1024) library.memory.grow(1);
                const sweep = (0, eval)(script);
                return sweep(({ gamma, levelMultiplier, peakScale, mode, subMode }) => {
                    library.GeneratedGammaCurve(address, gamma, levelMultiplier, peakScale, mode, subMode);
                    return new Int32Array(library.memory.buffer, address, 256);
                }, settings);
            }, readFileSync(modulePath).toString('base64'), sweepScript, SWEEP_SETTINGS);
            assert.deepEqual(lines, expected);
            await page.close();
        });
}
