// SPDX-License-Identifier: MIT
// Instantiates a WebAssembly module embedded as hexadecimal text, which imports nothing, and
// returns its exports. Synchronously: every engine the package runs on compiles a module of
// this size at once (browsers refuse only modules of several megabytes on the main thread),
// so no caller waits for a promise and no bundle needs top-level await.
const nibble = (code) => (code & 0xf) + (code >> 6) * 9;  // '0'..'9' and 'a'..'f'

function decodeHex(text) {
    const bytes = new Uint8Array(text.length >> 1);
    for (let i = 0; i < bytes.length; ++i) {
        bytes[i] = (nibble(text.charCodeAt(2 * i)) << 4) | nibble(text.charCodeAt(2 * i + 1));
    }
    return bytes;
}

// `needs` names what the engine must support, for the error an older one gets.
export function instantiateEmbedded(hex, needs) {
    const bytes = decodeHex(hex);
    if (!WebAssembly.validate(bytes)) {
        throw new Error(`this JavaScript engine cannot run Tevorlin's module: it needs ${needs}`);
    }
    return new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports;
}
