// SPDX-License-Identifier: MIT
// The tie-aimed stream of calls through each build of the library (SIMD and scalar; the
// package takes one of them): the native build's stream program writes the calls, the module
// makes their tables, and the digests must be the ones its MPFR reference committed
// (tests/pow/tie_stream_digests.txt).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

import {
    digestTable, hex32, LIBRARY_MODULES, moduleTables, packageDir, repositoryRoot,
} from './support.mjs';

// The native build's tie_stream_digests, or the one TEVORLIN_TIE_STREAM names.
const streamProgram = process.env.TEVORLIN_TIE_STREAM ??
    path.join(repositoryRoot, 'build', 'default', 'tests', 'pow', 'tie_stream_digests');
const CALL_BYTES = 24;
const BLOCK = 1 << 16;

for (const file of LIBRARY_MODULES) {
test(`the tie-aimed stream reproduces its reference digests through ${file}`, {
    skip: (!existsSync(streamProgram) && `no ${streamProgram}: build the native tests first`) ||
        (!moduleTables(file) && `no ${file} beside the package`) }, () => {
    const gammaTable = moduleTables(file);
    const callsFile = path.join(path.dirname(packageDir), `tie_stream_calls_${file}.bin`);
    const printed = execFileSync(streamProgram, ['--write-calls', callsFile], { encoding: 'utf8' });
    const expected = readFileSync(path.join(repositoryRoot, 'tests/pow/tie_stream_digests.txt'),
        'utf8').trimEnd().split('\n');
    // Each line: "block  N: calls <digest> tables <digest>"; the calls must be the same first.
    const callsOf = (lines) => lines.map((line) => line.replace(/ tables .*/, ''));
    assert.deepEqual(callsOf(printed.trimEnd().split('\n')), callsOf(expected),
        'the stream itself differs');

    const calls = readFileSync(callsFile);
    const words = new DataView(calls.buffer, calls.byteOffset, calls.byteLength);
    const count = calls.byteLength / CALL_BYTES;
    const lines = [];
    const gammaBits = new DataView(new ArrayBuffer(8));
    for (let block = 0; block * BLOCK < count; ++block) {
        let digest = [0xcbf29ce4, 0x84222325];
        for (let k = block * BLOCK; k < (block + 1) * BLOCK; ++k) {
            const at = k * CALL_BYTES;
            gammaBits.setUint32(0, words.getUint32(at, true), true);
            gammaBits.setUint32(4, words.getUint32(at + 4, true), true);
            digest = digestTable(digest, gammaTable({
                gamma: gammaBits.getFloat64(0, true),
                levelMultiplier: words.getInt32(at + 8, true),
                peakScale: words.getInt32(at + 12, true),
                mode: words.getInt32(at + 16, true),
                subMode: words.getInt32(at + 20, true),
            }));
        }
        lines.push(`${callsOf([expected[block]])[0]} tables ${hex32(digest[0])}${hex32(digest[1])}`);
    }
    assert.deepEqual(lines, expected);
});
}
