// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's written standard on the page: Bokmål or Nynorsk (or any
// language with a catalogue). The page carries every catalogue; the program
// gives its words in Bokmål, the sources' own, and each is shown in the
// standard the program chose from what the page asks for: ?lang= in the
// address, then the browser's preferred languages. The choice on the page
// switches at once; the address follows it, so that a link carries it.
// Nothing is stored.

const source = 'nb';
const block = document.getElementById('catalogues');
const catalogues = block ? JSON.parse(block.textContent) : {[source]: {}};
const codes = [source, ...Object.keys(catalogues).filter((code) => code !== source)];
const bound = new Map(); // element: Map of what is shown (text, title, an attribute) to how it is made
let current = source;

export const t = (text) => (catalogues[current] && catalogues[current][text]) || text;
// The standard's language tag, for a voice and a screen reader (nb-NO, nn-NO).
export const tag = () => t('nb-NO');

// A text or attribute already as it is to be is left alone: writing it
// again would make the page lay itself out and paint it again for nothing.
// The text of a text node (a part of an element's text) changes in place.
function apply(element, what, text) {
    if (what === 'text') {
        if (element.textContent !== text) element.textContent = text;
    } else if (what === 'title') {
        if (element.title !== text) element.title = text;
    } else if (element.getAttribute(what) !== text) {
        element.setAttribute(what, text);
    }
}

// Shows on element what make() gives (a Bokmål word given through t()),
// and shows it afresh whenever the standard changes.
export function bind(element, what, make) {
    if (!bound.has(element)) bound.set(element, new Map());
    bound.get(element).set(what, make);
    apply(element, what, make());
}

export function unbind(element, what) {
    if (bound.has(element)) bound.get(element).delete(what);
}

// The page's own words, in the shell: its language, title, description and heading.
function showShell() {
    document.documentElement.lang = tag();
    const caption = document.getElementById('caption');
    if (caption) {
        caption.dataset.source = caption.dataset.source || caption.textContent;
        caption.textContent = t(caption.dataset.source);
        document.title = caption.textContent;
    }
    const description = document.querySelector('meta[name="description"]');
    if (description) {
        description.dataset.source = description.dataset.source || description.content;
        description.content = t(description.dataset.source);
    }
}

// The standard the program chose (its record's standard): shown at once,
// everywhere on the page.
export function set(code) {
    if (!catalogues[code]) code = source;
    if (code === current) return;
    current = code;
    showShell();
    for (const [element, shown] of bound) for (const [what, make] of shown) apply(element, what, make());
}

// The address carries the standard the learner chose, so that a link carries it.
function keepInAddress(code) {
    const address = new URL(location.href);
    address.searchParams.set('lang', code);
    try {
        history.replaceState(history.state, '', address);
    } catch (error) {
        // A page opened from a file, or framed where the address cannot change: the choice still holds.
    }
}

// The tags the page asks for, most wanted first: its address's ?lang=,
// then the learner's language as a learning platform has it (where it
// says "no", Bokmål), then the browser's languages. The rule that picks
// the standard from them is the program's.
export function asked(platform = '') {
    const fromAddress = new URLSearchParams(location.search).get('lang');
    const languages = navigator.languages?.length ? navigator.languages : [navigator.language];
    return [fromAddress, platform.replace(/^no\b/i, 'nb'), ...languages].filter(Boolean);
}

// The visible choice, "Bokmål | Nynorsk": each standard by its own name,
// as a pair of radio buttons (one of two, checked for the one shown),
// which a screen reader tells apart from the window's own buttons.
// choose(code) hands the choice to the program, whose record sets it.
export function makeChoice(choose) {
    const group = document.createElement('div');
    group.id = 'maalform';
    group.setAttribute('role', 'radiogroup');
    bind(group, 'aria-label', () => t('Målform'));
    for (const code of codes) {
        const button = document.createElement('button');
        button.type = 'button';
        button.lang = (catalogues[code]['nb-NO'] || 'nb-NO').split('-')[0];
        button.textContent = (catalogues[code] && catalogues[code]['Bokmål']) || code;
        button.dataset.lang = code;
        button.setAttribute('role', 'radio');
        bind(button, 'aria-checked', () => String(current === code));
        button.addEventListener('click', () => {
            choose(code);
            keepInAddress(code);
        });
        group.appendChild(button);
    }
    return group;
}

showShell();
