// SPDX-License-Identifier: GPL-3.0-or-later
// The page, put together: the program made by its factory and handed the
// page's bridge (what the program calls: the window's parts and pictures at
// start-up, then one record of what each event changed), what the buttons
// and keys do, and the start-up. Its parts, each a module of its own: the
// program once made (program.js), the learner's standard (language.js), the
// program's words (words.js), reading aloud (read_aloud.js), the choice of
// layout (layout.js), the window (window.js) with its message and announcer
// (message.js), its pictures (pictures.js) and what they share in making
// their elements (elements.js), their arrangement on the screen
// (arrangement.js), the flight's clock (clock.js), going from sentence to
// sentence (sentences.js), practice (practice.js) and the report to a
// learning platform (scorm.js).
import createProgram from 'sommerfugl-program';
import * as arrangement from './arrangement.js';
import * as clock from './clock.js';
import * as language from './language.js';
import * as message from './message.js';
import * as pictures from './pictures.js';
import * as practice from './practice.js';
import {connect, program} from './program.js';
import * as readAloud from './read_aloud.js';
import {fromPlatform} from './scorm.js';
import * as sentences from './sentences.js';
import * as parts from './window.js';
import {setWords, words} from './words.js';

let client = {width: 0, height: 0}; // the window's size in its own pixels, as the program gives it
let pauseButton = null;
let pauseCaption = '';
let held = false; // by the learner's Pause, as the last record said
let ended = false;
let ready = false; // the window laid out and shown: from then on, the ticks run
let due = -1; // the next tick's deadline, as the last record said

function start() {
    readAloud.cancel(); // the sentence being read belongs to the flight that Start ends
    if (ended) return;
    program._sommerfugl_start(performance.now());
    document.dispatchEvent(new Event('sommerfugl:start'));
}

function slutt() {
    if (!ended) program._sommerfugl_slutt();
}

// Pause holds the flight where it is; Fortsett lets it go on with what was
// left of the tick's period. Heard when it changed.
function togglePause() {
    if (ended) return;
    const was = held;
    if (held) program._sommerfugl_resume(performance.now());
    else program._sommerfugl_pause(performance.now());
    if (held !== was) message.announce(language.t(held ? words.paused : words.resumed));
}

function adoptPause(element) {
    pauseButton = element;
    pauseCaption = element.dataset.caption;
}

// What each button does, by the action its row in the program's tables
// names (the window's Start and Slutt, and presentation/page_controls.h),
// and the part that takes the button in hand. An action named there and
// missing here is an error on the page's console.
parts.setActions({
    start: {press: start},
    end: {press: slutt},
    pause: {press: togglePause, adopt: adoptPause},
    readAloud: {press: readAloud.toggled, adopt: readAloud.setUp},
    previous: {press: sentences.previous},
    next: {press: sentences.next},
    sentences: {press: sentences.toggleList, adopt: sentences.adoptListToggle},
    practice: {press: practice.toggled, adopt: practice.adopt},
});

// The page's one key handler. A key works wherever the focus is on the
// page, but never in a field that takes text, and only pressed alone:
// with a modifier, Shift too, it is the browser's or the reader's. A
// button's key (from the program's tables; practice's answers only while
// they are on the page) presses it; the keys that go from sentence to
// sentence go there.
function onKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey || event.repeat || event.defaultPrevented)
        return;
    const target = event.target;
    if (target instanceof Element && target.closest('input, textarea, select, [contenteditable]:not([contenteditable="false"])'))
        return;
    const button = parts.keyed.get(event.key.toUpperCase());
    const act = button?.isConnected ? () => button.click() : sentences.keyAction(event.key, target);
    if (!act) return;
    event.preventDefault();
    act();
}

// The program ends: the timer stops for good and the window closes; where
// the browser keeps it open, one line is left in its place.
function end() {
    ended = true;
    clock.stop();
    arrangement.stop();
    document.removeEventListener('keydown', onKey);
    sentences.stop();
    readAloud.stop();
    document.dispatchEvent(new Event('sommerfugl:end'));
    window.close();
    parts.replaceWithLine();
}

// Hands the program text through its buffer: the bytes' length, or -1
// where the buffer does not take so many.
function hand(text) {
    const bytes = new TextEncoder().encode(text);
    const at = program._sommerfugl_text_buffer(bytes.length);
    if (!at) return -1;
    program.HEAPU8.set(bytes, at); // the memory as it is after the call, which may have grown it
    return bytes.length;
}

// Hands the program language tags, most wanted first (as many as its
// buffer takes); its record says the standard it chose.
function askForStandard(tags) {
    for (let count = tags.length, length = -1; length < 0; count--) {
        length = hand(tags.slice(0, count).join(','));
        if (length >= 0) program._sommerfugl_languages(performance.now(), length);
    }
}

// A learner come back to a session left in a learning platform: the
// program takes back the round it kept, at the sentence left; whether it
// could, the report hears.
function comeBack({sentence, round}) {
    const length = hand(round);
    const restored = length >= 0 && program._sommerfugl_restore(performance.now(), sentence, length) === 1;
    document.dispatchEvent(new CustomEvent('sommerfugl:resumed', {detail: restored}));
}

// ---- The start-up, in short tasks so that the page answers while it
// starts on a slow machine: the pictures are drawn a step at a time, each
// in a task of its own, then the window is built a few controls at a
// time, then laid out for the screen and started. The window is busy
// until then.

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

async function load() {
    const form = parts.form;
    for (let step = 0, more = true; more; step++) {
        await nextTask();
        more = program._sommerfugl_draw(step);
    }
    // The window is built a few controls at a time and laid out when it
    // is whole; until then, its controls stand unplaced and are not shown,
    // and not styled or laid out either (left out of the page's rendering),
    // so that no frame in between styles and lays out a window half built
    // and not yet placed for the screen.
    form.style.display = 'none';
    for (let step = 0, more = true; more; step++) {
        await nextTask();
        more = program._sommerfugl_build(step);
    }
    // The program's first record, the standard and the round come back,
    // and the window placed, each in a task of its own: what each runs
    // for the first time is compiled in it.
    await nextTask();
    program._sommerfugl_load(performance.now());
    await nextTask();
    askForStandard(language.asked(fromPlatform?.language));
    if (fromPlatform?.resume) comeBack(fromPlatform.resume);
    // The choice of standard follows the window, after its buttons in the tab order.
    // Outside the window, in a landmark of its own; fixed, it adds nothing to the page's length.
    const choice = document.createElement('nav');
    choice.append(language.makeChoice((code) => askForStandard([code])));
    form.after(choice);
    await nextTask();
    const geometry = parts.finish(client);
    await nextTask();
    document.addEventListener('keydown', onKey);
    arrangement.start(geometry);
    // The whole window styled, then laid out, each in a task of its own,
    // still unseen (wholly transparent: unlike visibility, which each
    // control inherits, showing it then restyles nothing but the window);
    // then shown.
    await nextTask();
    form.style.opacity = '0';
    form.style.display = '';
    getComputedStyle(form).display;
    await nextTask();
    void form.offsetWidth;
    await nextTask();
    if (ended) return;
    form.style.opacity = '';
    parts.buttons[0].focus();
    // The first tick stays due a period after the window was built.
    ready = true;
    clock.arm(due);
    form.removeAttribute('aria-busy');
    sentences.start();
    document.dispatchEvent(new Event('sommerfugl:ready'));
    whenIdle(rehearse);
}

// Once the page has started, what only going to a sentence runs is made
// ready while the page has nothing to do, in a task of its own between two
// ticks: the program's replay of the flight (see its sommerfugl_rehearse),
// the sentences laid out in the message box's font, and the line of where
// the learner is in its own, so that the learner's first press of Neste is
// as quick as the next ones. Nothing on the page changes.
function whenIdle(task) {
    if (window.requestIdleCallback) requestIdleCallback(task, {timeout: 1000});
    else setTimeout(task, 0);
}

// Each part in an idle moment of its own, so that none keeps the page long.
function rehearse() {
    if (ended) return;
    program._sommerfugl_rehearse();
    whenIdle(() => {
        if (ended) return;
        message.rehearse(sentences.shownTexts());
        whenIdle(() => {
            if (!ended) sentences.rehearsePlace();
        });
    });
}

// The program's one record of what an event changed (see the program's
// browser_surface.h), applied here and nowhere else; nothing in it calls
// back into the program.
function news(record) {
    if (record.standard) language.set(record.standard);
    if (record.butterfly) pictures.moveButterfly(record.butterfly.left, record.butterfly.top);
    if (record.frame) pictures.showFrame(record.frame);
    for (const colour of record.colours ?? []) parts.setColour(colour);
    if (record.message) message.setMessage(record.message);
    if (record.message?.text === '') practice.unlight(); // the sentence gone, its article's cell goes out
    const newly = sentences.mark(record.place);
    if (newly || record.kept)
        document.dispatchEvent(new CustomEvent('sommerfugl:progress', {detail: {place: newly, kept: record.kept}}));
    if (record.resumed) practice.resumed(record.resumed);
    if (record.reached !== undefined) sentences.showPlace(record.reached);
    if (record.practice) practice.news(record.practice);
    if (record.held !== held) {
        held = record.held;
        language.bind(pauseButton, 'text', () => language.t(held ? words.resumeCaption : pauseCaption));
    }
    if (record.scrollToTop) window.scrollTo(0, 0); // the window went to the screen's top edge
    due = record.due;
    if (ready) clock.arm(due);
    if (record.ended) end();
}

// What the program calls, as Module['page'].
const bridge = {
    setWords,
    addSentence: sentences.addSentence,
    setClientSize: (width, height) => {
        client = {width, height};
    },
    addBlock: parts.addBlock,
    addControl: (control) => {
        if (control.element === 'practice') return practice.setUp(control);
        const element = control.page ? parts.addPageControl(control) : parts.addControl(control);
        if (control.page) sentences.placeInRow(control, element);
        if (control.action) parts.adopt(control, element);
        return element;
    },
    putRows: pictures.putRows,
    news,
};

const made = {page: bridge, onRuntimeInitialized: load};
connect(made);
// For the page's tests and benchmarks only, the one name the page gives
// its global object: the program (its exports sommerfugl_due,
// sommerfugl_ticks... read what the page cannot show) and the layout chosen.
Object.defineProperty(window, 'sommerfugl', {value: Object.freeze({program: made, layout: arrangement.layout})});
// The program is made in a task of its own, after this script's: the
// browser compiles its factory when it runs, and the two together made one
// long task of the start on a slow machine.
setTimeout(() => createProgram(made), 0);
