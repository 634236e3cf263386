// SPDX-License-Identifier: GPL-3.0-or-later
// What a learner meets on each screen, measured on a page handle (anything
// with puppeteer's `evaluate`), so that the same checks serve every engine:
// the smallest text drawn, sideways scrolling, the butterfly and the
// sentence in view together, the size of the buttons to hit, and axe-core's
// verdict.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

// The screens the page is checked on. ratio: device pixels per CSS pixel;
// touch: a touch screen (pointer: coarse), whose buttons must take a finger
// (an engine that cannot emulate one shows a fine pointer);
// smallest: the least size of its smallest text in CSS pixels; zoomOf: the
// screen this one is at 200 % browser zoom.
export const screens = [
    {name: 'phone, portrait', width: 390, height: 844, ratio: 3, touch: true, smallest: 14},
    {name: 'small phone', width: 360, height: 640, ratio: 3, touch: true, smallest: 14},
    {name: 'phone, landscape', width: 844, height: 390, ratio: 3, touch: true, smallest: 12},
    {name: 'narrowest phone', width: 320, height: 568, ratio: 2, touch: true, smallest: 14},
    {name: 'tablet', width: 1024, height: 768, ratio: 1, touch: true, smallest: 11},
    {name: 'desktop', width: 1920, height: 1080, ratio: 1, touch: false, smallest: 11},
    {name: 'laptop', width: 1280, height: 800, ratio: 1, touch: false, smallest: 11},
    {name: 'laptop at 200 % zoom', width: 640, height: 400, ratio: 2, touch: false, smallest: 11, zoomOf: 'laptop'},
];

// Screens zoomed to 200 %, where the room and the panel must leave the
// chart room to show: 1280 x 1024, 1280 x 720 and 1366 x 768 (zoomOf: the
// screen unzoomed, as a width and height).
export const zoomedScreens = [
    {name: '1280 x 1024 at 200 %', width: 640, height: 512, ratio: 2, touch: false, smallest: 11, zoomOf: [1280, 1024]},
    {name: '1280 x 720 at 200 %', width: 640, height: 360, ratio: 2, touch: false, smallest: 11, zoomOf: [1280, 720]},
    {name: '1366 x 768 at 200 %', width: 683, height: 384, ratio: 2, touch: false, smallest: 11, zoomOf: [1366, 768]},
];

// A wide laptop and a tablet held upright at 2x, beside the screens above.
export const moreScreens = [
    {name: 'wide laptop', width: 1366, height: 768, ratio: 1, touch: false, smallest: 11},
    {name: 'tablet, portrait', width: 768, height: 1024, ratio: 2, touch: true, smallest: 11},
];

export const screenName = ({width, height, ratio}) => `${width}x${height}@${ratio}x`;

// Everything the checks need, measured in the page in one go: at the top of
// the page, and again scrolled as far down and right as it goes.
export function measure(page) {
    return page.evaluate(() => {
        const root = document.documentElement;
        const view = {width: root.clientWidth, height: window.innerHeight};
        const rectOf = (id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return {left: box.left, top: box.top, right: box.right, bottom: box.bottom};
        };
        const inView = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= view.width + 0.5
            && r.bottom <= view.height + 0.5 && r.right > r.left && r.bottom > r.top;
        // The text drawn, element by element: its font size as the screen
        // shows it, transforms included; text meant only for a screen reader
        // is left out.
        let smallest = {size: Infinity, id: ''};
        for (const element of document.querySelectorAll('main *')) {
            const own = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.data.trim());
            if (!own || element.closest('.spoken') || element.getClientRects().length === 0) continue;
            const style = getComputedStyle(element);
            if (style.visibility !== 'visible') continue;
            let drawn = 1; // the scale of every transform on the way up
            for (let up = element; up; up = up.parentElement) {
                const transform = getComputedStyle(up).transform;
                if (transform && transform !== 'none') {
                    const matrix = new DOMMatrixReadOnly(transform);
                    drawn *= Math.hypot(matrix.a, matrix.b);
                }
            }
            const size = parseFloat(style.fontSize) * drawn;
            if (size < smallest.size) smallest = {size, id: element.id || element.localName};
        }
        const together = () => {
            const parts = {room: rectOf('room'), butterfly: rectOf('imgFly'), message: rectOf('lblMelding')};
            return {all: Object.values(parts).every(inView), parts};
        };
        const atTop = together();
        window.scrollTo(root.scrollWidth, root.scrollHeight);
        const scrolled = {x: window.scrollX, y: window.scrollY, ...together()};
        window.scrollTo(0, 0);
        // Practice's answers too, while a question is on show.
        const targets = Object.fromEntries(['cmdStart', 'cmdAvslutt', 'cmdPause', 'cmdLesOpp', 'cmdForrige', 'cmdNeste',
                                            'cmdSetninger', 'cmdOv', 'cmdDativ', 'cmdAkkusativ']
            .filter((id) => document.getElementById(id)).map((id) => {
            const r = rectOf(id);
            return [id, {width: r.right - r.left, height: r.bottom - r.top}];
        }));
        return {
            view, ratio: window.devicePixelRatio, coarse: matchMedia('(pointer: coarse)').matches,
            scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
            smallest, atTop, scrolled, targets,
        };
    });
}

// The checks on one screen's measures; each returns what is wrong, or nothing.
export const checks = {
    'smallest text': (m, screen) => (m.smallest.size >= screen.smallest - 0.01 ? null
        : `the smallest text (${m.smallest.id}) is ${m.smallest.size.toFixed(1)} px, below ${screen.smallest}`),
    'no sideways scrolling': (m) => (m.scrollWidth <= m.view.width && m.scrolled.x === 0 ? null
        : `the page is ${m.scrollWidth} px wide on a screen of ${m.view.width} and scrolls ${m.scrolled.x} px sideways`),
    'the butterfly and the sentence in view together': (m) => (m.atTop.all && m.scrolled.all ? null
        : `at the top: ${JSON.stringify(m.atTop)}; scrolled ${m.scrolled.y} px down: ${JSON.stringify(m.scrolled)}`),
    // On a touch screen as the page sees it (pointer: coarse).
    'buttons large enough to hit': (m) => {
        const least = m.coarse ? 44 : 24;
        const small = Object.entries(m.targets).filter(([, t]) => t.width < least - 0.01 || t.height < least - 0.01);
        return small.length === 0 ? null : `below ${least} x ${least}: ${JSON.stringify(Object.fromEntries(small))}`;
    },
};

// Zoom makes the text larger on the screen, as on any page: its size in
// device pixels, against the same screen unzoomed.
export function zoomGrowth(zoomed, unzoomed) {
    return (zoomed.smallest.size * zoomed.ratio) / (unzoomed.smallest.size * unzoomed.ratio);
}

// ---- axe-core, run in the page (its source sent as a script, which the
// page's policy allows since it does not come as an element).

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Runs axe on the whole document; `wait` lets time pass while it works
// (for a page whose clock stands still). Returns the violations and the
// results axe cannot decide ("needs review"), each with the elements.
export async function runAxe(page, {wait = null} = {}) {
    await page.evaluate(axeSource);
    await page.evaluate(() => {
        window.axeResults = null;
        window.axe.run(document, {resultTypes: ['violations', 'incomplete']})
            .then((results) => { window.axeResults = results; }, (error) => { window.axeResults = {error: String(error)}; });
    });
    for (let turn = 0; turn < 200; turn++) {
        const done = await page.evaluate(() => window.axeResults !== null);
        if (done) break;
        if (wait) await wait(20);
        else await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const results = await page.evaluate(() => window.axeResults);
    if (!results) throw new Error('axe did not finish');
    if (results.error) throw new Error(`axe: ${results.error}`);
    const summary = (list) => list.map((rule) => ({
        id: rule.id, impact: rule.impact, targets: rule.nodes.map((node) => node.target.join(' ')),
    }));
    return {violations: summary(results.violations), incomplete: summary(results.incomplete)};
}

// ---- A reader's own text spacing (line height 1.5, letter spacing 0.12 em,
// word spacing 0.16 em, as a user style sets it), and then every word of the
// window whole, in view and clear of every other.
function addTextSpacing() {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }');
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}

// On the page as it stands, or on every page from when it opens.
export const applyTextSpacing = (page) => page.evaluate(addTextSpacing);
export const applyTextSpacingOnOpen = (page) => page.evaluateOnNewDocument(addTextSpacing);

// The size of every label's and button's text, by its id.
export function textSizes(page) {
    return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('main .label, main button')]
        .map((element) => [element.id, parseFloat(getComputedStyle(element).fontSize)])));
}

// Scrolled from the top of the page to its bottom, a step at a time: the
// labels and buttons that never show whole, in view and uncovered (each
// point near its corners and at its middle the topmost thing there).
export function labelsNeverSeen(page) {
    return page.evaluate(() => {
        const root = document.documentElement;
        const elements = [...document.querySelectorAll('main .label, main button')];
        const unseen = new Set(elements.map((element) => element.id));
        const uncovered = (element) => {
            const r = element.getBoundingClientRect();
            // (Half a pixel of leeway: the page's height is a whole number of pixels, its parts' need not be.)
            if (r.top < -0.5 || r.left < -0.5 || r.bottom > window.innerHeight + 0.5 || r.right > root.clientWidth + 0.5)
                return false;
            const inset = Math.min(3, r.width / 4, r.height / 4);
            return [[r.left + inset, r.top + inset], [r.right - inset, r.top + inset], [r.left + inset, r.bottom - inset],
                    [r.right - inset, r.bottom - inset], [(r.left + r.right) / 2, (r.top + r.bottom) / 2]]
                .every(([x, y]) => element.contains(document.elementFromPoint(x, y)));
        };
        const last = root.scrollHeight - window.innerHeight;
        for (let y = 0; ; y = Math.min(last, y + 8)) {
            window.scrollTo(0, y);
            for (const element of elements) if (unseen.has(element.id) && uncovered(element)) unseen.delete(element.id);
            if (y >= last) break;
        }
        window.scrollTo(0, 0);
        return [...unseen];
    });
}

export function textSpacingFaults(page) {
    return page.evaluate(() => {
        const view = document.documentElement.clientWidth;
        const texts = [];
        for (const element of document.querySelectorAll('main .label, main button')) {
            const node = [...element.childNodes].find((child) => child.nodeType === Node.TEXT_NODE && child.data.trim())
                ?? element.querySelector('[lang|="de"]')?.firstChild;
            if (!node) continue;
            const range = document.createRange();
            range.selectNodeContents(node);
            texts.push({id: element.id, element, rects: [...range.getClientRects()]});
        }
        const faults = [];
        for (const {id, element, rects} of texts) {
            for (let parent = element.parentElement; parent && parent.localName !== 'main'; parent = parent.parentElement) {
                if (getComputedStyle(parent).overflow !== 'visible') faults.push(`${id} is cut off by ${parent.id}`);
            }
            if (getComputedStyle(element).overflow !== 'visible') faults.push(`${id} cuts off its own text`);
            if (rects.some((r) => r.left < -1 || r.right > view + 1)) faults.push(`${id} runs off the screen`);
            const box = element.getBoundingClientRect();
            if (rects.some((r) => r.left < box.left - 1 || r.right > box.right + 1 || r.top < box.top - 1
                           || r.bottom > box.bottom + 1))
                faults.push(`${id} runs past its box`);
        }
        const meet = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
        for (let i = 0; i < texts.length; i++)
            for (let j = i + 1; j < texts.length; j++)
                if (texts[i].rects.some((a) => texts[j].rects.some((b) => meet(a, b))))
                    faults.push(`${texts[i].id} runs into ${texts[j].id}`);
        return faults;
    });
}
