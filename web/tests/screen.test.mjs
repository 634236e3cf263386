// SPDX-License-Identifier: GPL-3.0-or-later
// The window on screens of every size: it fits without scroll bars and
// keeps its proportions, its pictures stay crisp, and its room is the
// desktop window's picture pixel for pixel.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {FlightPage, comparePictures, launch, nativeTraceText, paths, traceRows, windowPicture} from './support.mjs';

// Screenshots to look at, beside the page.
const screens = path.join(path.dirname(paths.page), 'test-screens');
let browser;
let rows;
let scratch;
before(async () => {
    rows = traceRows(nativeTraceText(1600));
    browser = await launch();
    mkdirSync(screens, {recursive: true});
    scratch = mkdtempSync(path.join(tmpdir(), 'sommerfugl-web-'));
});
after(async () => {
    await browser?.close();
    rmSync(scratch, {recursive: true, force: true});
});

// The butterfly in the room, with a sentence on show.
const cruising = () => rows.find((row) => row.message.startsWith('In der Vase'));

async function roomShot(flight, {x = 0, y = 0, scale = 1} = {}) {
    return flight.page.screenshot({clip: {x, y, width: 600 * scale, height: 506 * scale}});
}

test('the window fits the screen, whole and in proportion, without scrolling', async (t) => {
    for (const [width, height] of [[1920, 1080], [1024, 768], [844, 390]]) {
        await t.test(`${width} x ${height}`, async () => {
            const flight = await FlightPage.open(browser, {width, height});
            await flight.runTo(cruising());
            const shown = await flight.page.evaluate(() => {
                const box = document.getElementById('frmSommerfugl').getBoundingClientRect();
                const root = document.documentElement;
                return {
                    scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
                    left: box.left, top: box.top, right: box.right, bottom: box.bottom,
                };
            });
            await flight.page.screenshot({path: path.join(screens, `${width}x${height}.png`)});
            assert.ok(shown.scrollWidth <= width && shown.scrollHeight <= height, JSON.stringify(shown));
            assert.ok(shown.left >= 0 && shown.top >= 0 && shown.right <= width && shown.bottom <= height,
                      JSON.stringify(shown));
            const [w, h] = [shown.right - shown.left, shown.bottom - shown.top];
            assert.ok(Math.abs(w / h - 792 / 506) < 0.005, `proportions ${w} x ${h}`);
            // As large as the screen allows, or at most a sixth smaller for
            // whole device pixels per picture pixel.
            assert.ok(Math.max(w / width, h / height) >= 5 / 6 - 0.001, `size ${w} x ${h}`);
            await flight.page.close();
        });
    }
});

test('on a large screen every picture pixel is a whole block of screen pixels', async () => {
    const row = cruising();
    const small = await FlightPage.open(browser, {width: 792, height: 506});
    await small.runTo(row);
    const original = await roomShot(small);
    await small.page.close();

    const large = await FlightPage.open(browser, {width: 1920, height: 1080});
    await large.runTo(row);
    const at = await large.page.evaluate(() => {
        const box = document.getElementById('frmSommerfugl').getBoundingClientRect();
        return {x: box.left, y: box.top, scale: box.width / 792};
    });
    assert.equal(at.scale, 2);
    const magnified = await roomShot(large, at);
    await large.page.close();
    const result = await comparePictures(browser, magnified, original, {width: 1200, height: 1012, magnify: 2});
    assert.deepEqual(result, {differing: 0, firstDifference: null});
});

test('the room is the desktop window\'s picture, pixel for pixel', async (t) => {
    const landing = rows.find((row) => row.interval === 600);
    for (const [name, row] of [['cruising', cruising()], ['on the table', landing], ['just started', rows[1]]]) {
        await t.test(`${name} (tick ${row.tick})`, async () => {
            const flight = await FlightPage.open(browser, {width: 792, height: 506});
            await flight.runTo(row);
            const page = await roomShot(flight);
            await flight.page.close();
            const desktop = windowPicture(row.tick, path.join(scratch, `window-${row.tick}.png`));
            writeFileSync(path.join(screens, `room-${row.tick}.png`), page);
            const result = await comparePictures(browser, page, desktop, {width: 600, height: 506});
            assert.deepEqual(result, {differing: 0, firstDifference: null});
        });
    }
});
