// SPDX-License-Identifier: MIT
// Instantiates a WebAssembly module embedded as base64, which imports nothing; returns its
// exports: in a promise, or at once (Node compiles a module of any size synchronously;
// browsers allow it only for small ones).
function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

export async function instantiateEmbedded(base64) {
    const { instance } = await WebAssembly.instantiate(decodeBase64(base64), {});
    return instance.exports;
}

export function instantiateEmbeddedSync(base64) {
    return new WebAssembly.Instance(new WebAssembly.Module(decodeBase64(base64)), {}).exports;
}
