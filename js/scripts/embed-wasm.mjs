// SPDX-License-Identifier: MIT
// Writes the WebAssembly module into a JavaScript module as base64, so that the package loads
// the same way in Node, in a bundler and in a page opened from file://.
//   node embed-wasm.mjs tevorlin.wasm tevorlin_wasm.js wasmBase64
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [input, output, name] = process.argv.slice(2);
if (!input || !output || !name) {
    console.error('usage: node embed-wasm.mjs MODULE.wasm OUTPUT.js EXPORT_NAME');
    process.exit(2);
}
const base64 = readFileSync(input).toString('base64');
const lines = base64.match(/.{1,100}/g).map((line) => `    '${line}'`).join(' +\n');
writeFileSync(output, `// SPDX-License-Identifier: MIT
// Generated from ${path.basename(input)} by embed-wasm.mjs; do not edit.
export const ${name} =
${lines};
`);
