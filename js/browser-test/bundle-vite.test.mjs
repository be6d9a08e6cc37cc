// SPDX-License-Identifier: MIT
// A page importing `tevorlin` and one importing `tevorlin/files`, built by vite (pinned by the
// lockfile) as an app from its index.html for es2020 browsers in production and development
// mode, and as an iife library, each run in the system's Chromium: the tool's tables and files.
//   node --test js/browser-test/bundle-vite.test.mjs     (CHROMIUM names another browser)
import { test } from 'node:test';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { build } from 'vite';

import { checkBundles } from './bundled_pages.mjs';
import { PAGE_HEAD } from './local_server.mjs';

const options = (root, outDir, mode, more) => ({ root, mode, base: './', configFile: false, logLevel: 'silent',
    build: { outDir, emptyOutDir: true, target: 'es2020', minify: mode === 'production', ...more } });

const builds = [
    ...['production', 'development'].map((mode) => ({
        name: `app es2020 ${mode}`, production: mode === 'production', module: true,
        async build(entry, entryPath, outDir, projectDir) {
            const page = path.join(projectDir, `${path.basename(entryPath, '.mjs')}-${mode}.html`);
            writeFileSync(page, `${PAGE_HEAD}<script type="module" src="./${path.basename(entryPath)}"></script>\n`);
            await build(options(projectDir, outDir, mode,
                { rollupOptions: { input: page }, modulePreload: false }));
            return path.basename(page);
        },
    })),
    {
        name: 'library iife production', production: true, module: false,
        async build(entry, entryPath, outDir, projectDir) {
            await build(options(projectDir, outDir, 'production', { lib: { entry: entryPath,
                formats: ['iife'], name: 'page', fileName: () => 'main.js' } }));
            return 'main.js';
        },
    },
];

test('vite bundles', (t) => checkBundles(t, 'vite', builds));
