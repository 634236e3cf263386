// SPDX-License-Identifier: GPL-3.0-or-later
// The program (the WebAssembly's exports, sommerfugl_*), once its factory
// has made it: the one handle through which the page's parts call it.

export let program = null;

export function connect(made) {
    program = made;
}
