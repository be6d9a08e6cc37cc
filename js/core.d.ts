// SPDX-License-Identifier: MIT
// tevorlin/core's types where a resolver reads no package exports (TypeScript's node10).
export * from './gamma_table.js';
