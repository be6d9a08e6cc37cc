// SPDX-License-Identifier: MIT
// Writes tevorlin-explorer.html: the page with its style, the package (module embedded) and
// the explorer's scripts inlined, so that it opens from file:// and works offline.
//   node build-explorer.mjs PACKAGE_DIR EXPLORER_DIR VERSION OUTPUT.html
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';

import { moduleOrder, read, withoutImports } from './inline-modules.mjs';

const [packageDir, explorerDir, version, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node build-explorer.mjs PACKAGE_DIR EXPLORER_DIR VERSION OUTPUT.html');
    process.exit(2);
}
// One module of them all: the package's files the explorer imports, then the explorer's, each
// after its own imports (their top-level names share one scope).
const script = [
    ...moduleOrder(packageDir, 'files.js', moduleOrder(packageDir, 'index.js'))
        .map((file) => withoutImports(read(packageDir, file))),
    ...moduleOrder(explorerDir, 'explorer.js').map((file) => withoutImports(read(explorerDir, file))),
].join('\n');
if (script.includes('</script')) {
    throw new Error('a script contains </script and cannot be inlined');
}
// The page runs its own script and style and nothing else: no other source, no network. A
// policy names them by their hashes (and lets the script compile its WebAssembly).
const style = read(explorerDir, 'explorer.css');
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
const inlined = (text) => `\n${text}\n`;  // as the page holds them, between their tags' lines
const policy = `default-src 'none'; script-src ${hash(inlined(script))} 'wasm-unsafe-eval'; ` +
    `style-src ${hash(inlined(style))}; img-src data: blob:; base-uri 'none'; form-action 'none'`;
const page = read(explorerDir, 'explorer.html')
    .replace('@VERSION@', version)
    .replace('@CONTENT_SECURITY_POLICY@', policy)
    .replace('/*@STYLE@*/', () => style)
    .replace('/*@SCRIPT@*/', () => script);
writeFileSync(output, page);
