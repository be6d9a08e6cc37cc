// SPDX-License-Identifier: MIT
// Instantiates a WebAssembly module embedded as base64, which imports nothing; returns its
// exports.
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
