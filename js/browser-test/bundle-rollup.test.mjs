// SPDX-License-Identifier: MIT
// A page importing `tevorlin` and one importing `tevorlin/files`, bundled by rollup (pinned by
// the lockfile, with its node-resolve plugin, and terser for production) as an ES module and
// as a classic script (iife), each run in the system's Chromium: the tool's tables and files.
//   node --test js/browser-test/bundle-rollup.test.mjs     (CHROMIUM names another browser)
import { test } from 'node:test';
import path from 'node:path';

import nodeResolve from '@rollup/plugin-node-resolve';
import terser from '@rollup/plugin-terser';
import { rollup } from 'rollup';

import { checkBundles } from './bundled_pages.mjs';

const builds = [];
for (const production of [true, false]) {
    for (const format of ['es', 'iife']) {
        builds.push({
            name: `${format} ${production ? 'production' : 'development'}`, production,
            module: format === 'es',
            async build(entry, entryPath, outDir) {
                const bundle = await rollup({ input: entryPath, plugins: [nodeResolve({ browser: true })],
                    onwarn: (warning) => { throw new Error(warning.message); } });
                await bundle.write({ file: path.join(outDir, 'main.js'), format,
                    plugins: production ? [terser()] : [] });
                await bundle.close();
                return 'main.js';
            },
        });
    }
}

test('rollup bundles', (t) => checkBundles(t, 'rollup', builds));
