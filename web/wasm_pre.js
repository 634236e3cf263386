// SPDX-License-Identifier: GPL-3.0-or-later
// The program's WebAssembly is inside the page, as a data: URL. Emscripten's
// loader would hand that URL to fetch, which the page's policy refuses (and
// reports as an error); it is decoded here instead, in a task after the
// script's own, and compiled and started off the main thread.
Module['instantiateWasm'] = (imports, receiveInstance) => {
    setTimeout(() => WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)
        .then((result) => receiveInstance(result.instance, result.module)), 0);
    return {};
};
