// SPDX-License-Identifier: MIT
// The package's ES module: gamma_table.js with its module instantiated at load, so that
// gammaTable may be called at once. tevorlin/core is the same without top-level await.
import { ready } from './gamma_table.js';

export * from './gamma_table.js';

await ready();
