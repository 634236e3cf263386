// SPDX-License-Identifier: GPL-3.0-or-later
// The message box and the announcer: what is shown of the sentence, and
// what a screen reader hears from the page, each from a live region of its
// own, hidden from sight. The same text again in a region (the sentence on
// show asked for again, practice's question asked again) goes through the
// silence first, so that it is a new text for a screen reader, heard once.
import {markCase, visuallyHidden} from './elements.js';
import * as language from './language.js';
import * as readAloud from './read_aloud.js';
import {words} from './words.js';

// An empty region holds a no-break space, which a screen reader says
// nothing for. It makes every sentence a new text for the region, even the
// first sentence again after Start: Orca drops a text that is inserted
// again just as it was last time.
const silence = '\u00a0';
const againAfter = 200; // milliseconds
const again = new Map(); // region: the timer that gives it its text back

// Puts text into a region to be heard; returns whether it was heard again.
function speak(region, text) {
    clearTimeout(again.get(region));
    if (text === silence || region.textContent !== text) {
        region.textContent = text;
        return false;
    }
    region.textContent = silence;
    again.set(region, setTimeout(() => {
        region.textContent = text;
    }, againAfter));
    return true;
}

let message = null;
let shownMessage = null;
let messageRegion = null;
let announcer = null;

// The message box shows the sentence; a screen reader hears it from its
// region, whose text is the whole announcement as one piece: the sentence
// as it is spoken, then its case. (A part of its own inside the region
// would be heard by itself.) The box itself is a group, named by what it
// is while it is empty.
export function makeMessage(element, lessonLanguage) {
    element.textContent = '';
    element.setAttribute('role', 'group');
    language.bind(element, 'aria-label', () => language.t(words.messageAtRest));
    shownMessage = document.createElement('span');
    shownMessage.lang = lessonLanguage;
    shownMessage.appendChild(document.createTextNode(''));
    shownMessage.setAttribute('aria-hidden', 'true'); // the notation on screen is not the spoken form
    messageRegion = visuallyHidden('div', silence);
    messageRegion.setAttribute('role', 'status');
    messageRegion.setAttribute('aria-atomic', 'true');
    messageRegion.lang = lessonLanguage;
    element.append(shownMessage, messageRegion);
    message = element;
}

// What is heard when the flight is held or goes on, and practice's news.
export function makeAnnouncer() {
    announcer = visuallyHidden('div');
    announcer.id = 'kunngjoring';
    announcer.setAttribute('aria-live', 'polite');
    language.bind(announcer, 'lang', () => language.tag());
    return announcer;
}

// text: the sentence as shown; spoken: as a German speaker says it.
export function setMessage({text, caseName, spoken, farewell}) {
    if (shownMessage.firstChild.data !== text) shownMessage.firstChild.data = text;
    const said = spoken || text;
    const heard = !said ? silence : caseName ? `${said} (${language.t(caseName)})` : said;
    const repeated = speak(messageRegion, heard);
    // Empty, the box is named by what it is; with a sentence, the live region says it all.
    if (text) {
        language.unbind(message, 'aria-label');
        message.removeAttribute('aria-label');
    } else {
        language.bind(message, 'aria-label', () => language.t(words.messageAtRest));
    }
    markCase(message, text ? caseName : '');
    readAloud.sentence(said, repeated);
    if (farewell) document.dispatchEvent(new Event('sommerfugl:farewell'));
}

// The first sentence the box shows would be the first text laid out in
// its font: the font's glyphs and metrics at that size are then looked up
// and kept, on the learner's first press of Neste. Once the page is idle
// after its start, each sentence is laid out once in the box's font, in a
// box of its own at the page's end, unseen and unheard (hidden, out of
// the accessibility tree, and contained, so that nothing else is laid out
// again), and removed at once; nothing is painted. texts: the sentences as shown.
export function rehearse(texts) {
    const copy = document.createElement('div');
    copy.setAttribute('aria-hidden', 'true');
    copy.lang = shownMessage.lang;
    copy.style.cssText = `position:absolute;left:0;top:0;width:${message.offsetWidth}px;height:1px;`
        + `visibility:hidden;contain:strict;font:${getComputedStyle(message).font}`;
    copy.textContent = texts.join('\n');
    document.body.appendChild(copy);
    copy.getBoundingClientRect();
    copy.remove();
}

// News, in the learner's standard.
export function announce(text) {
    speak(announcer, text);
}
