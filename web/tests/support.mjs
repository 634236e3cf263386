// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser edition's tests share: where the built files are, the
// system's Chromium driven by puppeteer-core, Chromium's virtual time, and
// the desktop's trace to hold the page to.
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {fileURLToPath, pathToFileURL} from 'node:url';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const root = fileURLToPath(new URL('../..', import.meta.url));
const fromEnv = (name, fallback) => path.resolve(root, process.env[name] || fallback);

export const paths = {
    page: fromEnv('SOMMERFUGL_PAGE', 'build-web/sommerfugl.html'),
    nodeTrace: fromEnv('SOMMERFUGL_NODE_TRACE', 'build-web/sommerfugl-trace.js'),
    nativeTrace: fromEnv('SOMMERFUGL_NATIVE_TRACE', 'build/tools/sommerfugl-trace'),
    windowGrab: fromEnv('SOMMERFUGL_WINDOW_GRAB', 'build/tests/support/sommerfugl-window-grab'),
    layout: fromEnv('SOMMERFUGL_LAYOUT', 'build/tests/support/layout.json'),
    chromium: process.env.CHROMIUM || '/usr/bin/chromium',
};
export const pageUrl = pathToFileURL(paths.page).href;

export function requireFile(file) {
    if (!existsSync(file)) throw new Error(`missing ${file}: build it first (make build web)`);
    return file;
}

// What the tests expect of the lesson, written out from the lesson once for
// every suite (tests/lesson.json), and the window's sizes and names as the
// program has them, written by the build (layout.json).
export const lesson = JSON.parse(readFileSync(path.join(root, 'tests', 'lesson.json'), 'utf8'));
let layoutRead;
export function layout() {
    layoutRead ??= JSON.parse(readFileSync(requireFile(paths.layout), 'utf8'));
    return layoutRead;
}
// The height of a butterfly frame, in the window's pixels.
export const frameHeight = (frame) => layout().frames[frame].height;

export async function launch() {
    return puppeteer.launch({
        executablePath: requireFile(paths.chromium),
        headless: true,
        args: [
            // As root Chromium runs only without its sandbox.
            ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
            '--disable-gpu',
        ],
    });
}

// ---- The desktop's trace: one row per tick, as the tests read it.

export function nativeTraceText(ticks) {
    return execFileSync(requireFile(paths.nativeTrace), [String(ticks)], {maxBuffer: 1 << 30});
}

// The flight as Start leaves it (place and pace), from the desktop's trace.
let startRow;
export function flightStart() {
    startRow ??= traceRows(nativeTraceText(0))[0];
    return startRow;
}

export function traceRows(text) {
    const [header, ...lines] = text.toString('utf8').trimEnd().split('\n');
    const names = header.split('\t');
    return lines.map((line) => {
        const cells = line.split('\t');
        const row = Object.fromEntries(names.map((name, i) => [name, cells[i]]));
        return {
            tick: Number(row.tick), ms: Number(row.ms), left: Number(row.left), top: Number(row.top),
            frame: Number(row.frame), interval: Number(row.interval), message: row.message,
            messageColour: row.message_colour,
            lit: row.lit ? Object.fromEntries(row.lit.split(',').map((pair) => pair.split('='))) : {},
        };
    });
}

// The window's rounding of twips to pixels, edge by edge.
export function pixelEdge(twips) {
    const pixels = twips / 15;
    return Math.trunc(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

export const neutral = lesson.neutral;

// What the message's live region says for a message and the case it is
// spoken with: the sentence as it is said, then its case; a no-break space,
// which a screen reader says nothing for, while the message is empty.
// A sentence with the contraction notation is said without it; any other as it is shown.
const notation = /\([\p{L} ]+\)/u; // "In( da)s", "I(n de)m": the letters the contraction stands for
export function announcementProblem(announcement, message, caseName) {
    if (!message) return announcement === '\u00a0' ? null : `the empty message says ${JSON.stringify(announcement)}`;
    const suffix = caseName ? ` (${caseName})` : '';
    if (!announcement.endsWith(suffix)) return `${JSON.stringify(announcement)} does not end with its case${suffix}`;
    const said = announcement.slice(0, announcement.length - suffix.length);
    if (!notation.test(message))
        return said === message ? null : `${JSON.stringify(message)} is said as ${JSON.stringify(said)}`;
    return /[()]/.test(said) || said === message ? `${JSON.stringify(message)} is said with its notation` : null;
}
// The lesson's two cases by their colours (the nominative's colour is the article table's alone).
export const caseOfColour = Object.fromEntries(['Akkusativ', 'Dativ'].map((name) => [lesson.cases[name], name]));

// The chart labels that light up.
export const chartLabels = lesson.highlightSet;

// In the page, self-contained (it is sent to each engine as text): resolves
// once the program has started. The page says so once, with the event
// sommerfugl:ready, as its window stops being busy; a waiter that comes
// after the event finds the window no longer busy. Every test and the
// benchmark wait for the page this way.
export const started = () => new Promise((resolve) => {
    const form = document.getElementById('frmSommerfugl');
    // The page's own sign, or the test platform's copy of its lesson's (platform_harness.html).
    if ((form && form.getAttribute('aria-busy') === null) || document.documentElement?.dataset.lessonStarted) resolve(true);
    else document.addEventListener('sommerfugl:ready', () => resolve(true), {once: true});
});

// ---- A page on Chromium's virtual time, which stands still until a test
// lets it run: minutes of flight take seconds, and each tick comes exactly
// at its deadline.

export class FlightPage {
    // The default screen shows the whole window at its own size, with Pause
    // and Les opp under it; ratio is the device pixel ratio, touch a phone's
    // or tablet's touch screen.
    // hash: an address within the page (#setning-8) to open it at.
    static async open(browser, {width = 800, height = 560, ratio = 1, touch = false, before, hash = ''} = {}) {
        const page = await browser.newPage();
        await page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch});
        const cdp = await page.createCDPSession();
        const flight = new FlightPage(page, cdp);
        if (before) await before(page);
        // Loading needs a little virtual time; the program starts in short
        // tasks, its WebAssembly compiled in the background, and virtual
        // time may run ahead of that: it is let run in slices until the page
        // says it has started. The clock then stands still.
        await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
        const loaded = page.goto(pageUrl + hash, {waitUntil: 'load'});
        await flight.advance(10);
        await loaded;
        let up = false;
        const ready = page.evaluate(started).then(() => {
            up = true;
        });
        for (let slice = 0; !up; slice++) {
            if (slice >= 500) throw new Error('the page did not start');
            await flight.advance(1);
        }
        await ready;
        await flight.restarted();
        return flight;
    }

    constructor(page, cdp) {
        this.page = page;
        this.cdp = cdp;
    }

    // Time zero of the flight: one period before the first tick is due.
    async restarted() {
        const due = await this.page.evaluate(() => sommerfugl.program._sommerfugl_due());
        if (!(due >= 0)) throw new Error('the page has no tick due after its start');
        this.zero = due - flightStart().interval;
    }

    now() {
        return this.page.evaluate(() => performance.now());
    }

    async advance(milliseconds) {
        if (milliseconds <= 0) return;
        const expired = new Promise((resolve) => this.cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
        await this.cdp.send('Emulation.setVirtualTimePolicy', {policy: 'advance', budget: milliseconds});
        await expired;
    }

    // Runs the flight on to just after the tick of the given trace row:
    // halfway to the next tick at the shortest period.
    async runTo(row) {
        await this.advance(this.zero + row.ms + 75 - (await this.now()));
    }

    // A click with the mouse in the middle of a control, as a user clicks.
    // (Puppeteer's own click waits for animation frames, which do not come
    // while virtual time stands still.)
    async click(id) {
        const [x, y] = await this.page.evaluate((name) => {
            const box = document.getElementById(name).getBoundingClientRect();
            return [box.x + box.width / 2, box.y + box.height / 2];
        }, id);
        await this.page.mouse.click(x, y);
    }

    ticks() {
        return this.page.evaluate(() => sommerfugl.program._sommerfugl_ticks());
    }

    // What the window shows: the message, the case it is spoken with, every
    // label's background, and the butterfly's place, size and frame.
    look() {
        return this.page.evaluate(lookInPage, chartLabels);
    }
}

// ---- Pictures compared pixel for pixel, decoded by the browser itself.

// Compares the region (width x height at 0, 0) of two PNG pictures, the
// second magnified by a whole factor; returns how many pixels differ and
// where the first difference is.
export async function comparePictures(browser, first, second, {width, height, magnify = 1}) {
    const page = await browser.newPage();
    try {
        return await page.evaluate(async (a, b, w, h, k) => {
            const pixels = async (base64) => {
                const image = new Image();
                image.src = `data:image/png;base64,${base64}`;
                await image.decode();
                const canvas = document.createElement('canvas');
                canvas.width = image.width;
                canvas.height = image.height;
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                return {width: image.width, data: context.getImageData(0, 0, image.width, image.height).data};
            };
            const [p, q] = [await pixels(a), await pixels(b)];
            let differing = 0;
            let firstDifference = null;
            for (let y = 0; y < h; y++) {
                for (let x = 0; x < w; x++) {
                    const i = (y * p.width + x) * 4;
                    const j = (Math.floor(y / k) * q.width + Math.floor(x / k)) * 4;
                    if (p.data[i] !== q.data[j] || p.data[i + 1] !== q.data[j + 1] || p.data[i + 2] !== q.data[j + 2]) {
                        differing++;
                        firstDifference ??= {x, y, first: [...p.data.slice(i, i + 3)], second: [...q.data.slice(j, j + 3)]};
                    }
                }
            }
            return {differing, firstDifference};
        }, Buffer.from(first).toString('base64'), Buffer.from(second).toString('base64'), width, height, magnify);
    } finally {
        await page.close();
    }
}

// The desktop window's picture after the given number of ticks.
export function windowPicture(ticks, file) {
    execFileSync(requireFile(paths.windowGrab), [String(ticks), file],
                 {env: {...process.env, QT_QPA_PLATFORM: 'offscreen'}, stdio: 'pipe'});
    return readFileSync(file);
}

// In the page, self-contained (it is sent to each engine as text): what the
// window shows, read in one go with its tick count: the message, what its
// live region says, every label's background, and the butterfly's place (in
// the window's pixels), size and frame (known by its pixels).
export function lookInPage(labels) {
    const hex = (css) => {
        const [r, g, b] = css.match(/\d+/g).map(Number);
        return ((b << 16) | (g << 8) | r).toString(16).toUpperCase().padStart(6, '0');
    };
    const colourOf = (id) => hex(getComputedStyle(document.getElementById(id)).backgroundColor);
    const message = document.getElementById('lblMelding');
    const fly = document.getElementById('imgFly');
    // The frame on show, known by its pixels: drawn at the picture's top
    // left, the picture clear beyond it. Its size is the frame's, as the
    // learner sees it; the place in the window's pixels.
    let frame = 0;
    let size = {width: fly.width, height: fly.height};
    if (!fly.hidden) {
        const pixels = (canvas) => canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const seen = pixels(fly);
        for (let n = 1; n <= 4; n++) {
            const picture = document.getElementById(`imgFly${n}`);
            if (picture.width > fly.width || picture.height > fly.height) continue;
            const candidate = pixels(picture);
            const shows = seen.every((value, i) => {
                const x = (i >> 2) % fly.width;
                const y = Math.floor((i >> 2) / fly.width);
                const inside = x < picture.width && y < picture.height;
                return inside ? value === candidate[(y * picture.width + x) * 4 + (i & 3)] : value === 0;
            });
            if (shows) {
                frame = n;
                size = {width: picture.width, height: picture.height};
            }
        }
    }
    const room = document.getElementById('room');
    const scale = room.getBoundingClientRect().width / room.width;
    return {
        ticks: sommerfugl.program._sommerfugl_ticks(),
        message: message.querySelector('[lang|="de"]')?.textContent ?? '',
        announcement: message.querySelector('[role="status"]')?.textContent ?? '',
        messageColour: colourOf('lblMelding'),
        colours: Object.fromEntries(labels.map((id) => [id, colourOf(id)])),
        left: Math.round(fly.offsetLeft / scale), top: Math.round(fly.offsetTop / scale),
        ...size, visible: !fly.hidden, frame,
    };
}
