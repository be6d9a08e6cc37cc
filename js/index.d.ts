// SPDX-License-Identifier: MIT
// The package's main entry: gamma_table's functions, its module already instantiated.
export * from './gamma_table.js';
