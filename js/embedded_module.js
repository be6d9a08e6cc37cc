// SPDX-License-Identifier: MIT
// Instantiates a WebAssembly module embedded as base64, which imports nothing; returns its
// exports: in a promise, or at once (Node compiles a module of any size synchronously;
// browsers allow it only for small ones). Given several builds of one module, it takes the
// first this engine validates (a SIMD build, say, before its scalar twin).
function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

function firstValid(candidates) {
    for (const base64 of candidates.slice(0, -1)) {
        const bytes = decodeBase64(base64);
        if (WebAssembly.validate(bytes)) {
            return bytes;
        }
    }
    return decodeBase64(candidates.at(-1));  // the last resort: compiling it says what fails
}

export async function instantiateEmbedded(...candidates) {
    const { instance } = await WebAssembly.instantiate(firstValid(candidates), {});
    return instance.exports;
}

export function instantiateEmbeddedSync(...candidates) {
    return new WebAssembly.Instance(new WebAssembly.Module(firstValid(candidates)), {}).exports;
}
