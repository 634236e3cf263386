// SPDX-License-Identifier: GPL-3.0-or-later
// The window, built once from what the program sends: its blocks, and in
// them its controls (buttons, labels, the message box, the butterfly).
// Where each stands is the style's business: every control carries its
// place in its block as custom properties, and its block's scale does the rest.
import {addCaseWord, markCase, rgb, setVars, visuallyHidden} from './elements.js';
import * as language from './language.js';
import * as layoutRules from './layout.js';
import * as message from './message.js';
import * as pictures from './pictures.js';
import {words} from './words.js';

export const form = document.getElementById('frmSommerfugl');
const blocks = new Map(); // by name, in the chart's order: each with its element and controls
const columns = []; // the chart's columns, where it is set in two
let chart = null;
const lessonLabels = []; // by the lesson's label number
export const buttons = []; // in tab order
export const keyed = new Map(); // a key pressed alone: the button it presses
let actions = {};
let announcerPlaced = false;

// What each button does and which part takes it in hand, by the action
// the program names for it: {press, adopt}.
export function setActions(given) {
    actions = given;
}

function chartColumn(index) {
    if (!chart) {
        chart = document.createElement('div');
        chart.className = 'chart';
        form.appendChild(chart);
    }
    while (columns.length <= index) {
        const column = document.createElement('div');
        column.className = 'column';
        chart.appendChild(column);
        columns.push(column);
    }
    return columns[index];
}

// A block of the chart (or the room), with its role and its spoken name
// as the program gives them.
export function addBlock({name, column, scene, role, spokenName}) {
    const element = document.createElement('div');
    element.id = `block-${name}`;
    element.className = 'block';
    const block = {name, column, scene: !!scene, element, controls: [], rows: new Map()};
    if (role) element.setAttribute('role', role);
    if (role === 'table') {
        // The columns are named by their genders, the rows by their
        // cases, for a screen reader's table navigation; seen, the
        // colours and the headings below say the same.
        block.header = visuallyHidden('div');
        block.header.setAttribute('role', 'row');
        const corner = document.createElement('div');
        corner.setAttribute('role', 'cell');
        block.header.appendChild(corner);
        element.appendChild(block.header);
    }
    if (spokenName) language.bind(element, 'aria-label', () => language.t(spokenName));
    if (scene) {
        element.dataset.scene = '';
        form.appendChild(element);
    } else {
        chartColumn(column).appendChild(element);
    }
    // The room and the chart's first block (the buttons and the message) stay in view.
    if (scene || ![...blocks.values()].some((other) => !other.scene)) element.dataset.stays = '';
    blocks.set(name, block);
    if (scene) pictures.placeIn(element);
}

// The row of the article table for a case, made when its first article comes.
function articleRow(block, caseWord, genderWord) {
    if (![...block.header.children].some((cell) => cell.dataset.gender === genderWord)) {
        const heading = document.createElement('div');
        heading.setAttribute('role', 'columnheader');
        heading.dataset.gender = genderWord;
        language.bind(heading, 'text', () => language.t(genderWord));
        block.header.appendChild(heading);
    }
    if (!block.rows.has(caseWord)) {
        const row = document.createElement('div');
        row.setAttribute('role', 'row');
        row.className = 'row';
        const heading = visuallyHidden('div');
        language.bind(heading, 'text', () => language.t(caseWord));
        heading.setAttribute('role', 'rowheader');
        row.appendChild(heading);
        block.rows.set(caseWord, row);
        block.element.appendChild(row);
    }
    return block.rows.get(caseWord);
}

function makeButton(control) {
    const element = document.createElement('button');
    element.type = 'button';
    element.dataset.caption = control.caption; // as the program words it, in Bokmål
    language.bind(element, 'text', () => language.t(control.caption));
    language.bind(element, 'title', () => language.t(control.description));
    // A name beyond the caption begins with the caption, so that a spoken command finds it.
    if (control.spokenName) language.bind(element, 'aria-label', () => language.t(control.spokenName));
    if (control.key) {
        element.setAttribute('aria-keyshortcuts', control.key);
        keyed.set(control.key.toUpperCase(), element);
    }
    const action = actions[control.action];
    // A button with no action would do nothing, silently: said where the tests see it.
    if (action) element.addEventListener('click', action.press);
    else console.error(`the page has no action "${control.action}" for ${control.name}`);
    buttons.push(element);
    return element;
}

function makeLabel(control, block) {
    const element = document.createElement('div');
    element.className = 'label';
    // The chart's German stays German; its headings are in the learner's
    // standard, their caption a text of its own beside the case word.
    if (control.german || control.message) {
        element.textContent = control.caption;
    } else {
        const caption = document.createTextNode('');
        language.bind(caption, 'text', () => language.t(control.caption));
        element.appendChild(caption);
    }
    element.style.backgroundColor = rgb(control.fill);
    const lessonLanguage = control.german ? words.lessonLanguage : '';
    let parent = block.element;
    if (control.message) {
        message.makeMessage(element, lessonLanguage);
    } else {
        if (control.role) element.setAttribute('role', control.role);
        if (control.caseWord) {
            parent = articleRow(block, control.caseWord, control.genderWord);
            // What practice names the cell by, when it is a button that answers.
            Object.assign(element.dataset, {caption: control.caption, gender: control.genderWord, row: control.caseWord});
        }
        if (control.lesson !== undefined) {
            const spoken = visuallyHidden('span');
            spoken.classList.add('case');
            language.bind(spoken, 'lang', () => document.documentElement.lang);
            addCaseWord(element, spoken.appendChild(document.createTextNode('')));
            element.appendChild(spoken);
        }
        markCase(element, control.litCase);
        if (lessonLanguage) element.lang = lessonLanguage;
    }
    if (control.boxed) element.classList.add('box');
    if (control.lesson !== undefined) lessonLabels[control.lesson] = element;
    return {element, parent};
}

// One control of the table of controls (or of the page's own), its fields named as there.
export function addControl(control) {
    const block = blocks.get(control.block);
    let element;
    let parent = block.element;
    if (control.element === 'button') {
        element = makeButton(control);
    } else if (control.element === 'picture') {
        element = pictures.makeButterfly(control);
    } else {
        ({element, parent} = makeLabel(control, block));
    }
    if (control.centred) element.classList.add('centre');
    if (control.fontPixels) setVars(element, {font: control.fontPixels});
    element.id = control.name;
    element.classList.add(control.kind);
    block.controls.push({control, element});
    parent.appendChild(element);
    return element;
}

// A button's part is handed it once it stands in its place; what that
// part makes beside it (a description) goes at the window's end.
export function adopt(control, element) {
    const made = actions[control.action]?.adopt?.(element, control);
    if (made) form.appendChild(made);
}

// The page's own buttons come last, after the window's; then what is
// heard when the flight is held or goes on.
export function addPageControl(control) {
    const element = addControl(control);
    if (!announcerPlaced) form.appendChild(message.makeAnnouncer());
    announcerPlaced = true;
    return element;
}

// ---- Each block's inner layout, once the window is whole: a grid
// whose tracks run between its controls' edges, one for the whole
// window and one for the chart apart (where the buttons share a row).

const px = (value) => `calc(${value}px * var(--s))`;
const tracks = (grid) => ({
    columns: grid.columns.map((width) => `minmax(min-content, ${width}fr)`).join(' '),
    rows: grid.rows.map((height) => `minmax(${px(height)}, auto)`).join(' '),
});
const area = (a) => `${a.row} / ${a.column} / ${a.rowEnd} / ${a.columnEnd}`;

function rectsOf(block, apart) {
    return block.controls.map(({control}) => (apart && control.apartWidth !== undefined
        ? {left: control.apartLeft, top: control.apartTop, width: control.apartWidth, height: control.apartHeight}
        : {left: control.left, top: control.top, width: control.width, height: control.height}));
}

function beneath(control, bounds) {
    return control.top >= bounds.bottom;
}

function setBlockGrid(block, bounds, extra) {
    const whole = rectsOf(block, false);
    const apart = rectsOf(block, true);
    const inWhole = block.controls.map(({control}) => !beneath(control, bounds));
    const grids = {
        whole: layoutRules.blockGrid(whole.filter((r, i) => inWhole[i]), bounds),
        apart: layoutRules.blockGrid(apart, {...bounds, bottom: bounds.bottom + extra}),
    };
    for (const mode of ['whole', 'apart']) {
        const t = tracks(grids[mode]);
        setVars(block.element, {[`columns-${mode}`]: t.columns, [`rows-${mode}`]: t.rows});
    }
    let wholeIndex = 0;
    block.controls.forEach(({control, element}, i) => {
        const areas = {apart: grids.apart.areas[i]};
        if (inWhole[i]) {
            areas.whole = grids.whole.areas[wholeIndex++];
        } else {
            // Under the whole window, out of the block's grid.
            element.dataset.beneath = '';
            setVars(element, {x: control.left - bounds.left, y: control.top - bounds.top, w: control.width,
                              h: control.height});
        }
        // A cell of a table row: the row takes the row's place, the cell its column.
        const row = element.parentElement !== block.element ? element.parentElement : null;
        for (const [mode, a] of Object.entries(areas)) {
            if (row) {
                setVars(row, {[`area-${mode}`]: `${a.row} / 1 / ${a.rowEnd} / -1`});
                setVars(element, {[`area-${mode}`]: `auto / ${a.column} / auto / ${a.columnEnd}`});
            } else {
                setVars(element, {[`area-${mode}`]: area(a)});
            }
        }
    });
}

// The geometry that the layout is chosen for, and every block's and
// control's place in it, written once.
export function finish(client) {
    const room = pictures.room();
    const geometry = layoutRules.geometryOf({
        client, room: {width: room.width, height: room.height},
        blocks: [...blocks.values()].map((block) => ({
            name: block.name, column: block.column, scene: block.scene,
            controls: block.controls.map(({control}) => ({
                left: control.left, top: control.top, width: control.width ?? 0, height: control.height ?? 0,
                fontPixels: control.fontPixels, button: control.element === 'button', beneath: !!control.page,
                ...(control.page && control.apartHeight !== undefined
                    ? {apartBottom: control.apartTop + control.apartHeight} : {}),
            })),
        })),
    });
    const one = layoutRules.chartColumns(geometry, 1);
    const two = layoutRules.chartColumns(geometry, 2);
    for (const {name, rect, extra} of geometry.chart) {
        const block = blocks.get(name);
        setVars(block.element, {
            bw: rect.right - rect.left, 'gap-1': one.margins.get(name), 'gap-2': two.margins.get(name),
        });
        setBlockGrid(block, rect, extra);
    }
    setVars(room.parentElement, {bw: room.width, bh: room.height});
    setVars(room, {w: room.width, h: room.height});
    setVars(form, {'window-width': client.width, 'window-height': client.height});
    return geometry;
}

// The program ends: one line is left where the window was.
export function replaceWithLine() {
    const line = document.createElement('p');
    line.id = 'avsluttet';
    line.tabIndex = -1;
    // An alert: a screen reader says it as it appears, where the focus
    // moving to it alone says nothing.
    line.setAttribute('role', 'alert');
    language.bind(line, 'text', () => language.t(words.programEnded));
    form.replaceChildren(form.querySelector('h1'), line);
    form.removeAttribute('style');
    line.focus();
}

export function setColour({lesson, colour, caseName}) {
    const label = lessonLabels[lesson];
    label.style.backgroundColor = rgb(colour);
    markCase(label, caseName);
}
