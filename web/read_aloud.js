// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud, for every learner who asks for it: while the toggle is on,
// each new sentence is said once in German by the browser's own speech
// synthesis, in the form a German speaker says it. Off when the page opens;
// nothing is remembered. Where the browser cannot speak, the toggle says so
// and does nothing else.
import * as language from './language.js';
import {words} from './words.js';

const synthesis = typeof speechSynthesis === 'object' && typeof SpeechSynthesisUtterance === 'function' ?
    speechSynthesis : null;
let on = false;
let current = ''; // the sentence on show, as it is said
let toggle = null;

// A voice for the lesson's language (its region too, where the browser
// lists one); otherwise the browser's own choice for the language.
function lessonVoice() {
    const tag = words.lessonLanguage.toLowerCase();
    const primary = tag.split('-')[0];
    const normal = (lang) => lang.toLowerCase().replace('_', '-');
    const voices = synthesis.getVoices();
    return voices.find((voice) => normal(voice.lang) === tag) ||
        voices.find((voice) => normal(voice.lang).split('-')[0] === primary) || null;
}

function say(text) {
    if (!text) return;
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = words.lessonLanguage;
    const voice = lessonVoice();
    if (voice) utterance.voice = voice;
    synthesis.speak(utterance);
}

export function cancel() {
    if (synthesis) synthesis.cancel();
}

function setOn(value) {
    on = value;
    toggle.setAttribute('aria-pressed', String(on));
    language.bind(toggle, 'title', () => language.t(on ? words.readAloudOn : words.readAloudOff));
    cancel();
    if (on) say(current); // the sentence on show is heard at once, not only the next
}

// The toggle, a button the page has made, in the program's words (as
// the page has them from the program); returns the element that
// describes it, for the page to put in place.
export function setUp(button, {description}) {
    toggle = button;
    const about = document.createElement('span');
    about.id = `${toggle.id}Om`;
    about.hidden = true;
    language.bind(about, 'text', () => language.t(synthesis ? description : words.readAloudUnavailable));
    toggle.setAttribute('aria-describedby', about.id);
    if (synthesis) {
        setOn(false);
    } else {
        // Still found and focused, so that it can say why it does nothing.
        toggle.setAttribute('aria-disabled', 'true');
        language.bind(toggle, 'title', () => language.t(words.readAloudUnavailable));
    }
    return about;
}

// Pressed: on or off, where the browser can speak.
export function toggled() {
    if (synthesis) setOn(!on);
}

// A new sentence (empty: the message box emptied), or the one on show
// asked for again.
export function sentence(text, again = false) {
    if (text === current && !again) return; // only its case changed
    current = text;
    if (on && text) {
        cancel(); // a sentence still being said gives way to the one now shown
        say(text);
    }
}

// Slutt: silence, for good.
export function stop() {
    on = false;
    current = '';
    cancel();
}
