// SPDX-License-Identifier: GPL-3.0-or-later
// The program's words for the page (its captions, names and patterns, in
// Bokmål as the program gives them), sent once at start-up and read by
// every part that shows or says one of them.

export let words = {};

export function setWords(given) {
    words = given;
}
