// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the window: builds the controls the program asks for,
// carries out its window operations, fits the window to the screen and
// runs the flight's timer on absolute deadlines of performance.now().
'use strict';

const page = (() => {
    const form = document.getElementById('frmSommerfugl');
    const fitBox = document.getElementById('fit');
    let clientWidth = 0; // the window's size in layout pixels, as the program gives it
    let clientHeight = 0;
    const pictures = [];  // 0: the room; 1 to 4: the butterfly's frames (hidden)
    const lessonLabels = []; // by the lesson's label number
    let butterfly = null;
    // The butterfly shows one frame at a time: a copy of each hidden frame
    // waits inside it, so that a tick only changes which one is shown.
    const butterflyFrames = [];
    let frameShown = 0;
    let message = null;
    let timer = 0;
    let ended = false;

    const rgb = (colour) => `rgb(${colour & 255},${(colour >> 8) & 255},${(colour >> 16) & 255})`;
    // A label lit in a case's colour carries the case (the program names it), for the
    // cues that are not colour.
    function markCase(element, caseName) {
        if (caseName) element.dataset.case = caseName.toLowerCase();
        else delete element.dataset.case;
    }

    function setClientSize(width, height) {
        clientWidth = width;
        clientHeight = height;
        for (const box of [fitBox, form]) {
            box.style.width = `${width}px`;
            box.style.height = `${height}px`;
        }
    }

    function place(element, left, top, width, height) {
        element.style.left = `${left}px`;
        element.style.top = `${top}px`;
        element.style.width = `${width}px`;
        element.style.height = `${height}px`;
    }

    // kind: 'start' or 'end' (the buttons), 'message', 'butterfly' or 'label'.
    // spokenName: what a screen reader calls the control, where its caption is not enough.
    function addControl(kind, name, caption, spokenName, left, top, width, height, fontPixels, boxed, centred, fill,
                        caseName, german, lesson) {
        let element;
        if (kind === 'start' || kind === 'end') {
            element = document.createElement('button');
            element.type = 'button';
            element.textContent = caption;
            element.addEventListener('click', kind === 'start' ? start : slutt);
        } else if (kind === 'butterfly') {
            element = document.createElement('div');
            element.setAttribute('role', 'img');
            element.setAttribute('aria-label', 'Sommerfugl');
            element.hidden = true; // no picture until the first tick
            for (let frame = 1; frame <= 4; frame++) {
                const copy = document.createElement('canvas');
                copy.width = pictures[frame].width;
                copy.height = pictures[frame].height;
                copy.getContext('2d').drawImage(pictures[frame], 0, 0);
                copy.hidden = true;
                butterflyFrames[frame] = copy;
                element.appendChild(copy);
            }
            butterfly = element;
            element.style.left = `${left}px`;
            element.style.top = `${top}px`;
        } else {
            element = document.createElement('div');
            element.className = 'label';
            element.textContent = caption;
            element.style.backgroundColor = rgb(fill);
            markCase(element, caseName);
            if (spokenName) element.setAttribute('aria-label', spokenName);
            if (kind === 'message') {
                element.setAttribute('role', 'status');
                message = element;
            }
        }
        element.id = name;
        element.classList.add(kind);
        if (kind !== 'butterfly') {
            place(element, left, top, width, height);
            element.style.fontSize = `${fontPixels}px`;
        }
        if (boxed) element.classList.add('box');
        if (centred) element.classList.add('centre');
        if (german && kind !== 'message') element.lang = 'de';
        if (lesson >= 0) lessonLabels[lesson] = element;
        form.appendChild(element);
    }

    function putPicture(which, width, height, rgba) {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
        if (which === 0) {
            canvas.id = 'room';
            canvas.setAttribute('role', 'img');
            canvas.setAttribute('aria-label', 'Et rom med vindu, to bilder, lampe, bord, bok, ball, vase og stol');
        } else {
            canvas.id = `imgFly${which}`;
            canvas.hidden = true;
        }
        pictures[which] = canvas;
        form.appendChild(canvas);
    }

    function moveButterfly(left, top) {
        butterfly.style.left = `${left}px`;
        butterfly.style.top = `${top}px`;
    }

    function showFrame(frame) {
        if (frameShown) butterflyFrames[frameShown].hidden = true;
        butterflyFrames[frame].hidden = false;
        frameShown = frame;
        butterfly.hidden = false;
    }

    function setColour(lesson, colour, caseName) {
        const label = lessonLabels[lesson];
        label.style.backgroundColor = rgb(colour);
        markCase(label, caseName);
    }

    // The message box is a live region: the sentence and its case go in with
    // one change, so that a screen reader says them once.
    function setMessage(text, caseName) {
        const parts = [];
        if (text) {
            const sentence = document.createElement('span');
            sentence.lang = 'de';
            sentence.textContent = text;
            parts.push(sentence);
            if (caseName) {
                const spoken = document.createElement('span');
                spoken.className = 'spoken';
                spoken.textContent = ` (${caseName})`;
                parts.push(spoken);
            }
        }
        message.replaceChildren(...parts);
    }

    // The window is moved to the top edge of the screen: the page scrolls to its top.
    function scrollToTop() {
        window.scrollTo(0, 0);
    }

    // ---- The timer: each tick on its own absolute deadline.

    function arm(due) {
        clearTimeout(timer);
        timer = 0;
        if (ended || !(due >= 0)) return;
        // Whole milliseconds, rounded up: the tick never comes before it is due.
        timer = setTimeout(fire, Math.max(0, Math.ceil(due - performance.now())));
    }

    function fire() {
        timer = 0;
        arm(Module._sommerfugl_timer(performance.now()));
    }

    function start() {
        if (!ended) arm(Module._sommerfugl_start(performance.now()));
    }

    function slutt() {
        if (!ended) Module._sommerfugl_slutt();
    }

    // The program ends: the timer stops for good and the window closes; where
    // the browser keeps it open, one line is left in its place.
    function end() {
        ended = true;
        clearTimeout(timer);
        timer = 0;
        window.removeEventListener('resize', fit);
        window.close();
        const line = document.createElement('p');
        line.id = 'avsluttet';
        line.tabIndex = -1;
        line.textContent = 'Programmet er avsluttet.';
        document.body.replaceChildren(line);
        line.focus();
    }

    // ---- Fitting the window to the screen, keeping its proportions.

    function fit() {
        const width = document.documentElement.clientWidth || window.innerWidth;
        const height = document.documentElement.clientHeight || window.innerHeight;
        const ratio = window.devicePixelRatio || 1;
        let scale = Math.min(width / clientWidth, height / clientHeight);
        // Whole device pixels for every picture pixel keep the pictures even,
        // where that costs no more than a sixth of the size.
        const devicePixels = scale * ratio;
        const whole = Math.floor(devicePixels);
        if (whole >= 1 && whole / devicePixels >= 5 / 6) scale = whole / ratio;
        const snap = (value) => Math.floor(value * ratio) / ratio;
        const shownWidth = snap(clientWidth * scale);
        const shownHeight = snap(clientHeight * scale);
        fitBox.style.width = `${shownWidth}px`;
        fitBox.style.height = `${shownHeight}px`;
        fitBox.style.left = `${snap((width - shownWidth) / 2)}px`;
        fitBox.style.top = `${snap((height - shownHeight) / 2)}px`;
        form.style.transform = scale === 1 ? '' : `scale(${scale})`;
    }

    // ---- The start-up, in short tasks so that the page answers while it
    // starts on a slow machine: the pictures are drawn a step at a time, each
    // in a task of its own, then the window is built, then fitted to the
    // screen and started. The window is busy until then.

    const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

    async function load() {
        for (let step = 0, more = true; more; step++) {
            await nextTask();
            more = Module._sommerfugl_draw(step);
        }
        await nextTask();
        const due = Module._sommerfugl_load(performance.now()); // builds the window
        await nextTask();
        window.addEventListener('resize', fit);
        fit();
        // The first tick stays due a period after the window was built.
        arm(due);
        form.removeAttribute('aria-busy');
    }

    return {setClientSize, addControl, putPicture, moveButterfly, showFrame, setColour, setMessage, scrollToTop, end, load};
})();

var Module = {onRuntimeInitialized: page.load};
