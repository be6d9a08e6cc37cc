// SPDX-License-Identifier: MIT
// A page importing `tevorlin` and one importing `tevorlin/files`, bundled by esbuild (pinned
// by the lockfile) as ES modules and as es2020 classic scripts (iife), minified for production
// and not for development, and the same pages written as CommonJS (require) in an iife; each
// run in the system's Chromium: the tool's tables and files.
//   node --test js/browser-test/bundle-esbuild.test.mjs     (CHROMIUM names another browser)
import { test } from 'node:test';
import path from 'node:path';

import * as esbuild from 'esbuild';

import { checkBundles } from './bundled_pages.mjs';

const builds = [];
for (const production of [true, false]) {
    for (const [format, target, commonjs] of [['esm', 'esnext'], ['iife', 'es2020'], ['iife', 'es2020', true]]) {
        builds.push({
            name: `${commonjs ? 'require, ' : ''}${format} ${target} ${production ? 'production' : 'development'}`,
            production, module: format === 'esm', commonjs,
            async build(entry, entryPath, outDir) {
                await esbuild.build({ entryPoints: [entryPath], bundle: true, format, target,
                    platform: 'browser', minify: production, outfile: path.join(outDir, 'main.js'),
                    define: { 'process.env.NODE_ENV': JSON.stringify(production ? 'production' : 'development') },
                    logLevel: 'silent' });
                return 'main.js';
            },
        });
    }
}

test('esbuild bundles', (t) => checkBundles(t, 'esbuild', builds));
