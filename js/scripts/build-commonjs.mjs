// SPDX-License-Identifier: MIT
// Writes index.cjs, the package's CommonJS entry, from its ES modules: the same code joined
// into one script, the module compiled synchronously at load, the same exports.
//   node build-commonjs.mjs PACKAGE_DIR OUTPUT.cjs
import { writeFileSync } from 'node:fs';

import { asScript, read } from './inline-modules.mjs';

const [packageDir, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node build-commonjs.mjs PACKAGE_DIR OUTPUT.cjs');
    process.exit(2);
}
const tables = read(packageDir, 'gamma_table.js');
const exported = [...tables.matchAll(/^export (?:function|const) (\w+)/gm)].map((m) => m[1]);
const script = [
    '// SPDX-License-Identifier: MIT',
    '// Made from the package\'s ES modules by build-commonjs.mjs; do not edit.',
    "'use strict';",
    asScript(read(packageDir, 'tevorlin_wasm.js')),
    asScript(read(packageDir, 'tevorlin_simd_wasm.js')),
    asScript(read(packageDir, 'embedded_module.js')),
    asScript(tables),
    'useLibrary(instantiateEmbeddedSync(simdWasmBase64, wasmBase64));',
    `module.exports = { ${exported.join(', ')} };`,
].join('\n');
writeFileSync(output, `${script}\n`);
