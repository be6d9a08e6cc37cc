// SPDX-License-Identifier: MIT
// A page importing `tevorlin` and one importing `tevorlin/files`, bundled by webpack 5 (pinned
// by the lockfile) for es2020 browsers in production and development mode, from ES modules and
// from CommonJS (require), each run in the system's Chromium: the tool's tables and files.
//   node --test js/browser-test/bundle-webpack.test.mjs     (CHROMIUM names another browser)
import { test } from 'node:test';

import webpack from 'webpack';

import { checkBundles } from './bundled_pages.mjs';

const builds = ['production', 'development'].flatMap((mode) => [false, true].map((commonjs) => ({
    name: `${commonjs ? 'require, ' : ''}es2020 ${mode}`, production: mode === 'production',
    module: false, commonjs,
    build: (entry, entryPath, outDir) => new Promise((resolve, reject) => {
        webpack({ mode, entry: entryPath, target: ['web', 'es2020'],
            output: { path: outDir, filename: 'main.js' }, performance: { hints: false } },
        (error, stats) => {
            if (error || stats.hasErrors() || stats.hasWarnings()) {
                reject(error ?? new Error(stats.toString('errors-warnings')));
            } else {
                resolve('main.js');
            }
        });
    }),
})));

test('webpack bundles', (t) => checkBundles(t, 'webpack', builds));
