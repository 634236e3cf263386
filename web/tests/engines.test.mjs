// SPDX-License-Identifier: GPL-3.0-or-later
// What a learner could notice, in every engine a school's machines may have
// (Chromium, Firefox ESR, WebKitGTK), on real time: one table of engines and
// one of checks. Each engine is launched once and shared by its checks.
// ENGINES=webkit (or firefox, chromium, or a list) runs only those engines.
import assert from 'node:assert/strict';
import {readFileSync, mkdirSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {after, before} from 'node:test';
import {PNG} from 'pngjs';
import {describeEngine, framePage, selectedEngines} from './engines.mjs';
import {checks as screenChecks, measure, screenName, screens as screenList} from './screen_checks.mjs';
import {
    caseOfColour, chartLabels, lesson, lookInPage, nativeTraceText, neutral, pageUrl, paths, pixelEdge, started,
    traceRows,
} from './support.mjs';

// Screenshots to look at, beside the page.
const screens = path.join(path.dirname(paths.page), 'test-screens');

let rows;
let server;
let served; // the paths the local web server was asked for
let httpUrl;
// The page in a frame of width x height, from the same server.
const frameUrl = (width, height) => new URL(`/frame-${width}x${height}.html`, httpUrl).href;
before(async () => {
    rows = traceRows(nativeTraceText(40));
    mkdirSync(screens, {recursive: true});
    // The page from a web server on this machine, as a school's server gives it.
    const page = readFileSync(paths.page);
    served = [];
    server = createServer((request, response) => {
        served.push(request.url);
        const frame = /^\/frame-(\d+)x(\d+)\.html$/.exec(request.url);
        if (request.url === '/sommerfugl.html') {
            response.writeHead(200, {'content-type': 'text/html; charset=utf-8'});
            response.end(page);
        } else if (frame) {
            response.writeHead(200, {'content-type': 'text/html; charset=utf-8'});
            response.end(framePage('/sommerfugl.html', Number(frame[1]), Number(frame[2])));
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    httpUrl = `http://127.0.0.1:${server.address().port}/sommerfugl.html`;
});
after(async () => {
    await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});


// Resolves once the program has started and run the given number of ticks.
const ticksRun = `(count) => (${started})().then(() => new Promise((resolve) => {
    const wait = () => {
        if (sommerfugl.program._sommerfugl_ticks() >= count) resolve(sommerfugl.program._sommerfugl_ticks());
        else setTimeout(wait, 5);
    };
    wait();
}))`;

const centreOf = (id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [box.x + box.width / 2, box.y + box.height / 2];
};

// From a fresh Start, the window as it is when the message first changes.
const firstChange = `(labels) => (${ticksRun})(1).then(() => new Promise((resolve) => {
    const read = ${lookInPage};
    document.getElementById('cmdStart').click();
    new MutationObserver((changes, observer) => {
        observer.disconnect();
        resolve(read(labels));
    }).observe(document.getElementById('lblMelding'), {childList: true, subtree: true, characterData: true});
}))`;

const lit = (colours) => Object.fromEntries(Object.entries(colours).filter(([, colour]) => colour !== neutral));

// ---- The text's sharpness: of the pixels of the prepositions' text, the
// share that is dark. Soft text is grey where sharp text is black.

const prepositions = lesson.prepositions.map(({name}) => name);

function labelBoxes(ids) {
    return ids.map((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return {left: box.left, top: box.top, right: box.right, bottom: box.bottom};
    });
}

export function darkShare(png, boxes, ratio = 1) {
    const picture = PNG.sync.read(png);
    const at = (x, y) => {
        const i = (y * picture.width + x) * 4;
        return [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
    };
    let text = 0;
    let dark = 0;
    for (const box of boxes) {
        // Inside the label, clear of its edges.
        const [left, top] = [Math.ceil(box.left * ratio) + 2, Math.ceil(box.top * ratio) + 2];
        const [right, bottom] = [Math.floor(box.right * ratio) - 2, Math.floor(box.bottom * ratio) - 2];
        const background = at(left, top);
        for (let y = top; y < bottom; y++) {
            for (let x = left; x < right; x++) {
                const pixel = at(x, y);
                const difference = Math.max(...pixel.map((value, i) => Math.abs(value - background[i])));
                if (difference < 48) continue;
                text++;
                if (0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2] < 96) dark++;
            }
        }
    }
    return {text, dark, share: text ? dark / text : 0};
}

// The least dark share of sharp text, a fixed figure from shares measured
// once on this page at 1024 x 768 with Debian's engines: sharp, Chromium
// 0.727, Firefox ESR 0.733, WebKitGTK 0.736; made soft in WebKitGTK, the
// window blurred by half a pixel 0.559, or moved a third of a pixel off the
// grid and scaled by 1.003 0.625 (Firefox blurred so keeps 0.678: the figure
// tells text gone plainly soft, not the last shade of it).
const sharpShareMinimum = 0.65;

async function sharpness(engine) {
    const view = await engine.open(pageUrl, {width: 1024, height: 768});
    try {
        await view.evaluate(ticksRun, 1);
        const shot = await view.screenshot();
        writeFileSync(path.join(screens, `${engine.name}-text-1024x768.png`), shot);
        return darkShare(shot, await view.evaluate(labelBoxes, prepositions));
    } finally {
        await view.close();
    }
}

// The lamp's cord, one pixel wide in the room's picture (its column 358,
// from the ceiling down to the lamp), still shows as a line where the room
// is drawn smaller than its own pixels: grey where it is thinner than a
// screen pixel, never gone.
async function cordShows(engine, t, width, height) {
    const framed = width < engine.minWidth;
    const view = await engine.open(framed ? httpUrl : pageUrl, {width, height, frame: framed ? frameUrl(width, height) : null});
    try {
        await view.evaluate(ticksRun, 1);
        const room = await view.evaluate(() => {
            const box = document.getElementById('room').getBoundingClientRect();
            return {left: box.left, top: box.top, scale: box.width / document.getElementById('room').width};
        });
        assert.ok(room.scale < 0.9, `the room at ${room.scale} of its size`);
        const shot = await view.screenshot();
        writeFileSync(path.join(screens, `${engine.name}-cord-${width}x${height}.png`), shot);
        const picture = PNG.sync.read(shot);
        const darkness = (x, y) => {
            const i = (y * picture.width + x) * 4;
            return 255 - (0.299 * picture.data[i] + 0.587 * picture.data[i + 1] + 0.114 * picture.data[i + 2]);
        };
        const x = Math.round(room.left + (358 + 0.5) * room.scale);
        const missing = [];
        let least = 255;
        for (let y = 20; y <= 110; y += 5) {
            const row = Math.round(room.top + (y + 0.5) * room.scale);
            const darkest = Math.max(...[-2, -1, 0, 1, 2].map((dx) => darkness(x + dx, row)));
            least = Math.min(least, darkest);
            if (darkest < 64) missing.push(y);
        }
        t.diagnostic(`${width}x${height}${framed ? ' in a frame' : ''}: room at ${room.scale.toFixed(3)}, `
                     + `the cord's faintest row ${least.toFixed(0)} of 255 dark`);
        assert.deepEqual(missing, [], `${width}x${height}: rows of the room where the cord is gone`);
    } finally {
        await view.close();
    }
}

// ---- Going from sentence to sentence.

// The trace far enough for the farewell, read once.
let longRows;
const flightRows = () => (longRows ??= traceRows(nativeTraceText(1700)));
// The first tick of sentence `number` (16: the farewell), from the lesson's sentences.
const sentenceTexts = [...lesson.zones.map((zone) => zone.sentence), lesson.farewell.sentence];
const firstRowOf = (number) => flightRows().find((row) => row.message === sentenceTexts[number - 1]);

// In the page: presses a button and reads the window at once, before the next tick can come.
const pressAndLook = `(id, labels) => {
    const read = ${lookInPage};
    document.getElementById(id).click();
    return read(labels);
}`;

// The window just after a jump shows what the flight left alone shows on that sentence's first tick.
function expectFirstTick(look, number) {
    const row = firstRowOf(number);
    assert.deepEqual({ticks: look.ticks, message: look.message, colour: look.messageColour, lit: lit(look.colours),
                      left: look.left, top: look.top, frame: look.frame},
                     {ticks: row.tick, message: row.message, colour: row.messageColour, lit: row.lit,
                      left: pixelEdge(row.left), top: pixelEdge(row.top), frame: row.frame}, `sentence ${number}`);
}

const sentenceChecks = [
    ['Neste brings the sentences in order, then the farewell; Forrige brings them back', async (engine) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        await view.evaluate(ticksRun, 1);
        // The first with the mouse, as a learner clicks.
        const [x, y] = await view.evaluate(centreOf, 'cmdNeste');
        await view.click(x, y);
        const first = await view.evaluate(lookInPage, chartLabels);
        assert.equal(first.message, sentenceTexts[0]);
        for (let number = 2; number <= 16; number++)
            expectFirstTick(await view.evaluate(pressAndLook, 'cmdNeste', chartLabels), number);
        for (let number = 15; number >= 1; number--)
            expectFirstTick(await view.evaluate(pressAndLook, 'cmdForrige', chartLabels), number);
        await view.close();
    }],

    ['the address #setning-8 opens the page at sentence 8', async (engine) => {
        const view = await engine.open(`${pageUrl}#setning-8`, {width: 1024, height: 768});
        await view.evaluate(ticksRun, 1);
        const look = await view.evaluate(lookInPage, chartLabels);
        assert.equal(look.message, lesson.zones[7].sentence);
        assert.ok(look.ticks >= firstRowOf(8).tick && look.ticks < firstRowOf(8).tick + 20, `tick ${look.ticks}`);
        await view.close();
    }],
];

// ---- The checks, each run in every engine.

const checks = [
    ['loads with no console error and no refused request, from file:// and from http://127.0.0.1', async (engine) => {
        assert.deepEqual(await engine.loadErrors(pageUrl), [], 'from file://');
        served.length = 0;
        assert.deepEqual(await engine.loadErrors(httpUrl), [], 'from http://127.0.0.1');
        // The browser asked the server for the page and nothing else (no icon).
        assert.deepEqual([...new Set(served)], ['/sommerfugl.html']);
    }],

    ['the first sentence comes at tick 11, in its colours', async (engine) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        const first = await view.evaluate(firstChange, chartLabels);
        const row = rows.find((candidate) => candidate.message !== '');
        assert.equal(row.tick, 11);
        assert.equal(first.ticks, row.tick);
        assert.equal(first.message, row.message);
        assert.equal(first.messageColour, row.messageColour);
        assert.ok(caseOfColour[first.messageColour], `a case's colour, not ${first.messageColour}`);
        assert.deepEqual(lit(first.colours), row.lit);
        writeFileSync(path.join(screens, `${engine.name}-tick-11.png`), await view.screenshot());
        await view.close();
    }],

    ['the butterfly moves along its path', async (engine) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        const seen = [];
        for (const count of [3, 9]) {
            await view.evaluate(ticksRun, count);
            seen.push(await view.evaluate(lookInPage, chartLabels));
        }
        for (const shown of seen) {
            const row = rows[shown.ticks];
            assert.deepEqual({left: shown.left, top: shown.top, frame: shown.frame, visible: shown.visible},
                             {left: pixelEdge(row.left), top: pixelEdge(row.top), frame: row.frame, visible: true},
                             `at tick ${shown.ticks}`);
        }
        assert.notDeepEqual([seen[0].left, seen[0].top], [seen[1].left, seen[1].top]);
        await view.close();
    }],

    ['Start, clicked in the middle of a sentence, starts the flight again', async (engine) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        await view.evaluate(ticksRun, 14);
        const before = await view.evaluate(lookInPage, chartLabels);
        assert.notEqual(before.message, '', 'a sentence on show');
        const [x, y] = await view.evaluate(centreOf, 'cmdStart');
        await view.click(x, y);
        const after = await view.evaluate(lookInPage, chartLabels);
        assert.ok(after.ticks < 3, `ticks ${after.ticks}`);
        assert.equal(after.message, '');
        assert.deepEqual(lit(after.colours), {});
        const row = rows[after.ticks];
        assert.deepEqual([after.left, after.top], [pixelEdge(row.left), pixelEdge(row.top)]);
        await view.close();
    }],

    ['Slutt, from the keyboard, ends the program', async (engine, t) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        await view.evaluate(ticksRun, 2);
        assert.equal(await view.evaluate(() => document.activeElement.id), 'cmdStart');
        await view.press('Tab');
        assert.equal(await view.evaluate(() => document.activeElement.id), 'cmdAvslutt');
        await view.press('Space');
        // The window closes where the browser lets the page close it (Firefox
        // does, for a tab its driver opened); elsewhere one line is left in it.
        const ended = await view.evaluate(() => ({
            text: document.getElementById('avsluttet')?.textContent, due: sommerfugl.program._sommerfugl_due(),
            ticks: sommerfugl.program._sommerfugl_ticks(),
        })).catch(async (error) => {
            if (await view.isClosed()) return null;
            throw error;
        });
        if (ended === null) {
            t.diagnostic('the window closed');
            return;
        }
        assert.deepEqual({text: ended.text, due: ended.due}, {text: 'Programmet er avsluttet.', due: -1});
        await new Promise((resolve) => setTimeout(resolve, 400));
        assert.equal(await view.evaluate(() => sommerfugl.program._sommerfugl_ticks()), ended.ticks, 'no tick after the end');
        await view.close();
    }],

    // The screens of a learner's devices, as far as the engine's driver can
    // make them: WebKit's window is never narrower than about 447 px and
    // takes the display's pixel ratio, so it shows every screen at 1x, and
    // the phones held upright in a frame of their size, as a learning
    // platform shows the page.
    ['every screen: text large enough, nothing sideways, the butterfly and the sentence in view, buttons to hit',
     async (engine, t) => {
         const faults = [];
         for (const screen of screenList) {
             const name = `${screen.name}, ${screenName(screen)}`;
             const ratio = engine.ratios.includes(screen.ratio) ? screen.ratio : 1;
             const framed = screen.width < engine.minWidth;
             const view = await engine.open(framed ? httpUrl : pageUrl, {
                 width: screen.width, height: screen.height, ratio, touch: screen.touch,
                 frame: framed ? frameUrl(screen.width, screen.height) : null,
             });
             await view.evaluate(ticksRun, 1); // the butterfly in the room, the message box beside it
             const m = await measure(view);
             writeFileSync(path.join(screens, `${engine.name}-${screenName({...screen, ratio})}.png`),
                           await view.screenshot());
             await view.close();
             t.diagnostic(`${name} at ${ratio}x${framed ? ' in a frame' : ''}: smallest text ${m.smallest.size.toFixed(1)} px (${m.smallest.id}), `
                          + `buttons ${Object.values(m.targets).map((b) => `${b.width.toFixed(0)}x${b.height.toFixed(0)}`)
                              .join(' ')}, ${m.coarse ? 'touch' : 'mouse'}`);
             for (const [check, run] of Object.entries(screenChecks)) {
                 const fault = run(m, screen);
                 if (fault) faults.push(`${name}: ${check}: ${fault}`);
             }
         }
         assert.deepEqual(faults, []);
     }],

    // The room shown smaller than its own pixels, as on a phone at 1x,
    // sideways and upright (in WebKit, in a frame).
    ['the lamp\'s cord shows in a room drawn smaller than its own pixels', async (engine, t) => {
        for (const [width, height] of [[844, 390], [390, 844]]) await cordShows(engine, t, width, height);
    }],

    // When practice asks, its question comes into view with the sentence and
    // what answers it, the page scrolled where it had to be, none of them
    // under the room and the panel where those stay in view: the case's two
    // answers, or the article's choice and the chart's twelve cells (where
    // nothing stays in view and the sentence is too far above the last of
    // them to show with it, the question and the answers). On a
    // laptop's 1280 x 1024 at 200 % zoom, 640 x 512 CSS pixels (at 2x where
    // the driver makes that, WebKit's at 1x), and on a phone held upright
    // (in WebKit, in a frame).
    ['practice\'s question, the sentence and the answers in view together when asked, at 640 x 512 and on a phone', async (engine, t) => {
        const faults = [];
        for (const [width, height, ratio, article] of [[640, 512, 2, false], [640, 512, 2, true], [390, 844, 1, false],
                                                       [390, 844, 1, true]]) {
            const shown = engine.ratios.includes(ratio) ? ratio : 1;
            const framed = width < engine.minWidth;
            const view = await engine.open(framed ? httpUrl : pageUrl, {width, height, ratio: shown,
                                                                       frame: framed ? frameUrl(width, height) : null});
            await view.evaluate(ticksRun, 1);
            const asked = await view.evaluate(`(article) => new Promise((resolve) => {
                window.scrollTo(0, document.documentElement.scrollHeight); // the learner has scrolled to the nouns
                document.getElementById('cmdOv').click();
                if (article) document.querySelector('#ovelse .kinds [role="radio"]:last-child').click();
                document.getElementById('cmdNeste').click();
                const answers = () => [...document.querySelectorAll(article ? '#ovelse .kinds button, .article > button'
                                                                            : '#ovelse .answers button')];
                const look = () => {
                    if (!document.querySelector(article ? '.article > button' : '#ovelse .answers button')) return setTimeout(look, 20);
                    requestAnimationFrame(() => requestAnimationFrame(() => {
                        const parts = [document.querySelector('#ovelse p'), document.getElementById('lblMelding'), ...answers()];
                        // Where nothing stays in view, the sentence may be too far above the last answer to show with it.
                        const tall = !document.documentElement.hasAttribute('data-pinned')
                            && parts.at(-1).getBoundingClientRect().bottom - parts[1].getBoundingClientRect().top > innerHeight;
                        resolve({width: innerWidth, height: innerHeight, tall, parts: parts.map((part) => {
                            const box = part.getBoundingClientRect();
                            // What shows at its middle: itself, or what lies over it.
                            const over = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
                            return {id: part.id || part.getAttribute('aria-label') || part.textContent, top: box.top, bottom: box.bottom,
                                    left: box.left, right: box.right,
                                    under: over && !part.contains(over) ? over.id || over.closest('[id]')?.id || over.localName : null};
                        })});
                    }));
                };
                look();
            })`, article);
            const name = `${width}x${height}-${shown}x-${article ? 'artikkel' : 'kasus'}`;
            writeFileSync(path.join(screens, `${engine.name}-practice-${name}.png`), await view.screenshot());
            await view.close();
            t.diagnostic(`${name}${framed ? ' in a frame' : ''}: ${asked.parts.slice(0, 3).map((p) => `${p.id} ${p.top.toFixed(0)}-${p.bottom.toFixed(0)}`).join(', ')}, `
                         + `last ${asked.parts.at(-1).top.toFixed(0)}-${asked.parts.at(-1).bottom.toFixed(0)}`);
            if (asked.tall) t.diagnostic(`${name}: the sentence and the last answer do not fit together: the question and the answers are`);
            for (const p of asked.parts) {
                if (asked.tall && p.id === 'lblMelding') continue;
                if (p.top < 0 || p.left < 0 || p.bottom > asked.height + 0.5 || p.right > asked.width + 0.5)
                    faults.push(`${name}: ${p.id} outside the ${asked.width} x ${asked.height} view: ${p.top.toFixed(0)}-${p.bottom.toFixed(0)}`);
                else if (p.under) faults.push(`${name}: ${p.id} under ${p.under}`);
            }
        }
        assert.deepEqual(faults, []);
    }],

    ['the chart\'s text is sharp, at 1024 x 768', async (engine, t) => {
        const measured = await sharpness(engine);
        t.diagnostic(`dark share of the prepositions' text pixels: ${measured.share.toFixed(3)} `
                     + `(${measured.dark} of ${measured.text}); sharp text has at least ${sharpShareMinimum}`);
        assert.ok(measured.text > 500, `too few text pixels to judge: ${JSON.stringify(measured)}`);
        assert.ok(measured.share >= sharpShareMinimum, `${measured.share.toFixed(3)}, under ${sharpShareMinimum}`);
    }],
];

for (const name of selectedEngines()) {
    describeEngine(name, [...checks, ...sentenceChecks]);
}
