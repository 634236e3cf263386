// SPDX-License-Identifier: GPL-3.0-or-later
// The program's WebAssembly is inside the page, in base64, in a data block
// of its own (a script element of a type no browser runs), not in this
// script: that keeps the script small, and so quick to compile at start-up.
// Emscripten's loader would hand a data: URL to fetch, which the page's
// policy refuses (and reports as an error); the block is decoded here
// instead, in a task after the script's own, by the browser's own decoder
// where it has one, and compiled and started off the main thread.
function decodeProgram() {
    const text = document.getElementById('program').textContent;
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
}
Module['instantiateWasm'] = (imports, receiveInstance) => {
    setTimeout(() => WebAssembly.instantiate(decodeProgram(), imports)
        .then((result) => receiveInstance(result.instance, result.module)), 0);
    return {};
};
