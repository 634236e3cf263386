// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the window: builds the controls the program asks for,
// carries out its window operations, lays the window out for the screen it
// is on and runs the flight's timer on absolute deadlines of performance.now().
'use strict';

const page = (() => {
    const form = document.getElementById('frmSommerfugl');
    let words = {};
    let clientWidth = 0; // the window's size in its own pixels, as the program gives it
    let clientHeight = 0;
    const blocks = new Map(); // by name, in the chart's order: each with its element and controls
    const pictures = []; // 0: the room; 1 to 4: the butterfly's frames (never shown themselves)
    const lessonLabels = []; // by the lesson's label number
    const buttons = []; // Start, Slutt, then the bar's Pause and Les opp: the row of buttons
    let butterfly = null; // one picture; a new frame is drawn into it
    let butterflyAt = {left: 0, top: 0};
    let message = null;
    let sentenceLanguage = '';
    let pauseButton = null;
    let announcer = null;
    let timer = 0;
    let held = false;
    let ended = false;

    const rgb = (colour) => `rgb(${colour & 255},${(colour >> 8) & 255},${(colour >> 16) & 255})`;

    function setWords(given) {
        words = given;
    }

    function setClientSize(width, height) {
        clientWidth = width;
        clientHeight = height;
    }

    // ---- The window's parts.

    function visuallyHidden(tag, text) {
        const element = document.createElement(tag);
        element.className = 'spoken';
        if (text) element.textContent = text;
        return element;
    }

    // A block of the chart (or the room): a list, a table or a plain group,
    // placed as a whole by the layout.
    function addBlock({name, column, spokenName}) {
        const element = document.createElement('div');
        element.id = `block-${name}`;
        element.className = 'block';
        const block = {name, column, element, controls: [], rows: new Map()};
        if (name === 'prepositions' || name === 'nouns') element.setAttribute('role', 'list');
        if (name === 'articles') {
            element.setAttribute('role', 'table');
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
        if (spokenName) element.setAttribute('aria-label', spokenName);
        if (name === 'panel') element.classList.add('panel');
        blocks.set(name, block);
        form.appendChild(element);
        showPictures();
    }

    // The row of the article table for a case, made when its first article comes.
    function articleRow(block, caseWord, genderWord) {
        if (![...block.header.children].some((cell) => cell.textContent === genderWord)) {
            const heading = document.createElement('div');
            heading.setAttribute('role', 'columnheader');
            heading.textContent = genderWord;
            block.header.appendChild(heading);
        }
        if (!block.rows.has(caseWord)) {
            const row = document.createElement('div');
            row.setAttribute('role', 'row');
            const heading = visuallyHidden('div', caseWord);
            heading.setAttribute('role', 'rowheader');
            row.appendChild(heading);
            block.rows.set(caseWord, row);
            block.element.appendChild(row);
        }
        return block.rows.get(caseWord);
    }

    // A label lit in a case's colour carries the case: seen as a frame
    // (solid for the dative, dashed for the accusative), heard as its word.
    function markCase(element, caseName) {
        if (caseName) element.dataset.case = caseName.toLowerCase();
        else delete element.dataset.case;
        const spoken = element.querySelector(':scope > .case');
        if (spoken) spoken.textContent = caseName ? `, ${caseName}` : '';
    }

    // One control of the table of controls, its fields named as there.
    function addControl(control) {
        const block = blocks.get(control.block);
        let element;
        let parent = block.element;
        if (control.kind === 'start' || control.kind === 'end') {
            element = document.createElement('button');
            element.type = 'button';
            element.textContent = control.caption;
            element.title = control.description;
            element.addEventListener('click', control.kind === 'start' ? start : slutt);
            buttons.push(element);
        } else if (control.kind === 'butterfly') {
            // No picture until the first tick.
            element = document.createElement('canvas');
            element.width = 0;
            element.height = 0;
            element.setAttribute('role', 'img');
            element.setAttribute('aria-label', words.butterfly);
            element.hidden = true;
            butterfly = element;
            butterflyAt = {left: control.left, top: control.top};
        } else {
            element = document.createElement('div');
            element.className = 'label';
            element.textContent = control.caption;
            element.style.backgroundColor = rgb(control.fill);
            if (control.kind === 'message') {
                sentenceLanguage = control.german ? 'de' : '';
                makeMessage(element);
            } else if (control.kind === 'article') {
                element.setAttribute('role', 'cell');
                parent = articleRow(block, control.caseWord, control.genderWord);
            } else {
                if (block.element.getAttribute('role') === 'list') element.setAttribute('role', 'listitem');
                if (control.lesson !== undefined) {
                    const spoken = visuallyHidden('span');
                    spoken.classList.add('case');
                    spoken.lang = document.documentElement.lang;
                    element.appendChild(spoken);
                }
                markCase(element, control.litCase);
            }
            if (control.boxed) element.classList.add('box');
            if (control.centred) element.classList.add('centre');
            if (control.german && control.kind !== 'message') element.lang = 'de';
            if (control.lesson !== undefined) lessonLabels[control.lesson] = element;
        }
        element.id = control.name;
        element.classList.add(control.kind);
        block.controls.push({control, element});
        parent.appendChild(element);
    }

    // The bar's buttons, Pause (Fortsett) and Les opp: beside Start and Slutt
    // where the chart stands apart, under the window where the whole window
    // shows.
    function addBarButtons() {
        pauseButton = document.createElement('button');
        pauseButton.type = 'button';
        pauseButton.id = 'cmdPause';
        pauseButton.className = 'pause';
        pauseButton.textContent = words.pauseCaption;
        pauseButton.title = words.pauseDescription;
        pauseButton.setAttribute('aria-keyshortcuts', words.pauseKey);
        pauseButton.addEventListener('click', togglePause);
        const readAloudButton = readAloud.setUp(words);
        buttons.at(-1).after(pauseButton, readAloudButton.toggle);
        buttons.push(pauseButton, readAloudButton.toggle);
        // What is heard when the flight is held or goes on.
        announcer = visuallyHidden('div');
        announcer.id = 'kunngjoring';
        announcer.setAttribute('aria-live', 'polite');
        form.append(announcer, readAloudButton.about);
    }

    // A picture drawn by the program, the room or a frame of the butterfly,
    // a band of its rows at a time. Pictures may come before the room's
    // block does; they go into it when both are there.
    let drawing = null;
    function putRows(which, width, height, top, rows, rgba) {
        if (top === 0) {
            drawing = document.createElement('canvas');
            drawing.width = width;
            drawing.height = height;
        }
        drawing.getContext('2d').putImageData(new ImageData(rgba, width, rows), 0, top);
        if (top + rows < height) return;
        pictures[which] = drawing;
        drawing = null;
        showPictures();
    }

    function showPictures() {
        const room = blocks.get('room');
        if (!room) return;
        pictures.forEach((canvas, which) => {
            if (!canvas || canvas.parentElement) return;
            if (which === 0) {
                canvas.id = 'room';
                canvas.setAttribute('role', 'img');
                canvas.setAttribute('aria-label', words.room);
                room.element.prepend(canvas);
            } else {
                canvas.id = `imgFly${which}`;
                canvas.hidden = true;
                room.element.appendChild(canvas);
            }
        });
    }

    function moveButterfly(left, top) {
        butterflyAt = {left, top};
        placeButterfly();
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
            placeButterfly(true);
        }
        const context = butterfly.getContext('2d');
        context.clearRect(0, 0, butterfly.width, butterfly.height);
        context.drawImage(picture, 0, 0);
        butterfly.hidden = false;
    }

    function setColour(lesson, colour, caseName) {
        const label = lessonLabels[lesson];
        label.style.backgroundColor = rgb(colour);
        markCase(label, caseName);
    }

    // The message box shows the sentence; a screen reader hears it from a
    // live region of its own, hidden from sight, whose text is the whole
    // announcement as one piece: the sentence as it is spoken, then its case.
    // (A part of its own inside the region would be heard by itself.)
    let shownMessage = null;
    let messageRegion = null;
    // An empty region holds a no-break space, which a screen reader says
    // nothing for. It makes every sentence a new text for the region, even the
    // first sentence again after Start: Orca drops a text that is inserted
    // again just as it was last time.
    const silence = '\u00a0';

    // The box itself is a group, named by what it is while it is empty.
    function makeMessage(element) {
        element.textContent = '';
        element.setAttribute('role', 'group');
        element.setAttribute('aria-label', words.messageAtRest);
        shownMessage = document.createElement('span');
        shownMessage.lang = sentenceLanguage;
        shownMessage.setAttribute('aria-hidden', 'true'); // the notation on screen is not the spoken form
        messageRegion = visuallyHidden('div', silence);
        messageRegion.setAttribute('role', 'status');
        messageRegion.setAttribute('aria-atomic', 'true');
        messageRegion.lang = sentenceLanguage;
        element.append(shownMessage, messageRegion);
        message = element;
    }

    // text: the sentence as shown; spokenText: as a German speaker says it.
    function setMessage(text, caseName, spokenText) {
        shownMessage.textContent = text;
        const said = spokenText || text;
        messageRegion.textContent = !said ? silence : caseName ? `${said} (${caseName})` : said;
        // Empty, the box is named by what it is; with a sentence, the live region says it all.
        if (text) message.removeAttribute('aria-label');
        else message.setAttribute('aria-label', words.messageAtRest);
        fitText(message);
        markCase(message, text ? caseName : '');
        readAloud.sentence(said);
        if (text === words.farewell) document.dispatchEvent(new Event('sommerfugl:farewell'));
    }

    // The window is moved to the top edge of the screen: the page scrolls to its top.
    function scrollToTop() {
        window.scrollTo(0, 0);
    }

    // ---- The timer: each tick on its own absolute deadline.

    function arm(due) {
        clearTimeout(timer);
        timer = 0;
        if (ended || held || !(due >= 0)) return;
        // Whole milliseconds, rounded up: the tick never comes before it is due.
        timer = setTimeout(fire, Math.max(0, Math.ceil(due - performance.now())));
    }

    function fire() {
        timer = 0;
        arm(Module._sommerfugl_timer(performance.now()));
    }

    // Start flies from the beginning, held or not.
    function start() {
        if (ended) return;
        if (held) showHeld(false);
        readAloud.cancel(); // the sentence being read belongs to the flight that Start ends
        arm(Module._sommerfugl_start(performance.now()));
        document.dispatchEvent(new Event('sommerfugl:start'));
    }

    function slutt() {
        if (!ended) Module._sommerfugl_slutt();
    }

    function showHeld(now) {
        held = now;
        pauseButton.textContent = now ? words.resumeCaption : words.pauseCaption;
    }

    // Pause holds the flight where it is; Fortsett lets it go on with what
    // was left of the tick's period.
    function togglePause() {
        if (ended) return;
        if (held) {
            showHeld(false);
            arm(Module._sommerfugl_resume(performance.now()));
            announcer.textContent = words.resumed;
        } else if (Module._sommerfugl_pause(performance.now())) {
            clearTimeout(timer);
            timer = 0;
            showHeld(true);
            announcer.textContent = words.paused;
        }
    }

    // The key P holds and releases the flight while the focus is in the
    // window (where it is from the start), so that it never catches a key
    // meant for anything else.
    function onKey(event) {
        if (event.key.toUpperCase() !== words.pauseKey || event.ctrlKey || event.altKey || event.metaKey
            || event.repeat) return;
        event.preventDefault();
        togglePause();
    }

    // The program ends: the timer stops for good and the window closes; where
    // the browser keeps it open, one line is left in its place.
    function end() {
        ended = true;
        clearTimeout(timer);
        timer = 0;
        window.removeEventListener('resize', relayout);
        readAloud.stop();
        document.dispatchEvent(new Event('sommerfugl:end'));
        window.close();
        // An alert: a screen reader says it as it appears, where the focus
        // moving to it alone says nothing.
        const line = document.createElement('p');
        line.id = 'avsluttet';
        line.tabIndex = -1;
        line.setAttribute('role', 'alert');
        line.textContent = words.programEnded;
        document.documentElement.className = 'ended';
        form.replaceChildren(form.querySelector('h1'), line);
        form.removeAttribute('style');
        line.focus();
    }

    // ---- The layout.
    //
    // Where the whole window fits at its own size or larger, with the Pause
    // button under it, it shows whole. Elsewhere (phones, narrow windows,
    // browser zoom) the room and the chart stand apart, the room above the
    // chart or beside it, each at the scale that suits it: the chart's
    // smallest text at the browser's own text size, the room as large as the
    // rest of the screen allows. The room and the panel (buttons and message)
    // stay in view; the rest of the chart scrolls under them where it must.
    // Every control keeps its place in its block; no text is scaled by a
    // transform, so each engine draws it sharp at the size it is shown.

    // A rectangle in the window's pixels, from the table of controls.
    const rectOf = ({left, top, width, height}) => ({left, top, right: left + width, bottom: top + height});

    function blockRect(block) {
        if (block.name === 'room') return {left: 0, top: 0, right: pictures[0].width, bottom: pictures[0].height};
        const rects = block.controls.map(({control}) => rectOf(control));
        return {
            left: Math.min(...rects.map((r) => r.left)), top: Math.min(...rects.map((r) => r.top)),
            right: Math.min(clientWidth, Math.max(...rects.map((r) => r.right))),
            bottom: Math.max(...rects.map((r) => r.bottom)),
        };
    }

    // Whole device pixels for every picture pixel keep the pictures even,
    // where that costs no more than a sixth of the size.
    function evenScale(scale, ratio) {
        const devicePixels = scale * ratio;
        const whole = Math.floor(devicePixels);
        return whole >= 1 && whole / devicePixels >= 5 / 6 ? whole / ratio : scale;
    }

    // The screen as the page opened on it. A larger device pixel ratio on
    // the same screen later is the browser's zoom: the screen's size stays
    // the same in CSS pixels (Chromium, WebKit) or in device pixels (Firefox).
    let opening = null;
    function zoomOf(ratio) {
        const now = {ratio, width: window.screen.width, height: window.screen.height};
        const same = (a, b) => Math.abs(a - b) < 2;
        const sameScreen = opening && ((same(now.width, opening.width) && same(now.height, opening.height))
            || (same(now.width * ratio, opening.width * opening.ratio)
                && same(now.height * ratio, opening.height * opening.ratio)));
        if (!sameScreen) opening = now;
        return ratio / opening.ratio;
    }

    function screen() {
        const root = document.documentElement;
        const ratio = window.devicePixelRatio || 1;
        return {
            width: root.clientWidth || window.innerWidth,
            height: window.innerHeight || root.clientHeight,
            ratio,
            zoom: zoomOf(ratio),
            coarse: window.matchMedia('(pointer: coarse)').matches,
            // The browser's text size, which the user may have set and which zoom enlarges.
            textSize: parseFloat(getComputedStyle(root).fontSize) || 16,
        };
    }

    // The window's scale where it shows whole: as large as fits with the
    // Pause button under it, in whole device pixels per picture pixel where
    // that costs little.
    function fittingScale(width, height, ratio) {
        return evenScale(Math.min(width / clientWidth, height / (clientHeight + buttonHeight())), ratio);
    }

    // Zoomed in, the page keeps the scale it had before in CSS pixels, so
    // that zoom enlarges it on the screen as it does any page.
    function unzoomedScale(s) {
        return s.zoom > 1.01 ? fittingScale(s.width * s.zoom, s.height * s.zoom, s.ratio / s.zoom) : 0;
    }

    const buttonHeight = () => blocks.get('panel').controls.find(({control}) => control.kind === 'start').control.height;

    // The smallest scale at which the buttons are large enough to hit: a
    // finger's 44 px on a touch screen, never below 24.
    function buttonScale(coarse) {
        return (coarse ? 44 : 24) / buttonHeight();
    }

    function wholeLayout(s) {
        const height = buttonHeight();
        const scale = fittingScale(s.width, s.height, s.ratio);
        if (scale < 1 || scale < buttonScale(s.coarse) || scale < unzoomedScale(s)) return null;
        const snap = (value) => Math.floor(value * s.ratio) / s.ratio;
        const x = snap((s.width - clientWidth * scale) / 2);
        const y = snap((s.height - (clientHeight + height) * scale) / 2);
        const places = new Map();
        for (const [name, block] of blocks) {
            const r = blockRect(block);
            places.set(name, {x: x + r.left * scale, y: y + r.top * scale, scale, fixed: false});
        }
        return {mode: 'whole', places, window: {x, y, scale}, scroll: false, roomScale: scale, chartScale: scale};
    }

    // The chart in columns: each block's place in its column, in the window's pixels.
    function chartColumns(count) {
        const gap = 8;
        const columns = [];
        for (const block of blocks.values()) {
            if (block.name === 'room') continue;
            const column = count === 1 ? 0 : block.column;
            const r = blockRect(block);
            columns[column] ??= {top: r.top, bottom: r.bottom, blocks: []};
            columns[column].bottom = Math.max(columns[column].bottom, r.bottom);
            columns[column].blocks.push({block, r});
        }
        const width = clientWidth - blockRect(blocks.get('panel')).left;
        return {
            columns, width: count * width + (count - 1) * gap,
            height: Math.max(...columns.map((c) => c.bottom - c.top)),
            place: (column, r) => ({x: column * (width + gap) + r.left - (clientWidth - width), y: r.top - columns[column].top}),
        };
    }

    // The room and the chart apart: the chart in one column or two, beside
    // the room or under it. Null where that does not fit the screen, unless
    // `least` is given: the scale the chart must then make do with.
    function splitLayout(s, count, beside, least = null) {
        const chart = chartColumns(count);
        const room = blockRect(blocks.get('room'));
        const panel = blockRect(blocks.get('panel'));
        const forced = least !== null;
        least ??= Math.max(s.textSize / smallestFont(), buttonScale(s.coarse), unzoomedScale(s));
        let chartScale = least;
        if (!forced && (chart.width * chartScale > s.width || panel.bottom * chartScale > s.height)) return null;
        let roomScale = beside ? Math.min((s.width - chart.width * chartScale) / room.right, s.height / room.bottom)
                               : Math.min(s.width / room.right, (s.height - panel.bottom * chartScale) / room.bottom);
        roomScale = evenScale(roomScale, s.ratio);
        // The butterfly stays in sight on the smallest screens, however small.
        if (forced) roomScale = Math.max(roomScale, Math.min(s.width / room.right, 0.25));
        if (!(roomScale > 0)) return null;
        const roomWidth = room.right * roomScale;
        const roomHeight = room.bottom * roomScale;
        // The chart grows into what is left, as far as it fits without scrolling.
        const [freeWidth, freeHeight] = beside ? [s.width - roomWidth, s.height] : [s.width, s.height - roomHeight];
        chartScale = Math.max(least, Math.min(freeWidth / chart.width, freeHeight / chart.height));
        const snap = (value) => Math.floor(value * s.ratio) / s.ratio;
        const chartWidth = chart.width * chartScale;
        const places = new Map();
        let roomX, chartX, chartY;
        if (beside) {
            // Side by side, the two stand at one height, in the middle where nothing scrolls.
            const tallest = Math.max(roomHeight, chart.height * chartScale);
            roomX = snap((s.width - roomWidth - chartWidth) / 2);
            chartX = roomX + roomWidth;
            chartY = tallest <= s.height ? snap((s.height - tallest) / 2) : 0;
            places.set('room', {x: roomX, y: chartY, scale: roomScale, fixed: true});
        } else {
            roomX = snap((s.width - roomWidth) / 2);
            chartX = snap((s.width - chartWidth) / 2);
            chartY = roomHeight;
            places.set('room', {x: roomX, y: 0, scale: roomScale, fixed: true});
        }
        chart.columns.forEach((column, index) => {
            for (const {block, r} of column.blocks) {
                const at = chart.place(index, r);
                places.set(block.name, {x: chartX + at.x * chartScale, y: chartY + at.y * chartScale, scale: chartScale,
                                        fixed: block.name === 'panel'});
            }
        });
        const bottom = chartY + chart.height * chartScale;
        return {mode: beside ? 'beside' : 'above', columns: count, places, scroll: bottom > s.height + 0.5, bottom,
                roomScale, chartScale};
    }

    function smallestFont() {
        let least = Infinity;
        for (const block of blocks.values())
            for (const {control} of block.controls)
                if (control.fontPixels) least = Math.min(least, control.fontPixels);
        return least;
    }

    // The layout for this screen: the whole window if it fits, else the
    // arrangement that gives the room the most room, preferring one that
    // needs no scrolling where the room loses little by it.
    function chooseLayout(s) {
        const whole = wholeLayout(s);
        if (whole) return whole;
        const candidates = [];
        for (const beside of [true, false])
            for (const count of [1, 2]) {
                const candidate = splitLayout(s, count, beside);
                if (candidate) candidates.push(candidate);
            }
        const value = (c) => c.roomScale * (c.scroll ? 0.9 : 1);
        candidates.sort((a, b) => value(b) - value(a));
        // A screen narrower than the chart at its least scale (or a very
        // large text size): the chart as wide as the screen, the room above it.
        return candidates[0] ?? splitLayout(s, 1, false, s.width / chartColumns(1).width);
    }

    // Text that a reader's own spacing (or a wider font) makes larger than
    // its box is drawn a little smaller, so that no word is cut off or runs
    // into its neighbour; at the page's own spacing every text fits as it is.
    // Every text is measured before any is changed, so that fitting the
    // whole window costs the browser one layout, not one for each label.
    function fitText(...elements) {
        const overflows = (element) =>
            element.scrollWidth > element.clientWidth || element.scrollHeight > element.clientHeight;
        let over = [];
        for (const element of elements) {
            const full = parseFloat(element.dataset.fontSize);
            if (!(full > 0)) continue;
            element.style.fontSize = `${full}px`;
            over.push({element, full, size: full});
        }
        over = over.filter(({element}) => overflows(element));
        while (over.length) {
            for (const text of over) {
                text.size *= 0.92;
                text.element.style.fontSize = `${text.size}px`;
            }
            over = over.filter((text) => text.size > text.full / 2 && overflows(text.element));
        }
    }

    // A control in its block. The case headings run a little past the
    // window's edge, which hides it: here they end at the edge.
    // Edges on whole device pixels, each rounded once, so that neighbours
    // meet without a seam or an overlap, as the window's own edges do.
    function placeControl(element, control, origin, scale) {
        const left = onDevicePixel((control.left - origin.left) * scale);
        const top = onDevicePixel((control.top - origin.top) * scale);
        const right = onDevicePixel((Math.min(control.left + control.width, clientWidth) - origin.left) * scale);
        const bottom = onDevicePixel((control.top + control.height - origin.top) * scale);
        element.style.left = `${left}px`;
        element.style.top = `${top}px`;
        element.style.width = `${right - left}px`;
        element.style.height = `${bottom - top}px`;
        if (control.fontPixels) {
            element.dataset.fontSize = control.fontPixels * scale;
            element.style.fontSize = `${control.fontPixels * scale}px`;
        }
    }

    // Its place on each tick; its size with a new frame or a new layout.
    function placeButterfly(resized = false) {
        if (!butterfly) return;
        const scale = blocks.get('room').scale ?? 1;
        butterfly.style.left = `${butterflyAt.left * scale}px`;
        butterfly.style.top = `${butterflyAt.top * scale}px`;
        if (!resized) return;
        butterfly.style.width = `${butterfly.width * scale}px`;
        butterfly.style.height = `${butterfly.height * scale}px`;
    }

    const relayout = () => arrange();
    let deviceRatio = 1;
    const onDevicePixel = (value) => Math.round(value * deviceRatio) / deviceRatio;

    let shown = null;
    // Lays the page out for the screen s (as it is now, unless told): every
    // block and control placed and sized, then each text fitted to its box.
    function arrange(again = false, s = screen()) {
        if (ended) return;
        place(s);
        settle(again, s);
    }

    function place(s) {
        deviceRatio = s.ratio;
        const layout = {...chooseLayout(s), screen: s};
        shown = layout;
        document.documentElement.className = layout.mode === 'whole' ? 'whole' : 'apart';
        const win = document.getElementById('window');
        if (layout.window) {
            Object.assign(win.style, {left: `${layout.window.x}px`, top: `${layout.window.y}px`,
                                      width: `${onDevicePixel(clientWidth * layout.window.scale)}px`,
                                      height: `${onDevicePixel(clientHeight * layout.window.scale)}px`});
            win.hidden = false;
        } else {
            win.hidden = true;
        }
        for (const [name, block] of blocks) {
            const place = layout.places.get(name);
            const r = blockRect(block);
            block.scale = place.scale;
            Object.assign(block.element.style, {
                position: place.fixed ? 'fixed' : 'absolute', left: `${onDevicePixel(place.x)}px`,
                top: `${onDevicePixel(place.y)}px`,
                width: `${(r.right - r.left) * place.scale}px`, height: `${(r.bottom - r.top) * place.scale}px`,
            });
            block.element.style.setProperty('--s', place.scale);
            for (const {control, element} of block.controls)
                if (control.kind !== 'butterfly') placeControl(element, control, r, place.scale);
        }
        const room = blocks.get('room');
        for (const canvas of [pictures[0]]) {
            canvas.style.width = `${canvas.width * room.scale}px`;
            canvas.style.height = `${canvas.height * room.scale}px`;
        }
        // Picture pixels drawn as blocks of whole device pixels where they grow,
        // smoothly where the room is shown smaller than drawn.
        room.element.classList.toggle('smooth', room.scale * s.ratio < 1);
        placeButterfly(true);
        placeButtons(layout);
        // The page's height, for the chart that scrolls under the room and the panel.
        form.style.height = layout.scroll ? `${Math.ceil(layout.bottom)}px` : '';
    }

    function settle(again, s) {
        fitText(...form.querySelectorAll('.label, button'));
        // Where scrolling brings a scroll bar that takes room from the page
        // (not on phones), the page is laid out again in what is left.
        if (!again && (document.documentElement.clientWidth || s.width) !== s.width) arrange(true);
    }

    // Apart, all the buttons share the row of Start and Slutt; whole, the
    // bar's buttons stand under the window, each under one of the window's
    // own and of its size.
    function placeButtons(layout) {
        const panel = blocks.get('panel');
        const r = blockRect(panel);
        const scale = panel.scale;
        const own = panel.controls.filter(({control}) => control.kind === 'start' || control.kind === 'end')
            .map(({control}) => control);
        const bar = buttons.slice(own.length);
        if (layout.mode === 'whole') {
            bar.forEach((button, i) => placeControl(button, {...own[i], top: clientHeight}, r, scale));
            return;
        }
        const row = {left: own[0].left, right: own.at(-1).left + own.at(-1).width};
        const width = (row.right - row.left) / buttons.length;
        buttons.forEach((button, i) => placeControl(button, {...own[0], left: row.left + i * width, width}, r, scale));
    }

    function watchResolution() {
        // A change of zoom or of screen changes the device pixel ratio.
        const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        query.addEventListener('change', () => {
            arrange();
            watchResolution();
        }, {once: true});
    }

    // ---- The start-up, in short tasks so that the page answers while it
    // starts on a slow machine: the pictures are drawn a step at a time, each
    // in a task of its own, then the window is built a few controls at a
    // time, then laid out for the screen and started. The window is busy
    // until then.

    const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

    async function load() {
        for (let step = 0, more = true; more; step++) {
            await nextTask();
            more = Module._sommerfugl_draw(step);
        }
        // The window is built a few controls at a time and laid out when it
        // is whole; until then, its controls stand unplaced and are not shown.
        form.style.visibility = 'hidden';
        for (let step = 0, more = true; more; step++) {
            await nextTask();
            more = Module._sommerfugl_build(step);
        }
        await nextTask();
        const due = Module._sommerfugl_load(performance.now());
        addBarButtons();
        // The screen is read here: reading it gives the new window its
        // style, which is then done when the window is laid out.
        const s = screen();
        await nextTask();
        form.addEventListener('keydown', onKey);
        window.addEventListener('resize', relayout);
        watchResolution();
        // Placed in one task and fitted in the next: in between, the browser
        // lays the window out, which fitting would otherwise have to wait for.
        place(s);
        await nextTask();
        if (ended) return;
        settle(false, s);
        form.style.visibility = '';
        buttons[0].focus();
        // The first tick stays due a period after the window was built.
        arm(due);
        form.removeAttribute('aria-busy');
        document.dispatchEvent(new Event('sommerfugl:ready'));
    }

    return {
        setWords, setClientSize, addBlock, addControl, putRows, moveButterfly, showFrame, setColour, setMessage,
        scrollToTop, end, load, layout: () => shown,
    };
})();

var Module = {onRuntimeInitialized: page.load};
