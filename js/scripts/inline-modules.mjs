// SPDX-License-Identifier: MIT
// What the page and the CommonJS entries are made with: the package's ES modules joined into
// one script, in an order where each file's imports are the files before it.
import { readFileSync } from 'node:fs';
import path from 'node:path';

export const read = (...parts) => readFileSync(path.join(...parts), 'utf8');

// An import or re-export of a file beside it ('./') or, in the explorer's, the package's ('../').
const IMPORT = /^(?:import|export) [^;]*? from '(\.\.?)\/([\w.]+)';\n/gm;

// A module's source without its imports and re-exports, which the joined files provide.
export const withoutImports = (source) => source.replace(IMPORT, '');

// The same, with its exports made plain declarations, for a script that is not a module.
export const asScript = (source) =>
    withoutImports(source).replace(/^export (async function|function|const|let|class) /gm, '$1 ');

// The files beside it that `entry` (in `dir`) imports, itself last, each after the files it
// imports (which import no file in a cycle).
export function moduleOrder(dir, entry, order = []) {
    for (const [, folder, imported] of read(dir, entry).matchAll(IMPORT)) {
        if (folder === '.') moduleOrder(dir, imported, order);
    }
    if (!order.includes(entry)) {
        order.push(entry);
    }
    return order;
}

// The names `entry` exports, its re-exports included.
export function exportedNames(dir, entry) {
    const source = read(dir, entry);
    const names = [...source.matchAll(/^export (?:async function|function|const|let|class) (\w+)/gm)]
        .map((m) => m[1]);
    for (const [, list, imported] of source.matchAll(/^export (?:\{([^}]*)\}|\*) from '\.\/([\w.]+)';/gm)) {
        names.push(...(list ? list.split(',').map((name) => name.trim()) :
            exportedNames(dir, imported)));
    }
    return names;
}
