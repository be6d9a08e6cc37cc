// SPDX-License-Identifier: MIT
// The two pages the bundlers' tests bundle, without a bundler: each entry's source as a
// <script type="module">, the package's bare names mapped to its files by an import map, in
// the system's Chromium over a local server: the tool's tables and files.
//   node --test js/browser-test/module_script.test.mjs     (CHROMIUM names another browser)
import { test } from 'node:test';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { checkBundles } from './bundled_pages.mjs';
import { PAGE_HEAD } from './local_server.mjs';

const IMPORTS = { tevorlin: '/node_modules/tevorlin/index.js',
    'tevorlin/files': '/node_modules/tevorlin/files.js' };

const builds = [{
    name: 'an import map', production: false, module: true,
    build(entry, entryPath, outDir) {
        writeFileSync(path.join(outDir, 'page.html'), `${PAGE_HEAD}
<script type="importmap">${JSON.stringify({ imports: IMPORTS })}</script>
<script type="module" src="/${path.basename(entryPath)}"></script>
`);
        return 'page.html';
    },
}];

test('module scripts without a bundler', (t) => checkBundles(t, 'module-script', builds));
