// SPDX-License-Identifier: MIT
// Writes a CommonJS entry of the package from one of its ES modules: that module and the
// files it imports joined into one script, with the same exports; and beside it (OUTPUT.d.cts)
// the module's types as CommonJS, importing the other entries' CommonJS types.
//   node build-commonjs.mjs PACKAGE_DIR ENTRY.js OUTPUT.cjs
import { writeFileSync } from 'node:fs';

import { asScript, exportedNames, moduleOrder, read } from './inline-modules.mjs';

const [packageDir, entry, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node build-commonjs.mjs PACKAGE_DIR ENTRY.js OUTPUT.cjs');
    process.exit(2);
}
const script = [
    '// SPDX-License-Identifier: MIT',
    `// Made from the package's ${entry} and its imports by build-commonjs.mjs; do not edit.`,
    "'use strict';",
    ...moduleOrder(packageDir, entry).map((file) => asScript(read(packageDir, file))),
    `module.exports = { ${exportedNames(packageDir, entry).join(', ')} };`,
].join('\n');
writeFileSync(output, `${script}\n`);
const types = read(packageDir, entry.replace(/\.js$/, '.d.ts'));
writeFileSync(output.replace(/\.cjs$/, '.d.cts'), types.replace(/( from '\.\/\w+)\.js';/g, "$1.cjs';"));
