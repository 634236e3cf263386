// SPDX-License-Identifier: GPL-3.0-or-later
// The layout chosen for each screen, without a browser: on every screen of
// the page's tests, what a learner would meet. The window shows whole where
// it fits, nothing runs off the side, the text is large enough, the buttons
// take a finger, the butterfly and the sentence share the screen, and what
// stays pinned leaves the chart room to show each label.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import * as layoutRules from '../layout.js';
import {moreScreens, screenName, screens, zoomedScreens} from './screen_checks.mjs';

// ---- The window as it is designed, in its pixels: 792 x 506, the room
// the 600 pixels on the left, the chart the 192 on the right: the buttons
// and the message, the prepositions (3 x 3), the two case headings, the
// articles (4 x 3), the gender headings and the nouns (4, 4, 2... in rows
// of 4). Fonts: 11 px for the chart's words, 13 for the buttons and the
// case headings, 16 for the message and the genders.
const rect = (left, top, right, bottom, more = {}) => ({left, top, width: right - left, height: bottom - top, ...more});
const gridRow = (top, bottom, edges, fontPixels) =>
    edges.slice(1).map((right, i) => rect(edges[i], top, right, bottom, {fontPixels}));
const threes = [600, 664, 728, 792];
const fours = [600, 648, 696, 744, 792];
const button = (left, top, right, bottom, beneath = false) =>
    rect(left, top, right, bottom, {fontPixels: 13, button: true, beneath});
const design = {
    client: {width: 792, height: 506},
    room: {width: 600, height: 506},
    blocks: [
        {name: 'room', column: -1, scene: true, controls: [{left: 100, top: 200, width: 0, height: 0}]},
        {name: 'panel', column: 0, controls: [
            button(600, 0, 696, 33), button(696, 0, 792, 33), rect(600, 33, 792, 105, {fontPixels: 16}),
            button(632, 506, 712, 539, true), button(712, 506, 792, 539, true), // Pause and Les opp
            // Forrige, Neste, Setninger and Øv: under the room, and apart in a row of their own under the message
            ...[312, 392, 472, 552].map((left) => ({...button(left, 506, left + 80, 539, true), apartBottom: 138})),
        ]},
        {name: 'prepositions', column: 0,
         controls: [[104, 131], [131, 157], [157, 184]].flatMap(([t, b]) => gridRow(t, b, threes, 11))},
        {name: 'cases', column: 0, controls: [rect(600, 184, 793, 211, {fontPixels: 13}), rect(600, 211, 793, 237, {fontPixels: 13})]},
        {name: 'articles', column: 1,
         controls: [[240, 267], [267, 293], [293, 320]].flatMap(([t, b]) => gridRow(t, b, fours, 11))},
        {name: 'genders', column: 1, controls: gridRow(320, 347, fours, 16)},
        {name: 'nouns', column: 1,
         controls: [[349, 376], [376, 403], [403, 429]].flatMap(([t, b]) => gridRow(t, b, fours, 11))},
    ],
};
const geometry = layoutRules.geometryOf(design);
const chartWidth = (columns) => (columns === 1 ? 192 : 2 * 192 + 8);
const smallestFont = 11;
const buttonHeight = 33;
const panelHeight = 138; // apart, with the row of the buttons that go from sentence to sentence
const tallestLabel = 27;

// The screens as the page tests show them, each with and without a scroll
// bar that takes room (a desktop's, where the pointer is a mouse).
const zoomOf = (screen) => (screen.zoomOf ? screen.ratio : 1);
const cases = [...screens, ...moreScreens, ...zoomedScreens].flatMap((screen) => {
    const base = {width: screen.width, height: screen.height, ratio: screen.ratio, coarse: screen.touch,
                  zoom: zoomOf(screen), textSize: 16};
    return (screen.touch ? [0] : [0, 15]).map((scrollbar) => ({screen, s: {...base, scrollbar}}));
});

// What the learner meets on the screen, worked out from the layout.
function meets(layout, s) {
    const roomWidth = 600 * layout.roomScale;
    const roomHeight = (layout.mode === 'whole' ? 506 + 33 : 506) * layout.roomScale;
    const chart = {width: chartWidth(layout.columns) * layout.chartScale, height: panelHeight * layout.chartScale};
    const usable = s.width - (layout.mode === 'whole' ? 0 : s.scrollbar);
    const right = layout.mode === 'whole' ? layout.roomX + 792 * layout.roomScale
        : Math.max(layout.roomX + roomWidth, layout.chartX + chart.width);
    const buttonWidth = (layout.mode === 'whole' ? 80 : 48) * layout.chartScale;
    // At the top of the page, and as long as they stay pinned: the room and the panel.
    const inView = layout.mode === 'above' ? roomHeight + chart.height <= s.height + 0.5
        : layout.top + Math.max(roomHeight, chart.height) <= s.height + 0.5 || layout.mode === 'beside'
            && roomHeight <= s.height + 0.5 && chart.height <= s.height + 0.5;
    const pinnedHeight = layout.mode === 'above' ? roomHeight + chart.height : chart.height;
    return {
        left: Math.min(layout.roomX, layout.chartX), right, usable,
        smallestText: smallestFont * layout.chartScale,
        button: {width: buttonWidth, height: buttonHeight * layout.chartScale},
        inView,
        // Scrolled, each label passes through what the pinned parts leave free.
        freeForLabels: !layout.pinned || !layout.scroll ? Infinity : s.height - pinnedHeight,
    };
}

describe('chooseLayout over the table of screens', () => {
    for (const {screen, s} of cases) {
        test(`${screen.name}, ${screenName(screen)}${s.scrollbar ? ', with a scroll bar' : ''}`, () => {
            const layout = layoutRules.chooseLayout(s, geometry);
            const m = meets(layout, s);
            assert.ok(m.left >= 0 && m.right <= m.usable + 0.01, `runs off the side: ${JSON.stringify({m, layout})}`);
            assert.ok(m.smallestText >= screen.smallest - 0.01, `text ${m.smallestText} px`);
            const least = screen.touch ? 44 : 24;
            assert.ok(m.button.width >= least - 0.01 && m.button.height >= least - 0.01, JSON.stringify(m.button));
            assert.ok(m.inView, `the room and the panel do not share the screen: ${JSON.stringify(layout)}`);
            assert.ok(m.freeForLabels >= tallestLabel * layout.chartScale - 0.01,
                      `pinned, the room and the panel leave ${m.freeForLabels} px for the chart`);
            // Edges on whole device pixels: the pictures' pixels stay even.
            for (const x of [layout.roomX, layout.top])
                assert.ok(Math.abs(x * s.ratio - Math.round(x * s.ratio)) < 1e-6, `${x} is between device pixels`);
        });
    }

    // Where the whole window fits at its own size or larger, it shows whole,
    // as large as the screen allows or at most a sixth smaller, for whole
    // device pixels per picture pixel.
    test('the whole window where it fits', () => {
        for (const [width, height, scale] of [[1920, 1080, 2], [1280, 800, null], [1366, 768, null], [800, 560, 1]]) {
            const s = {width, height, ratio: 1, coarse: false, zoom: 1, textSize: 16, scrollbar: 15};
            const layout = layoutRules.chooseLayout(s, geometry);
            assert.equal(layout.mode, 'whole', `${width} x ${height}`);
            const largest = Math.min(width / 792, height / (506 + 33));
            if (scale) assert.equal(layout.roomScale, scale);
            assert.ok(layout.roomScale <= largest && layout.roomScale >= (5 / 6) * largest, `${layout.roomScale}`);
            assert.equal(layout.chartScale, layout.roomScale, 'one scale for the whole window');
        }
    });

    // Zoomed, the text grows with the zoom as on any page.
    test('zoom enlarges the text as far as it zooms', () => {
        for (const [width, height] of [[1280, 800], [1920, 1080], [1280, 1024], [1280, 720], [1366, 768]]) {
            const unzoomed = layoutRules.chooseLayout({width, height, ratio: 1, coarse: false, zoom: 1, textSize: 16,
                                                       scrollbar: 15}, geometry);
            for (const zoom of [1.25, 1.5, 2]) {
                const s = {width: Math.round(width / zoom), height: Math.round(height / zoom), ratio: zoom, coarse: false,
                           zoom, textSize: 16, scrollbar: 15};
                const zoomed = layoutRules.chooseLayout(s, geometry);
                const growth = (zoomed.chartScale * zoom) / unzoomed.chartScale;
                assert.ok(growth >= 0.9 * zoom, `${width} x ${height} at ${zoom * 100} %: text ${growth.toFixed(2)} times as large`);
            }
        }
    });

    // The reader's own text size: the chart's smallest text at least that size, wherever it stands apart.
    test('a larger text size makes the chart larger, never sideways', () => {
        for (const textSize of [20, 24, 32]) {
            const s = {width: 390, height: 844, ratio: 3, coarse: true, zoom: 1, textSize, scrollbar: 0};
            const layout = layoutRules.chooseLayout(s, geometry);
            const text = smallestFont * layout.chartScale;
            const width = chartWidth(layout.columns) * layout.chartScale;
            assert.ok(width <= 390 + 0.01, `${textSize} px: the chart is ${width} px wide`);
            assert.ok(text >= Math.min(textSize, (390 / 192) * smallestFont) - 0.01, `${textSize} px: text ${text} px`);
        }
    });
});

// A block's grid runs between its controls' edges: each control keeps its
// place and size, and one running past the block's edge ends there.
test('a block\'s grid keeps every control in its place', () => {
    const panel = design.blocks[1].controls.slice(0, 3);
    const grid = layoutRules.blockGrid(panel, {left: 600, top: 0, right: 792, bottom: 105});
    assert.deepEqual({columns: grid.columns, rows: grid.rows}, {columns: [96, 96], rows: [33, 72]});
    assert.deepEqual(grid.areas.map((a) => [a.row, a.column, a.rowEnd, a.columnEnd]),
                     [[1, 1, 2, 2], [1, 2, 2, 3], [2, 1, 3, 3]]);
    const cases = design.blocks[3].controls;
    const headings = layoutRules.blockGrid(cases, {left: 600, top: 184, right: 792, bottom: 237});
    assert.deepEqual({columns: headings.columns, rows: headings.rows}, {columns: [192], rows: [27, 26]});
});

// Zoom is told from the pixel ratio on the same screen, whose size stays
// the same in CSS pixels (Chromium, WebKit) or in device pixels (Firefox).
test('zoom is told on the same screen, and a new screen starts afresh', () => {
    const opening = {width: 1280, height: 800, ratio: 1};
    assert.equal(layoutRules.zoomOf(null, opening).zoom, 1);
    assert.equal(layoutRules.zoomOf(opening, {width: 1280, height: 800, ratio: 2}).zoom, 2);
    assert.equal(layoutRules.zoomOf(opening, {width: 640, height: 400, ratio: 2}).zoom, 2);
    const moved = layoutRules.zoomOf(opening, {width: 2560, height: 1440, ratio: 2});
    assert.deepEqual(moved, {zoom: 1, opening: {width: 2560, height: 1440, ratio: 2}});
});
