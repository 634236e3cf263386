// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's parts share in making their elements: text for a screen
// reader only, custom properties for the style, the program's colours, and
// the mark of a case on a label.
import * as language from './language.js';

export const rgb = (colour) => `rgb(${colour & 255},${(colour >> 8) & 255},${(colour >> 16) & 255})`;

export function setVars(element, values) {
    for (const [name, value] of Object.entries(values)) element.style.setProperty(`--${name}`, value);
}

export function visuallyHidden(tag, text) {
    const element = document.createElement(tag);
    element.className = 'spoken';
    if (text) element.textContent = text;
    return element;
}

// A label lit in a case's colour carries the case: seen as a frame
// (solid for the dative, dashed for the accusative), heard as its word.
// The word is the text of its own part (caseWords, by label), changed in
// place.
const caseWords = new Map();

export function addCaseWord(element, word) {
    caseWords.set(element, word);
}

export function markCase(element, caseName) {
    const mark = caseName ? caseName.toLowerCase() : undefined;
    if (element.dataset.case !== mark) {
        if (mark) element.dataset.case = mark;
        else delete element.dataset.case;
    }
    const word = caseWords.get(element);
    if (word) language.bind(word, 'text', () => (caseName ? `, ${language.t(caseName)}` : ''));
}
