// SPDX-License-Identifier: MIT
// Writes the WebAssembly module into a JavaScript module as hexadecimal text, so that the
// package loads the same way in Node, in a bundler and in a page opened from file://. Hex, not
// base64: each byte stays two characters in step with the module's own bytes, so a bundle's
// gzip finds the module's repetitions (a sixth to a fifth smaller than base64 once gzipped).
//   node embed-wasm.mjs tevorlin_simd.wasm tevorlin_simd_wasm.js EXPORT_NAME
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [input, output, name] = process.argv.slice(2);
if (!input || !output || !name) {
    console.error('usage: node embed-wasm.mjs MODULE.wasm OUTPUT.js EXPORT_NAME');
    process.exit(2);
}
writeFileSync(output, `// SPDX-License-Identifier: MIT
// Generated from ${path.basename(input)} by embed-wasm.mjs; do not edit.
export const ${name} = '${readFileSync(input).toString('hex')}';
`);
