// SPDX-License-Identifier: GPL-3.0-or-later
// The window on screens of every size: where it fits it shows whole, in
// proportion, its pictures crisp and its room the desktop window's picture
// pixel for pixel; on every screen its text is large enough, nothing
// scrolls sideways, the butterfly and the sentence share the screen, the
// buttons take a finger, and axe-core finds nothing.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {
    applyTextSpacing, applyTextSpacingOnOpen, checks, labelsNeverSeen, measure, moreScreens, runAxe, screenName,
    screens as screenList, textSizes, textSpacingFaults, zoomedScreens, zoomGrowth,
} from './screen_checks.mjs';
import {
    FlightPage, comparePictures, launch, layout, lesson, nativeTraceText, paths, traceRows, windowPicture,
} from './support.mjs';

// Screenshots to look at, beside the page.
const screens = path.join(path.dirname(paths.page), 'test-screens');
let browser;
let rows;
let scratch;
// The room (the scene beside the chart, as tall as the window) and the whole window, in the window's pixels.
let room;
let client;
before(async () => {
    ({client} = layout());
    room = {width: layout().scene.width, height: client.height};
    rows = traceRows(nativeTraceText(1600));
    browser = await launch();
    mkdirSync(screens, {recursive: true});
    scratch = mkdtempSync(path.join(tmpdir(), 'sommerfugl-web-'));
});
after(async () => {
    await browser?.close();
    rmSync(scratch, {recursive: true, force: true});
});

// The butterfly in the room, with a sentence on show (the fourth).
const cruising = () => rows.find((row) => row.message === lesson.zones[3].sentence);

async function roomShot(flight, {x = 0, y = 0, scale = 1} = {}) {
    return flight.page.screenshot({clip: {x, y, width: room.width * scale, height: room.height * scale}});
}

// Where the window stands on the page, and its scale.
const windowBox = (flight) => flight.page.evaluate((width) => {
    const box = document.getElementById('window').getBoundingClientRect();
    return {x: box.left, y: box.top, right: box.right, bottom: box.bottom, scale: box.width / width};
}, client.width);

test('where it fits, the whole window shows in proportion, without scrolling, the page\'s buttons under it', async (t) => {
    for (const [width, height] of [[1920, 1080], [1280, 800], [1024, 768], [800, 560]]) {
        await t.test(`${width} x ${height}`, async () => {
            const flight = await FlightPage.open(browser, {width, height});
            await flight.runTo(cruising());
            const shown = await flight.page.evaluate(() => {
                const root = document.documentElement;
                const bar = ['cmdPause', 'cmdLesOpp', 'cmdForrige', 'cmdNeste', 'cmdSetninger', 'cmdOv']
                    .map((id) => document.getElementById(id).getBoundingClientRect());
                return {scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
                        pauseTop: Math.min(...bar.map((r) => r.top)), pauseBottom: Math.max(...bar.map((r) => r.bottom)),
                        barLeft: Math.min(...bar.map((r) => r.left)), barRight: Math.max(...bar.map((r) => r.right))};
            });
            const box = await windowBox(flight);
            await flight.page.screenshot({path: path.join(screens, `whole-${width}x${height}.png`)});
            assert.ok(shown.scrollWidth <= width && shown.scrollHeight <= height, JSON.stringify(shown));
            assert.ok(box.x >= 0 && box.y >= 0 && box.right <= width && shown.pauseBottom <= height,
                      JSON.stringify({box, shown}));
            assert.ok(shown.pauseTop >= box.bottom - 0.01 && shown.barLeft >= box.x - 0.01 && shown.barRight <= box.right + 0.01,
                      'the page\'s buttons stand under the window');
            const [w, h] = [box.right - box.x, box.bottom - box.y];
            assert.ok(Math.abs(w / h - client.width / client.height) < 0.005, `proportions ${w} x ${h}`);
            // As large as the screen allows, or at most a sixth smaller for
            // whole device pixels per picture pixel.
            assert.ok(Math.max(w / width, (shown.pauseBottom - box.y) / height) >= 5 / 6 - 0.001, `size ${w} x ${h}`);
            await flight.page.close();
        });
    }
});

test('on a large screen every picture pixel is a whole block of screen pixels', async () => {
    const row = cruising();
    const small = await FlightPage.open(browser);
    await small.runTo(row);
    const original = await roomShot(small, await windowBox(small));
    await small.page.close();

    const large = await FlightPage.open(browser, {width: 1920, height: 1080});
    await large.runTo(row);
    const at = await windowBox(large);
    assert.equal(at.scale, 2);
    const magnified = await roomShot(large, at);
    await large.page.close();
    const result = await comparePictures(browser, magnified, original,
                                         {width: 2 * room.width, height: 2 * room.height, magnify: 2});
    assert.deepEqual(result, {differing: 0, firstDifference: null});
});

test('the room is the desktop window\'s picture, pixel for pixel', async (t) => {
    const landing = rows.find((row) => row.interval === 600);
    for (const [name, row] of [['cruising', cruising()], ['on the table', landing], ['just started', rows[1]]]) {
        await t.test(`${name} (tick ${row.tick})`, async () => {
            const flight = await FlightPage.open(browser);
            await flight.runTo(row);
            const at = await windowBox(flight);
            assert.equal(at.scale, 1);
            const page = await roomShot(flight, at);
            await flight.page.close();
            const desktop = windowPicture(row.tick, path.join(scratch, `window-${row.tick}.png`));
            writeFileSync(path.join(screens, `room-${row.tick}.png`), page);
            const result = await comparePictures(browser, page, desktop, room);
            assert.deepEqual(result, {differing: 0, firstDifference: null});
        });
    }
});

// ---- Every screen a learner may have: phones both ways, the narrowest
// width, a tablet, a desktop and a laptop, and the laptop at 200 % zoom.

test('on every screen the text is large enough, nothing scrolls sideways, the butterfly and the sentence share the screen, and the buttons take a finger', async (t) => {
    const measured = new Map();
    for (const screen of screenList) {
        await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
            const flight = await FlightPage.open(browser, screen);
            await flight.runTo(cruising());
            const m = await measure(flight.page);
            measured.set(screen.name, m);
            await flight.page.screenshot({path: path.join(screens, `${screenName(screen)}.png`)});
            assert.equal(m.coarse, screen.touch, 'a touch screen has a coarse pointer');
            const faults = Object.entries(checks).map(([name, check]) => [name, check(m, screen)])
                .filter(([, fault]) => fault);
            assert.deepEqual(faults, [], JSON.stringify({smallest: m.smallest, targets: m.targets}));
            console.log(`# ${screenName(screen)}: smallest text ${m.smallest.size.toFixed(1)} px (${m.smallest.id}), ` +
                        `buttons ${Object.values(m.targets).map((b) => `${b.width.toFixed(0)}x${b.height.toFixed(0)}`).join(' ')}, ` +
                        `page ${m.scrollWidth}x${m.scrollHeight}`);
            await flight.page.close();
        });
    }
    for (const screen of screenList.filter((s) => s.zoomOf)) {
        await t.test(`zoom enlarges: ${screen.name}`, () => {
            const growth = zoomGrowth(measured.get(screen.name), measured.get(screen.zoomOf));
            console.log(`# ${screen.name}: text ${growth.toFixed(2)} times as large on the screen`);
            assert.ok(growth >= 1.8, `text only ${growth.toFixed(2)} times as large`);
        });
    }
});

// The page lays itself out again when the browser tells it of a change of
// size or of pixel ratio, which it does in its own time: from its own
// process, on the machine's time, not the page's virtual time. The page's
// time runs on 20 ms at a time while the test waits, for up to half a
// minute of the machine's (on a loaded machine the news took longer than
// the second of the page's time that was once waited for).
async function laidOutFor(flight, {width, ratio}) {
    const until = Date.now() + 30000;
    for (;;) {
        const laidOut = await flight.page.evaluate(() => [sommerfugl.layout().screen.width, sommerfugl.layout().screen.ratio]);
        if (laidOut[0] === width && laidOut[1] === ratio) return;
        if (Date.now() > until) throw new Error(`the page was not laid out again for ${width} px at ${ratio}x`);
        await flight.advance(20);
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}

// A change of size (a phone turned, a window narrowed, zoom) lays the page out again.
test('turning the phone lays the page out again', async () => {
    const [portrait, landscape] = [screenList[0], screenList[2]];
    const flight = await FlightPage.open(browser, portrait);
    await flight.runTo(cruising());
    const mode = () => flight.page.evaluate(() => sommerfugl.layout().mode);
    assert.equal(await mode(), 'above');
    await flight.page.setViewport({width: landscape.width, height: landscape.height, deviceScaleFactor: 3,
                                   isMobile: true, hasTouch: true});
    await laidOutFor(flight, landscape);
    assert.equal(await mode(), 'beside');
    const m = await measure(flight.page);
    assert.deepEqual(Object.entries(checks).map(([, check]) => check(m, landscape)).filter(Boolean), []);
    await flight.page.close();
});

// Zoom in the browser on a laptop and on a large screen: the text grows
// with the zoom, as on any page, while the butterfly and the sentence stay
// in view and nothing scrolls sideways.
test('browser zoom enlarges the text as far as it zooms', async (t) => {
    for (const screen of screenList.filter((s) => s.name === 'laptop' || s.name === 'desktop')) {
        await t.test(screenName(screen), async () => {
            const flight = await FlightPage.open(browser, screen);
            await flight.runTo(cruising());
            const unzoomed = await measure(flight.page);
            for (const zoom of [1.25, 1.5, 2]) {
                const zoomed = {...screen, width: Math.round(screen.width / zoom), height: Math.round(screen.height / zoom),
                                ratio: zoom};
                await flight.page.setViewport({width: zoomed.width, height: zoomed.height, deviceScaleFactor: zoom});
                await laidOutFor(flight, zoomed);
                const m = await measure(flight.page);
                const growth = zoomGrowth(m, unzoomed);
                console.log(`# ${screenName(screen)} at ${zoom * 100} %: text ${growth.toFixed(2)} times as large`);
                assert.ok(growth >= 0.9 * zoom, `at ${zoom * 100} % the text is only ${growth.toFixed(2)} times as large`);
                assert.deepEqual(Object.entries(checks).map(([, check]) => check(m, zoomed)).filter(Boolean), []);
            }
            await flight.page.close();
        });
    }
});

// The longest sentence on show, with the reader's own spacing.
test('with a reader\'s own text spacing no word is cut off or runs into another', async (t) => {
    const longest = rows.reduce((a, b) => (b.message.length > a.message.length ? b : a));
    for (const screen of screenList.filter((s) => ['phone, portrait', 'narrowest phone', 'laptop', 'tablet'].includes(s.name))) {
        await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
            // The reader's style is there when the page opens.
            const flight = await FlightPage.open(browser, {...screen, before: applyTextSpacingOnOpen});
            await flight.runTo(rows[longest.tick + 1]);
            assert.deepEqual(await textSpacingFaults(flight.page), []);
            await flight.page.close();
        });
    }
});

// The same spacing, applied to a page that is already open: every text is
// fitted again at once, never smaller than it was, and Fortsett (Pause once
// pressed) fits its button too.
test('a reader\'s own text spacing applied to an open page is fitted at once, no text smaller than before', async (t) => {
    const longest = rows.reduce((a, b) => (b.message.length > a.message.length ? b : a));
    // 1024 x 768 with a mouse shows the whole window; with a touch screen the room and the chart apart.
    const tablet = screenList.find((s) => s.name === 'tablet');
    for (const screen of [screenList[0], tablet, {...tablet, name: '1024 x 768 with a mouse', touch: false}]) {
        await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
            const flight = await FlightPage.open(browser, screen);
            await flight.runTo(rows[longest.tick + 1]);
            const before = await textSizes(flight.page);
            await applyTextSpacing(flight.page);
            await flight.advance(20);
            assert.deepEqual(await textSpacingFaults(flight.page), []);
            const after = await textSizes(flight.page);
            const smaller = Object.keys(before).filter((id) => after[id] < before[id] - 0.01)
                .map((id) => `${id}: ${before[id]} -> ${after[id]} px`);
            assert.deepEqual(smaller, []);
            assert.deepEqual(await labelsNeverSeen(flight.page), [], 'labels never seen uncovered, spaced');
            await flight.click('cmdPause');
            assert.equal(await flight.page.evaluate(() => document.getElementById('cmdPause').textContent), 'Fortsett');
            assert.deepEqual(await textSpacingFaults(flight.page), []);
            await flight.page.screenshot({path: path.join(screens, `spaced-${screenName(screen)}${screen.touch ? '-touch' : ''}.png`)});
            await flight.page.close();
        });
    }
});

// Scrolled from top to bottom, every label shows whole and uncovered: on
// every screen, and zoomed to 200 % on a laptop's, where what stays pinned
// must leave the chart room to show.
test('scrolled from top to bottom, every label shows uncovered on every screen', async (t) => {
    for (const screen of [...screenList, ...moreScreens, ...zoomedScreens]) {
        await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
            // A zoomed screen opens unzoomed, then zooms, as a learner does it.
            const unzoomed = typeof screen.zoomOf === 'string' ? screenList.find((s) => s.name === screen.zoomOf)
                : screen.zoomOf && {width: screen.zoomOf[0], height: screen.zoomOf[1]};
            const {width, height} = unzoomed ?? screen;
            const flight = await FlightPage.open(browser, {...screen, width, height, ratio: screen.zoomOf ? 1 : screen.ratio});
            await flight.runTo(cruising());
            if (screen.zoomOf) {
                await flight.page.setViewport({width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio});
                await laidOutFor(flight, screen);
                assert.equal(await flight.page.evaluate(() => sommerfugl.layout().screen.zoom), screen.ratio);
            }
            assert.deepEqual(await labelsNeverSeen(flight.page), []);
            await flight.page.screenshot({path: path.join(screens, `scrolled-${screenName(screen)}.png`)});
            await flight.page.close();
        });
    }
});

// A relayout writes the root's mode and a few custom properties, and
// nothing on any control: from a laptop to a phone and back, no control's
// style changes (the flight held, so that the butterfly and the colours
// stand still). The phone's size without its touch screen: puppeteer
// reloads the page to change that.
test('a relayout changes the style of no control', async () => {
    const laptop = screenList.find((s) => s.name === 'laptop');
    const phone = {...screenList[0], touch: false};
    const flight = await FlightPage.open(browser, laptop);
    await flight.runTo(cruising());
    await flight.page.keyboard.press('p');
    await flight.page.evaluate(() => {
        window.styleChanges = [];
        new MutationObserver((records) => window.styleChanges.push(...records.map((r) => r.target.id || r.target.className)))
            .observe(document.getElementById('frmSommerfugl'), {attributes: true, attributeFilter: ['style'], subtree: true});
    });
    const modes = [await flight.page.evaluate(() => sommerfugl.layout().mode)];
    for (const screen of [phone, laptop]) {
        await flight.page.setViewport({width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio,
                                       isMobile: screen.touch, hasTouch: screen.touch});
        await laidOutFor(flight, screen);
        modes.push(await flight.page.evaluate(() => sommerfugl.layout().mode));
        const m = await measure(flight.page);
        assert.deepEqual(Object.entries(checks).map(([, check]) => check(m, screen)).filter(Boolean), [], screen.name);
    }
    assert.deepEqual(modes, ['whole', 'above', 'whole']);
    assert.deepEqual(await flight.page.evaluate(() => window.styleChanges), []);
    await flight.page.close();
});

// ---- axe-core on every screen and after Slutt.

test('axe-core finds nothing on any screen, nor after Slutt', async (t) => {
    const articleCells = /^#lbl[MFNP][NAD]$/;
    for (const screen of screenList) {
        await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
            const flight = await FlightPage.open(browser, screen);
            await flight.runTo(cruising());
            const results = await runAxe(flight.page, {wait: (ms) => flight.advance(ms)});
            assert.deepEqual(results.violations, []);
            const onArticles = results.incomplete.filter((rule) => rule.targets.some((target) => articleCells.test(target)));
            assert.deepEqual(onArticles, [], 'nothing left for review on the articles');
            if (results.incomplete.length) console.log(`# ${screenName(screen)} needs review: ${JSON.stringify(results.incomplete)}`);
            await flight.page.close();
        });
    }
    await t.test('after Slutt', async () => {
        const flight = await FlightPage.open(browser);
        await flight.runTo(cruising());
        await flight.click('cmdAvslutt');
        const results = await runAxe(flight.page, {wait: (ms) => flight.advance(ms)});
        assert.deepEqual(results.violations, []);
        await flight.page.close();
    });
});
