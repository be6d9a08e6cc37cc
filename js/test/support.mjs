// SPDX-License-Identifier: MIT
// Where the tests find the built package and the repository's files.
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

export const repositoryRoot = fileURLToPath(new URL('../../', import.meta.url));
// The package assembled by the wasm build (TEVORLIN_NPM_DIR names another one).
export const packageDir = process.env.TEVORLIN_NPM_DIR ??
    path.join(repositoryRoot, 'build', 'wasm', 'npm');
export const loadPackage = () => import(pathToFileURL(path.join(packageDir, 'index.js')).href);
