// SPDX-License-Identifier: GPL-3.0-or-later
// The program's WebAssembly is inside the page, deflated and in base64, in
// a data block of its own (a script element of a type no browser runs), not
// in this script: that keeps the script small, and so quick to compile at
// start-up, and the page half the size. Emscripten's loader would hand a
// data: URL to fetch, which the page's policy refuses (and reports as an
// error); the block is decoded here instead, in a task after the script's
// own, by the browser's own decoders (base64 where it has one, and
// DecompressionStream), and compiled and started off the main thread.
function decodeProgram() {
    const text = document.getElementById('program').textContent;
    let bytes;
    if (Uint8Array.fromBase64) {
        bytes = Uint8Array.fromBase64(text);
    } else {
        const binary = atob(text);
        bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    }
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'))).arrayBuffer();
}
Module['instantiateWasm'] = (imports, receiveInstance) => {
    setTimeout(() => decodeProgram().then((wasm) => WebAssembly.instantiate(wasm, imports))
        .then((result) => receiveInstance(result.instance, result.module)), 0);
    return {};
};
