// SPDX-License-Identifier: MIT
// The package's main entry: gamma_table's functions (tevorlin/core is the same module).
export * from './gamma_table.js';
