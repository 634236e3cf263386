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
import {layout} from './support.mjs';

// ---- The window as the program has it (layout.json, written from its
// tables): 792 x 506, the room the 600 pixels on the left, the chart the
// 192 on the right, in its blocks; the page's own buttons under the whole
// window, and apart in the rows of the panel. Each control as the program
// sends it to the page, and as the page hands it to the layout.
const sizes = layout();
const boxOf = ({left, top, right, bottom}) => ({left, top, width: right - left, height: bottom - top});
const windowButtons = new Set(['start button', 'end button']);
const chartControls = sizes.controls.filter((control) => control.block !== 'room');
const panelName = sizes.controls.find((control) => control.kind === 'start button').block;
const design = {
    client: sizes.client,
    room: sizes.scene.picture,
    blocks: sizes.blocks.map(({name, column}) => ({
        name, column, scene: column < 0,
        controls: [
            ...sizes.controls.filter((control) => control.block === name).map((control) => ({
                ...boxOf(control.pixels), fontPixels: control.fontPixels ?? undefined,
                button: windowButtons.has(control.kind), beneath: false,
            })),
            // The page's own buttons: under the whole window, in their block's rows where the chart stands apart.
            ...(name === panelName ? sizes.pageControls.map((control) => ({
                ...control.whole, fontPixels: control.fontPixels, button: true, beneath: true,
                apartBottom: control.apart.top + control.apart.height,
            })) : []),
        ],
    })),
};
const geometry = layoutRules.geometryOf(design);
const blockWidth = sizes.client.width - sizes.scene.width;
const chartWidth = (columns) => columns * blockWidth + (columns - 1) * layoutRules.columnGap;
const smallestFont = Math.min(...chartControls.map((control) => control.fontPixels ?? Infinity));
const buttonHeight = Math.min(...design.blocks.flatMap((block) => block.controls).filter((c) => c.button).map((c) => c.height));
const panelHeight = sizes.panelApart.height; // apart, with the row of the buttons that go from sentence to sentence
const tallestLabel = Math.max(...chartControls.filter((control) => control.block !== panelName)
    .map((control) => boxOf(control.pixels).height));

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
    // Start, Slutt and the message under them.
    const panel = design.blocks.find((block) => block.name === panelName).controls.slice(0, 3);
    const [start, slutt, message] = panel;
    const grid = layoutRules.blockGrid(panel, {left: start.left, top: start.top, right: slutt.left + slutt.width,
                                               bottom: message.top + message.height});
    assert.deepEqual({columns: grid.columns, rows: grid.rows},
                     {columns: [start.width, slutt.width], rows: [start.height, message.height]});
    assert.deepEqual(grid.areas.map((a) => [a.row, a.column, a.rowEnd, a.columnEnd]),
                     [[1, 1, 2, 2], [1, 2, 2, 3], [2, 1, 3, 3]]);
    // The case headings run a pixel past the window's edge: their column ends there.
    const cases = design.blocks.find((block) => block.name === 'cases').controls;
    assert.ok(cases.every((heading) => heading.left + heading.width > sizes.client.width), 'the headings run past the edge');
    const headings = layoutRules.blockGrid(cases, {left: sizes.scene.width, top: cases[0].top, right: sizes.client.width,
                                                   bottom: cases[1].top + cases[1].height});
    assert.deepEqual({columns: headings.columns, rows: headings.rows},
                     {columns: [blockWidth], rows: cases.map((heading) => heading.height)});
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
