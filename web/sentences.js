// SPDX-License-Identifier: GPL-3.0-or-later
// Going from sentence to sentence: Forrige and Neste, the keys Left and
// Right (and Page Up and Page Down where the page does not scroll, as a
// presenter's remote sends them), the list of the sentences, each a link
// to its address (#setning-8), and that address opening the page there.
// The flight itself decides where each goes and what is then on show.
import * as arrangement from './arrangement.js';
import * as language from './language.js';
import {program} from './program.js';
import {words} from './words.js';

const texts = []; // the sentences as shown, by number, from 1
const links = []; // the list's, by number
let toggle = null;
let list = null;
let ready = false;

// Each goes to its sentence; the program's record of the jump says what
// is then on show and when the next tick is due. (Each one function, not
// a call through others: the browser compiles each on its first press.)
const previous = () => {
    if (ready) program._sommerfugl_previous(performance.now());
};
const next = () => {
    if (ready) program._sommerfugl_next(performance.now());
};
const goTo = (number) => {
    if (ready) program._sommerfugl_go_to(performance.now(), number);
};

function numberIn(hash) {
    const prefix = `#${words.sentenceAddress}`;
    if (!hash.startsWith(prefix)) return 0;
    const number = Number(hash.slice(prefix.length));
    return Number.isInteger(number) && number >= 1 && number < texts.length ? number : 0;
}

// Open, the list reaches no further than the screen's lower edge, where
// it may stand pinned, nor over the button that closes it (under the
// whole window), and scrolls within itself.
const listMargin = 8;
const leastListHeight = 120;
function showList(open) {
    toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
    list.hidden = !open;
    // Open, its block lies over the blocks below it, and over the room.
    toggle.closest('.block')?.toggleAttribute('data-list-open', open);
    if (open) {
        list.style.maxHeight = '';
        const top = list.getBoundingClientRect().top;
        const toggleTop = toggle.getBoundingClientRect().top;
        const room = (toggleTop > top ? toggleTop : window.innerHeight) - top - listMargin;
        list.style.maxHeight = `${Math.max(leastListHeight, room)}px`;
    }
}

// Forrige, Neste, Setninger and Øv share a row of their own where the
// chart stands apart, which wraps where a reader's spacing makes them
// wider than the row, and leaves the row of Start and Slutt as it is.
let row = null;
export function placeInRow(control, element) {
    if (!control.line) return;
    if (!row) {
        row = document.createElement('div');
        row.className = 'page-row';
        element.before(row);
    }
    row.appendChild(element);
}

// The list hangs from the button that opens it, over what lies below.
export function adoptListToggle(element) {
    toggle = element;
    list = document.createElement('ol');
    list.id = 'setningsliste';
    list.className = 'sentence-list';
    language.bind(list, 'aria-label', () => language.t(words.sentencesCaption));
    // Its caption a text of its own, so that where the learner is can stand beside it.
    language.unbind(toggle, 'text');
    const caption = document.createTextNode('');
    toggle.replaceChildren(caption);
    language.bind(caption, 'text', () => language.t(words.sentencesCaption));
    toggle.setAttribute('aria-controls', list.id);
    for (let number = 1; number < texts.length; number++) {
        const item = document.createElement('li');
        item.appendChild(links[number] = link(number));
        list.appendChild(item);
    }
    showList(false);
    toggle.after(list);
}

export function addSentence({number, text}) {
    texts[number] = text;
}

// The sentences as shown, from the first.
export const shownTexts = () => texts.slice(1);

// A link to a sentence's address, as the list has it and practice's
// sentences missed. The address stays the link's, to be copied; going
// there needs no change of address, so the same link works twice.
export function link(number) {
    const a = document.createElement('a');
    a.href = `#${words.sentenceAddress}${number}`;
    a.lang = words.lessonLanguage;
    a.textContent = texts[number];
    a.addEventListener('click', (event) => {
        event.preventDefault();
        try {
            history.replaceState(null, '', a.href);
        } catch {
            // a page in a frame of another origin may not change its address: it goes there all the same
        }
        goTo(number);
    });
    return a;
}

// The sentence on show carries the mark; between two sentences, and at
// the farewell, none does. place: the sentence on show, as the program's
// record gives it. Only the link that loses it and the one that gains it
// change. Returns the sentence that gained it, 0 where none did.
let marked = 0;
export function mark(place) {
    const number = links[place] ? place : 0;
    if (number === marked) return 0;
    links[marked]?.removeAttribute('aria-current');
    links[number]?.setAttribute('aria-current', 'true');
    return (marked = number);
}

// Where the learner is, on the button that opens the list, under its
// caption: "Setning 8 av 15", from the sentence the lesson has reached
// (between two, the one just gone); nothing before the first and at the
// farewell. Shown and not said: no live region, and hidden from the
// button's name, which stays its caption, so that a screen reader is not
// told it again with each sentence it already hears. Its text changes in
// place, in a text of its own.
let placed = -1;
let placeLine = null;
let placeText = null;
const placeWords = (number) => language.t(words.sentencePlacePattern)
    .replace('{number}', String(number)).replace('{total}', String(texts.length - 1));
export function showPlace(reached) {
    const number = reached >= 1 && reached < texts.length ? reached : 0;
    if (!toggle || number === placed) return;
    placed = number;
    if (!placeLine) {
        placeLine = document.createElement('span');
        placeLine.className = 'place';
        placeLine.setAttribute('aria-hidden', 'true');
        placeText = placeLine.appendChild(document.createTextNode(''));
    }
    if (!number) {
        language.unbind(placeText, 'text');
        placeLine.remove();
        return;
    }
    language.bind(placeText, 'text', () => placeWords(number));
    if (!placeLine.isConnected) toggle.appendChild(placeLine);
}

// The line of where the learner is has a font of its own (smaller, and
// not bold): the first text laid out in it has the browser look that font
// up at its size, which waits on the browser's own process, on the
// learner's first press of Neste. Once the page is idle after its start, a
// line of it is laid out once, unseen and unheard, in a box of its own at
// the page's end with the button's font, and removed at once (as the
// message's sentences are, in message.js).
export function rehearsePlace() {
    if (!toggle) return;
    const copy = document.createElement('div');
    copy.setAttribute('aria-hidden', 'true');
    copy.style.cssText = `position:absolute;left:0;top:0;width:${toggle.offsetWidth}px;height:1px;`
        + `visibility:hidden;contain:strict;font:${getComputedStyle(toggle).font}`;
    const line = copy.appendChild(document.createElement('span'));
    line.className = 'place';
    line.textContent = placeWords(texts.length - 1);
    document.body.appendChild(copy);
    copy.getBoundingClientRect();
    copy.remove();
}

// Left and Right go to the sentence before and the next one; Page Up and
// Page Down too, but only where the page does not scroll, so that
// elsewhere they still scroll it to the chart. Returns what the key does
// here, or null.
const goingKeys = {ArrowLeft: previous, PageUp: previous, ArrowRight: next, PageDown: next};
export function keyAction(key, target) {
    if (!ready || !goingKeys[key]) return null;
    const paging = key === 'PageUp' || key === 'PageDown';
    if (paging && (arrangement.layout()?.scroll || (target instanceof Element && target.closest('.sentence-list'))))
        return null;
    return goingKeys[key];
}

const onHash = () => {
    const number = numberIn(location.hash);
    if (number) goTo(number);
};

// Once the flight runs: to the sentence the address names, if it names one.
export function start() {
    ready = true;
    window.addEventListener('hashchange', onHash);
    onHash();
}

export function stop() {
    ready = false;
    window.removeEventListener('hashchange', onHash);
}

export {next, previous};
export const toggleList = () => showList(list.hidden);
