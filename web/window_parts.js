// SPDX-License-Identifier: GPL-3.0-or-later
// The window's parts: blocks, controls and pictures, each built once.
// Where each stands is the style's business: every control carries its
// place in its block as custom properties, and its block's scale does the rest.
'use strict';

const windowParts = (() => {
    const form = document.getElementById('frmSommerfugl');
    let words = {};
    const blocks = new Map(); // by name, in the chart's order: each with its element and controls
    const columns = []; // the chart's columns, where it is set in two
    let chart = null;
    const pictures = []; // 0: the room; 1 to 4: the butterfly's frames (never shown themselves)
    const lessonLabels = []; // by the lesson's label number
    const buttons = []; // in tab order
    const keyed = new Map(); // a key pressed alone: the button it presses
    let butterfly = null; // one picture; a new frame is drawn into it
    let message = null;
    let shownMessage = null;
    let messageRegion = null;
    let announcer = null;
    let actions = {};

    const rgb = (colour) => `rgb(${colour & 255},${(colour >> 8) & 255},${(colour >> 16) & 255})`;
    const setVars = (element, values) => {
        for (const [name, value] of Object.entries(values)) element.style.setProperty(`--${name}`, value);
    };

    function setWords(given) {
        words = given;
    }

    function visuallyHidden(tag, text) {
        const element = document.createElement(tag);
        element.className = 'spoken';
        if (text) element.textContent = text;
        return element;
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
    function addBlock({name, column, scene, role, spokenName}) {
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
        showPictures();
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

    // A label lit in a case's colour carries the case: seen as a frame
    // (solid for the dative, dashed for the accusative), heard as its word.
    // The word is the text of its own part (caseWords, by label), changed in
    // place.
    const caseWords = new Map();
    function markCase(element, caseName) {
        const mark = caseName ? caseName.toLowerCase() : undefined;
        if (element.dataset.case !== mark) {
            if (mark) element.dataset.case = mark;
            else delete element.dataset.case;
        }
        const word = caseWords.get(element);
        if (word) language.bind(word, 'text', () => (caseName ? `, ${language.t(caseName)}` : ''));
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
        const act = actions[control.action];
        if (act) element.addEventListener('click', act);
        buttons.push(element);
        return element;
    }

    // The message box shows the sentence; a screen reader hears it from a
    // live region of its own, hidden from sight, whose text is the whole
    // announcement as one piece: the sentence as it is spoken, then its case.
    // (A part of its own inside the region would be heard by itself.)
    // An empty region holds a no-break space, which a screen reader says
    // nothing for. It makes every sentence a new text for the region, even the
    // first sentence again after Start: Orca drops a text that is inserted
    // again just as it was last time.
    const silence = '\u00a0';

    // The box itself is a group, named by what it is while it is empty.
    function makeMessage(element, lessonLanguage) {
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
            makeMessage(element, lessonLanguage);
        } else {
            if (control.role) element.setAttribute('role', control.role);
            if (control.caseWord) parent = articleRow(block, control.caseWord, control.genderWord);
            if (control.lesson !== undefined) {
                const spoken = visuallyHidden('span');
                spoken.classList.add('case');
                language.bind(spoken, 'lang', () => document.documentElement.lang);
                caseWords.set(element, spoken.appendChild(document.createTextNode('')));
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
    function addControl(control) {
        const block = blocks.get(control.block);
        let element;
        let parent = block.element;
        if (control.element === 'button') {
            element = makeButton(control);
        } else if (control.element === 'picture') {
            // No picture until the first tick.
            element = document.createElement('canvas');
            element.width = 0;
            element.height = 0;
            element.setAttribute('role', 'img');
            language.bind(element, 'aria-label', () => language.t(words.butterfly));
            element.hidden = true;
            butterfly = element;
            setVars(element, {left: control.left, top: control.top});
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

    // The page's own buttons come last, after the window's; then what is
    // heard when the flight is held or goes on.
    function addPageControl(control) {
        const element = addControl(control);
        if (control.action === 'readAloud') form.appendChild(readAloud.setUp(element, control.description, words));
        if (!announcer) {
            announcer = visuallyHidden('div');
            announcer.id = 'kunngjoring';
            announcer.setAttribute('aria-live', 'polite');
            language.bind(announcer, 'lang', () => language.tag());
            form.appendChild(announcer);
        }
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
    function finish(client) {
        const room = pictures[0];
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

    // ---- Pictures.

    // A picture drawn by the program, the room or a frame of the butterfly,
    // a band of its rows at a time. Pictures may come before the room's
    // block does; they go into it when both are there.
    let drawing = null;
    let roomPixels = null; // the room as drawn, off the page
    function putRows(which, width, height, top, rows, rgba) {
        if (top === 0) {
            drawing = document.createElement('canvas');
            drawing.width = width;
            drawing.height = height;
        }
        drawing.getContext('2d').putImageData(new ImageData(rgba, width, rows), 0, top);
        if (top + rows < height) return;
        if (which === 0) roomPixels = drawing;
        pictures[which] = which === 0 ? still(drawing) : drawing;
        drawing = null;
        showPictures();
    }

    // A picture that never changes once drawn (the room, and the room drawn
    // smaller), shown from an image of its pixels: the browser hands that to
    // the screen once, where a canvas drawn into is handed over again with
    // every frame of the page, as the butterfly moves. The same pixels
    // either way; a browser without such images shows the drawing itself.
    function still(source, into = document.createElement('canvas')) {
        const image = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(source.width, source.height) : null;
        const context = image?.getContext('2d');
        const shown = context && into.getContext('bitmaprenderer');
        if (!shown) return source;
        context.drawImage(source, 0, 0);
        into.width = source.width;
        into.height = source.height;
        shown.transferFromImageBitmap(image.transferToImageBitmap());
        return into;
    }

    function showPictures() {
        const room = [...blocks.values()].find((block) => block.scene);
        if (!room) return;
        pictures.forEach((canvas, which) => {
            if (!canvas || canvas.parentElement) return;
            if (which === 0) {
                canvas.id = 'room';
                canvas.setAttribute('role', 'img');
                language.bind(canvas, 'aria-label', () => language.t(words.room));
                room.element.prepend(canvas);
            } else {
                canvas.id = `imgFly${which}`;
                canvas.hidden = true;
                room.element.appendChild(canvas);
            }
        });
    }

    // The room shown smaller than its own pixels: drawn again, at the
    // size it takes in device pixels, each pixel the average of the room's
    // pixels it covers, so that a line thinner than a pixel (the lamp's
    // cord) stays a grey line. A browser's own scaling may pick pixels
    // instead and lose it (WebKit does). Drawn over the room's own picture,
    // which stays for a screen reader; hidden where the room is its own
    // size or larger.
    let shrunk = null;
    let shrunkSize = null;
    function showRoomAt(deviceScale) {
        const source = roomPixels;
        const room = pictures[0];
        const width = Math.round(source.width * deviceScale);
        const height = Math.round(source.height * deviceScale);
        if (!(deviceScale < 1) || width < 1 || height < 1) {
            if (shrunk) shrunk.hidden = true;
            return;
        }
        shrunk?.removeAttribute('hidden');
        if (shrunkSize === `${width}x${height}`) return;
        shrunkSize = `${width}x${height}`;
        const from = source.getContext('2d').getImageData(0, 0, source.width, source.height);
        const to = new ImageData(width, height);
        // The share of source pixel i that falls into target pixel j, along one axis.
        const spans = (size, target) => Array.from({length: target}, (_, j) => {
            const [start, end] = [(j * size) / target, ((j + 1) * size) / target];
            const parts = [];
            for (let i = Math.floor(start); i < Math.min(size, Math.ceil(end)); i++)
                parts.push([i, Math.min(end, i + 1) - Math.max(start, i)]);
            return parts;
        });
        const columns = spans(source.width, width);
        const rowsOf = spans(source.height, height);
        for (let y = 0; y < height; y++) {
            for (let x = 0; x < width; x++) {
                let r = 0, g = 0, b = 0, area = 0;
                for (const [sy, wy] of rowsOf[y]) {
                    for (const [sx, wx] of columns[x]) {
                        const i = (sy * source.width + sx) * 4;
                        const w = wx * wy;
                        r += from.data[i] * w;
                        g += from.data[i + 1] * w;
                        b += from.data[i + 2] * w;
                        area += w;
                    }
                }
                const o = (y * width + x) * 4;
                to.data[o] = r / area;
                to.data[o + 1] = g / area;
                to.data[o + 2] = b / area;
                to.data[o + 3] = 255;
            }
        }
        // Drawn, then shown as a still picture of its own: a new one for each size.
        const drawn = document.createElement('canvas');
        drawn.width = width;
        drawn.height = height;
        drawn.getContext('2d').putImageData(to, 0, 0);
        const made = still(drawn);
        made.className = 'shrunk';
        made.setAttribute('aria-hidden', 'true');
        setVars(made, {w: source.width, h: source.height});
        if (shrunk) shrunk.replaceWith(made);
        else room.after(made);
        shrunk = made;
    }

    // Its place in the room's pixels; the style scales it with the room.
    function moveButterfly(left, top) {
        setVars(butterfly, {left, top});
    }

    // The frame is drawn into the one picture: nothing appears or
    // disappears for a screen reader as the wings beat. The picture is as
    // large as the largest frame, so that it keeps its size as the wings
    // beat; a smaller frame leaves the rest of it clear, over the room, as
    // the window shows it.
    function showFrame(frame) {
        const picture = pictures[frame];
        if (!butterfly.width) {
            // Sized once, with the first frame, to the largest of them.
            const frames = pictures.slice(1);
            butterfly.width = Math.max(...frames.map((p) => p.width));
            butterfly.height = Math.max(...frames.map((p) => p.height));
            setVars(butterfly, {w: butterfly.width, h: butterfly.height});
        }
        const context = butterfly.getContext('2d');
        context.clearRect(0, 0, butterfly.width, butterfly.height);
        context.drawImage(picture, 0, 0);
        butterfly.hidden = false;
    }

    function setColour({lesson, colour, caseName}) {
        const label = lessonLabels[lesson];
        label.style.backgroundColor = rgb(colour);
        markCase(label, caseName);
    }

    // The same sentence asked for again (the learner went to the sentence on
    // show): the region goes through the silence first, and then takes the
    // sentence once more a moment later, so that it is a new text for a
    // screen reader, heard once.
    const againAfter = 200; // milliseconds
    let again = 0;

    // text: the sentence as shown; spoken: as a German speaker says it.
    function setMessage({text, caseName, spoken}) {
        if (shownMessage.firstChild.data !== text) shownMessage.firstChild.data = text;
        const said = spoken || text;
        const heard = !said ? silence : caseName ? `${said} (${language.t(caseName)})` : said;
        clearTimeout(again);
        const repeated = said && messageRegion.textContent === heard;
        if (repeated) {
            messageRegion.textContent = silence;
            again = setTimeout(() => {
                messageRegion.textContent = heard;
            }, againAfter);
        } else {
            messageRegion.textContent = heard;
        }
        // Empty, the box is named by what it is; with a sentence, the live region says it all.
        if (text) {
            language.unbind(message, 'aria-label');
            message.removeAttribute('aria-label');
        } else {
            language.bind(message, 'aria-label', () => language.t(words.messageAtRest));
        }
        markCase(message, text ? caseName : '');
        readAloud.sentence(said, repeated);
        if (text === words.farewell) document.dispatchEvent(new Event('sommerfugl:farewell'));
    }

    // News in the learner's standard, given as the program words it (in
    // Bokmål). The same news again, as practice's question is, goes through
    // the silence first, as the message's sentence does, to be heard again.
    let repeat = 0;
    function announce(text) {
        const said = language.t(text);
        clearTimeout(repeat);
        if (announcer.textContent !== said) {
            announcer.textContent = said;
            return;
        }
        announcer.textContent = silence;
        repeat = setTimeout(() => {
            announcer.textContent = said;
        }, againAfter);
    }

    // The program ends: one line is left where the window was.
    function replaceWithLine() {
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

    return {
        form, words: () => words, setWords, addBlock, addControl, addPageControl, putRows, moveButterfly, showFrame,
        setColour, setMessage, announce, replaceWithLine, finish, showRoomAt, buttons, keyed,
        setActions: (given) => {
            actions = given;
        },
    };
})();
