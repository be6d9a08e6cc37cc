// SPDX-License-Identifier: MIT
// What the page and the CommonJS entry are made with: the package's ES modules joined into
// one script, in an order where each file's imports are the files before it.
import { readFileSync } from 'node:fs';
import path from 'node:path';

export const read = (...parts) => readFileSync(path.join(...parts), 'utf8');

// A module's source without its imports and re-exports, which the joined files provide.
export const withoutImports = (source) =>
    source.replace(/^import [^;]*;\n/gm, '').replace(/^export \* from [^;]*;\n/gm, '');

// The same, with its exports made plain declarations, for a script that is not a module.
export const asScript = (source) =>
    withoutImports(source).replace(/^export (async function|function|const|let|class) /gm, '$1 ');
