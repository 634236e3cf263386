// SPDX-License-Identifier: GPL-3.0-or-later
// Practice, the toggle Øv: while it is on, each sentence that comes, or that
// the learner goes to, asks for its case before the chart shows it. The
// program keeps the rules (presentation/): it holds the flight and keeps the
// chart plain until the answer, and tells the page, in its record of each
// event, what is asked, what the answer was worth and, at the farewell, the
// score, each in the learner's standard. Here, the panel that shows them,
// and what a screen reader hears of them: each once. Off when the page
// opens; nothing is remembered but what a learning platform keeps.
import * as language from './language.js';
import * as message from './message.js';
import {program} from './program.js';
import * as sentences from './sentences.js';
import {keyed} from './window.js';
import {words} from './words.js';

let toggle = null;
let panel = null; // on the page while practice is on
let line = null; // the question, or the answer's feedback
let answers = null; // on the page while a question is on show
let result = null; // the score and the sentences missed, from the farewell to Start
let back = null; // the line of a learner come back to a session left, until Start or off
let on = false;
let article = false; // what is asked: the case, or the article on the chart's cells; kept while the page is open
let kinds = null; // the choice between them
let cells = []; // the chart's twelve articles: while one is asked, each holds a button
let at = 0; // the cell the arrow keys have come to, the grid's one stop for Tab
const lit = [];

const add = (parent, tag, className) => {
    const element = parent.appendChild(document.createElement(tag));
    if (className) element.className = className;
    return element;
};
// Words as the program gives them (in Bokmål), shown in the learner's standard.
const show = (element, text) => language.bind(element, 'text', () => language.t(text));
// Heard from the page's announcer: the question and the score a moment
// after the sentence that comes with them, which the message's own live
// region says, so that a screen reader says the sentence first; what is
// still to be said gives way to what comes after it.
let pending = 0;
const say = (text, delay = 0) => {
    clearTimeout(pending);
    if (delay) pending = setTimeout(() => message.announce(text), delay);
    else message.announce(text);
};
const afterSentence = 200; // milliseconds

// A part of the panel leaves the page; a focus in it goes back to the
// toggle, from where Tab reaches the answers again at the next question.
function drop(element) {
    if (element.contains(document.activeElement)) toggle.focus();
    element.remove();
    if (element === panel) delete document.documentElement.dataset.practicePanel;
}

function clear() {
    clearTimeout(pending);
    drop(answers);
    arm(false);
    unlight();
    drop(result);
    back?.remove();
    line.textContent = '';
    if (!on) drop(panel);
}

// Under the panel of buttons; while an article is asked, just above the
// chart's articles, so that the question, the choice and the cells that
// answer it can be in view together under the room and the panel.
function showPanel(onChart = false) {
    // Marked on the root, for the choice of standard to make way (a rule
    // with :has() would be matched afresh at every change in the page).
    document.documentElement.dataset.practicePanel = '';
    const block = onChart ? cells[0].closest('.block') : toggle.closest('.block');
    if ((onChart ? panel.nextElementSibling : panel.previousElementSibling) === block) return;
    const focused = panel.contains(document.activeElement) && document.activeElement;
    panel.style.setProperty('--bw', block.style.getPropertyValue('--bw')); // as wide as its neighbour
    if (onChart) block.before(panel);
    else block.after(panel);
    if (focused) focused.focus(); // a move loses it
}

// The article asked for is answered on the chart: each cell a button named
// by its article, gender and case ("dem, maskulin, Dativ"), as dem and die
// stand in several. The arrow keys move through the grid, Tab leaves it.
function arm(asking) {
    if (!asking && cells.some((cell) => cell.contains(document.activeElement))) toggle.focus();
    // A grid while it answers: a screen reader may then leave the arrow keys to it (Orca in Firefox does).
    cells[0]?.closest('.block').setAttribute('role', asking ? 'grid' : 'table');
    cells.forEach((cell, i) => {
        const caption = cell.dataset.caption;
        if (!asking) {
            if (cell.firstChild?.tagName === 'BUTTON') cell.firstChild.replaceWith(caption);
            return;
        }
        let button = cell.firstChild;
        if (button?.tagName !== 'BUTTON') {
            button = document.createElement('button');
            button.type = 'button';
            button.textContent = caption;
            language.bind(button, 'aria-label',
                          () => `${caption}, ${language.t(cell.dataset.gender)}, ${language.t(cell.dataset.row)}`);
            button.addEventListener('click', () => program._sommerfugl_answer_article(performance.now(), i));
            cell.firstChild.replaceWith(button);
        }
        button.tabIndex = i === at ? 0 : -1;
    });
}

function moveInGrid(event) {
    const step = {ArrowLeft: -1, ArrowRight: 1, ArrowUp: -4, ArrowDown: 4}[event.key];
    const from = cells.findIndex((cell) => cell.contains(event.target));
    if (!step || from < 0 || event.target.tagName !== 'BUTTON') return;
    event.preventDefault();
    const to = from + step;
    if (to < 0 || to >= cells.length || (Math.abs(step) === 1 && Math.floor(to / 4) !== Math.floor(from / 4))) return;
    at = to;
    arm(true);
    cells[to].firstChild.focus();
}

// The right article's cell lights, with its case's heading and its gender's.
export function unlight() {
    for (const element of lit.splice(0)) delete element.dataset.lit;
}
function light(name) {
    const [, gender, row] = name.match(/^lbl(.)(.)$/);
    for (const id of [name, row === 'D' ? 'lblDativ' : 'lblAkkusativ', gender === 'P' ? 'lblPl' : `lbl${gender}`]) {
        const element = document.getElementById(id);
        element.dataset.lit = '';
        lit.push(element);
    }
}

function showKind(kind) {
    article = kind;
    for (const button of kinds.children) button.setAttribute('aria-checked', String(button.value === String(article)));
}
function choose(kind) {
    showKind(kind);
    program._sommerfugl_kind(performance.now(), article ? 1 : 0);
}

export function adopt(element) {
    toggle = element;
    toggle.setAttribute('aria-pressed', 'false');
}

// The panel, with the program's place for it under the whole window, in
// the window's pixels; where the chart stands apart, it follows the
// panel of buttons and the message, and scrolls with the chart.
export function setUp(control) {
    panel = document.createElement('div');
    panel.id = 'ovelse';
    for (const [name, value] of [['x', control.left], ['y', control.top], ['w', control.width], ['h', control.height],
                                 ['font', control.fontPixels]])
        panel.style.setProperty(`--${name}`, value);
    line = add(panel, 'p', 'label');
    // After the line, so that a question's answers come between them, first from Øv.
    kinds = add(panel, 'div', 'kinds');
    kinds.setAttribute('role', 'radiogroup');
    language.bind(kinds, 'aria-label', () => language.t(words.kindChoice));
    for (const [caption, value] of [[words.kasus, false], [words.artikkel, true]]) {
        const button = add(kinds, 'button');
        button.type = 'button';
        button.value = value;
        button.setAttribute('role', 'radio');
        button.setAttribute('aria-checked', String(!value));
        show(button, caption);
        button.addEventListener('click', () => choose(value));
    }
    cells = [...document.querySelectorAll('.label.article')];
    cells[0]?.closest('.block').addEventListener('keydown', moveInGrid);
    answers = document.createElement('div');
    answers.className = 'answers';
    for (const [caption, key, dative] of [[words.dative, words.dativeKey, 1], [words.accusative, words.accusativeKey, 0]]) {
        const button = add(answers, 'button');
        button.type = 'button';
        button.id = `cmd${caption}`;
        show(button, caption);
        button.setAttribute('aria-keyshortcuts', key);
        keyed.set(key, button);
        button.addEventListener('click', () => program._sommerfugl_answer(performance.now(), dative));
    }
    result = document.createElement('div');
    result.className = 'result';
    return panel;
}

export function toggled() {
    on = !on;
    toggle.setAttribute('aria-pressed', String(on));
    if (on) showPanel();
    else drop(panel);
    program._sommerfugl_practice(performance.now(), on ? 1 : 0);
}

// Come back to a session left in a learning platform: practice as the
// round had it, and a line that says where the lesson holds, heard first.
export function resumed({sentence, practice, article: kind = false}) {
    on = practice;
    showKind(kind);
    toggle.setAttribute('aria-pressed', String(on));
    showPanel();
    back = document.createElement('p');
    back.className = 'label';
    language.bind(back, 'text', () => language.t(words.resumedPattern).replace('{sentence}', sentence));
    panel.prepend(back);
    say(back.textContent);
}

// At the farewell: the score, then each sentence missed, a link to it.
function finished({right, total, missed, text, missedHeading}) {
    result.replaceChildren();
    add(result, 'p', 'label').textContent = text;
    if (missed.length) {
        const heading = add(result, 'p', 'label');
        heading.id = 'bom';
        heading.textContent = missedHeading;
        const list = add(result, 'ol');
        list.setAttribute('aria-labelledby', heading.id);
        for (const number of missed) add(list, 'li').appendChild(sentences.link(number));
    }
    panel.appendChild(result);
    say(text, afterSentence);
    document.dispatchEvent(new CustomEvent('sommerfugl:round-finished', {detail: {right, total}}));
}

// Where the page scrolls, the question and its answers come into view with
// the sentence above them: the page goes to its top, then down as far as
// the answers need, but never past the top of the panel with the sentence.
// An article's question stays clear of the room and the panel where those
// stay in view; elsewhere, where the sentence cannot show with the cells,
// the question and the cells at least.
function bringIntoView(onChart) {
    window.scrollTo(0, 0);
    const stays = toggle.closest('.block').getBoundingClientRect();
    const below = (onChart ? cells.at(-1) : answers).getBoundingClientRect().bottom - window.innerHeight;
    const pinned = document.documentElement.hasAttribute('data-pinned');
    const question = line.getBoundingClientRect().top - (pinned ? stays.bottom : 0);
    if (below > 0) window.scrollTo(0, Math.min(below, onChart && (pinned || below > stays.top) ? question : stays.top));
}

// What the program's record tells of practice, its texts in the learner's
// standard: a question asked, an answer's feedback, the score, or the
// round gone (practice off, or Start).
export function news(told) {
    if (told.answered) document.dispatchEvent(new CustomEvent('sommerfugl:answered', {detail: told.answered}));
    if (told.off || told.reset) clear();
    if (told.cell) light(told.cell);
    if (told.question) {
        if (!told.feedback) unlight();
        if (told.article) drop(answers);
        else line.after(answers);
        showPanel(told.article);
        arm(told.article);
        // A second article of the sentence follows the first one's feedback.
        const text = told.feedback ? `${told.feedback} ${told.questionText}` : told.questionText;
        line.textContent = text;
        bringIntoView(told.article);
        say(text, afterSentence);
    } else if (!told.off && !told.reset) {
        drop(answers);
        arm(false);
        line.textContent = told.feedback ?? '';
        if (told.feedback) say(told.feedback);
        if (told.score) finished(told.score);
    }
}
