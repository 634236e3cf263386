// SPDX-License-Identifier: GPL-3.0-or-later
// The page's layout, decided without the page: for a screen and the
// window's geometry, whether the whole window shows or the room and the
// chart stand apart (the room beside the chart or above it, the chart in one
// column or two), each part's scale, and where it all stands. The page's
// style places everything from what this decides; the page's script only
// hands it on. Loaded by the page and, for its tests, by node.

// A finger's target on a touch screen, and a mouse's, in CSS pixels.
const touchTarget = 44;
const pointerTarget = 24;
// Whole device pixels for every picture pixel keep the pictures even,
// where that costs no more than this share of the size.
const evenScaleKeeps = 5 / 6;
// A layout that scrolls counts the room this much smaller than one that does not.
const scrollingCost = 0.9;
// The butterfly stays in sight on the smallest screens, however small.
const leastRoomScale = 0.25;
// Between the chart's two columns, in the window's pixels.
export const columnGap = 8;
// A zoom this much beyond the screen's own pixel ratio counts as zoom.
const zoomTolerance = 1.01;
// Two screen sizes that differ by less than this (CSS pixels) are the same screen.
const sameScreenWithin = 2;

// ---- The window's geometry, from its controls.

function boundsOf(rects) {
    return {
        left: Math.min(...rects.map((r) => r.left)), top: Math.min(...rects.map((r) => r.top)),
        right: Math.max(...rects.map((r) => r.left + r.width)),
        bottom: Math.max(...rects.map((r) => r.top + r.height)),
    };
}

// blocks: [{name, column, scene, controls: [{left, top, width, height, fontPixels, button, beneath,
// apartBottom}]}] in the chart's order; client: the window's size; room: its picture's.
// A control `beneath` stands under the whole window, not in its block;
// where the chart stands apart it may stand in a row of its own under
// the block, to apartBottom, which makes the block that much taller
// (its `extra`).
export function geometryOf({client, room, blocks}) {
    const chart = [];
    let smallestFont = Infinity;
    let buttonHeight = Infinity;
    let tallestLabel = 0;
    let below = 0; // how far the page's buttons reach under the window
    for (const block of blocks) {
        if (block.scene) continue;
        const own = block.controls.filter((c) => !c.beneath);
        const r = boundsOf(own);
        const extra = Math.max(0, ...block.controls.filter((c) => c.apartBottom !== undefined)
            .map((c) => c.apartBottom - r.bottom));
        chart.push({name: block.name, column: block.column, extra,
                    rect: {...r, right: Math.min(r.right, client.width)}});
        for (const c of block.controls) {
            if (c.fontPixels) smallestFont = Math.min(smallestFont, c.fontPixels);
            if (c.button) buttonHeight = Math.min(buttonHeight, c.height);
            if (c.beneath) below = Math.max(below, c.top + c.height - client.height);
            else if (!c.button && chart.length > 1) tallestLabel = Math.max(tallestLabel, c.height);
        }
    }
    return {client, room, chart, smallestFont, buttonHeight, tallestLabel, below};
}

// The chart's blocks in `count` columns: for each block, how far below
// the block before it in its column it stands (its margin), in the
// window's pixels; and the chart's size.
export function chartColumns(geometry, count) {
    const columns = [];
    const margins = new Map();
    for (const {name, column, rect, extra = 0} of geometry.chart) {
        const c = count === 1 ? 0 : column;
        const above = columns[c];
        margins.set(name, above ? rect.top - above.bottom : 0);
        // A block's row of its own under it pushes the rest of its column down.
        columns[c] = {top: above ? above.top : rect.top, bottom: rect.bottom, extra: (above?.extra ?? 0) + extra};
    }
    const width = Math.max(...geometry.chart.map(({rect}) => rect.right - rect.left));
    return {
        count, margins, blockWidth: width, width: count * width + (count - 1) * columnGap,
        height: Math.max(...columns.filter(Boolean).map((c) => c.bottom - c.top + c.extra)),
    };
}

// The panel as it stands apart, with its own rows.
const panelOf = (geometry) => {
    const {rect, extra = 0} = geometry.chart[0];
    return {...rect, bottom: rect.bottom + extra};
};

// Practice's question and its answers, where the chart stands apart: two
// rows of a button's height under the panel's own.
const practiceRows = 2;
export const withPractice = (geometry) => ({
    ...geometry,
    chart: geometry.chart.map((block, i) => (i ? block
        : {...block, extra: (block.extra ?? 0) + practiceRows * geometry.buttonHeight})),
});

// ---- The screen.

function evenScale(scale, ratio) {
    const devicePixels = scale * ratio;
    const whole = Math.floor(devicePixels);
    return whole >= 1 && whole / devicePixels >= evenScaleKeeps ? whole / ratio : scale;
}

// An origin on a whole device pixel, never left of the screen (where a
// sum of scaled sizes comes out a hair wider than the screen).
const snap = (value, ratio) => Math.max(0, Math.floor(value * ratio + 1e-9) / ratio);

// How far the browser is zoomed: the pixel ratio against the one the page
// opened with, on the same screen. A screen is the same while its size
// stays the same in CSS pixels (Chromium, WebKit) or in device pixels
// (Firefox, which counts zoom into the screen's size). Returns the zoom
// and the screen to hold the next one to.
export function zoomOf(opening, now) {
    const same = (a, b) => Math.abs(a - b) < sameScreenWithin;
    const sameScreen = opening && ((same(now.width, opening.width) && same(now.height, opening.height))
        || (same(now.width * now.ratio, opening.width * opening.ratio)
            && same(now.height * now.ratio, opening.height * opening.ratio)));
    const base = sameScreen ? opening : now;
    return {zoom: now.ratio / base.ratio, opening: base};
}

// The window's scale where it shows whole, the page's buttons under it.
function fittingScale(geometry, width, height, ratio) {
    const {client, below} = geometry;
    return evenScale(Math.min(width / client.width, height / (client.height + below)), ratio);
}

// Zoomed in, the page keeps the scale it had before in CSS pixels, so
// that zoom enlarges it on the screen as it does any page.
function unzoomedScale(screen, geometry) {
    const zoom = screen.zoom || 1;
    return zoom > zoomTolerance
        ? fittingScale(geometry, screen.width * zoom, screen.height * zoom, screen.ratio / zoom) : 0;
}

const buttonScale = (screen, geometry) => (screen.coarse ? touchTarget : pointerTarget) / geometry.buttonHeight;

function wholeLayout(screen, geometry) {
    const {client, below} = geometry;
    const scale = fittingScale(geometry, screen.width, screen.height, screen.ratio);
    if (scale < 1 || scale < buttonScale(screen, geometry) || scale < unzoomedScale(screen, geometry)) return null;
    const x = snap((screen.width - client.width * scale) / 2, screen.ratio);
    const y = snap((screen.height - (client.height + below) * scale) / 2, screen.ratio);
    return {
        mode: 'whole', columns: 1, roomScale: scale, chartScale: scale, roomX: x, chartX: x + geometry.room.width * scale,
        top: y, panelTop: 0, pinned: false, scroll: false, width: client.width * scale,
        height: (client.height + below) * scale,
    };
}

// The room and the chart apart: the chart in `count` columns, beside the
// room or under it. Null where that does not fit the screen, unless
// `least` is given: the scale the chart must then make do with.
function splitLayout(screen, geometry, count, beside, least = null) {
    const chart = chartColumns(geometry, count);
    const room = geometry.room;
    const panel = panelOf(geometry);
    const panelHeight = panel.bottom - panel.top;
    const width = screen.width - (screen.scrollbar || 0);
    const forced = least !== null;
    least ??= Math.max(screen.textSize / geometry.smallestFont, buttonScale(screen, geometry),
                       unzoomedScale(screen, geometry));
    let chartScale = least;
    if (!forced && (chart.width * chartScale > width || panelHeight * chartScale > screen.height)) return null;
    let roomScale = beside
        ? Math.min((width - chart.width * chartScale) / room.width, screen.height / room.height)
        : Math.min(width / room.width, (screen.height - panelHeight * chartScale) / room.height);
    roomScale = evenScale(roomScale, screen.ratio);
    if (forced) roomScale = Math.max(roomScale, Math.min(width / room.width, leastRoomScale));
    if (!(roomScale > 0)) return null;
    const roomWidth = room.width * roomScale;
    const roomHeight = room.height * roomScale;
    // The chart grows into what is left, as far as it fits without scrolling.
    const [freeWidth, freeHeight] = beside ? [width - roomWidth, screen.height] : [width, screen.height - roomHeight];
    chartScale = Math.max(least, Math.min(freeWidth / chart.width, freeHeight / chart.height));
    const chartWidth = chart.width * chartScale;
    const chartHeight = chart.height * chartScale;
    let roomX, chartX, top, height;
    if (beside) {
        // Side by side, the two stand at one height, in the middle where nothing scrolls.
        height = Math.max(roomHeight, chartHeight);
        roomX = snap((width - roomWidth - chartWidth) / 2, screen.ratio);
        chartX = roomX + roomWidth;
        top = height <= screen.height ? snap((screen.height - height) / 2, screen.ratio) : 0;
    } else {
        height = roomHeight + chartHeight;
        roomX = snap((width - roomWidth) / 2, screen.ratio);
        chartX = snap((width - chartWidth) / 2, screen.ratio);
        top = 0;
    }
    const scroll = top + height > screen.height + 0.5;
    // The room and the panel stay in view, pinned, while the rest of the
    // chart scrolls under them, where what they leave free still shows
    // each of its labels whole; elsewhere everything scrolls.
    const pinnedHeight = panelHeight * chartScale + (beside ? 0 : roomHeight);
    const pinned = !scroll || screen.height - pinnedHeight >= geometry.tallestLabel * chartScale;
    return {
        mode: beside ? 'beside' : 'above', columns: count, roomScale, chartScale, roomX, chartX, top,
        panelTop: beside ? 0 : roomHeight, pinned, scroll, width: beside ? roomWidth + chartWidth : Math.max(roomWidth, chartWidth),
        height,
    };
}

// The layout for this screen: the whole window if it fits, else the
// arrangement that gives the room the most room, preferring one that
// needs no scrolling where the room loses little by it, and one that
// keeps the room and the panel in view.
// screen: {width, height (CSS pixels, the whole view), ratio (device
// pixels per CSS pixel), zoom, coarse (a touch screen), textSize (the
// browser's text size), scrollbar (the width a scroll bar takes)}.
export function chooseLayout(screen, geometry) {
    const whole = wholeLayout(screen, geometry);
    if (whole) return whole;
    const candidates = [];
    for (const beside of [true, false])
        for (const count of [1, 2]) {
            const candidate = splitLayout(screen, geometry, count, beside);
            if (candidate) candidates.push(candidate);
        }
    const value = (c) => c.roomScale * (c.scroll ? scrollingCost : 1) * (c.pinned ? 1 : scrollingCost);
    candidates.sort((a, b) => value(b) - value(a));
    // A screen narrower than the chart at its least scale (or a very
    // large text size): the chart as wide as the screen, the room above it.
    return candidates[0] ?? splitLayout(screen, geometry, 1, false,
                                        (screen.width - (screen.scrollbar || 0)) / chartColumns(geometry, 1).width);
}

// ---- A block's inner layout as a grid: its tracks run between the
// edges of its controls, so that every control keeps its place and
// size in the block; a track grows where its text needs more room.

export function blockGrid(rects, bounds) {
    const edges = (starts, ends, from, to) => [...new Set([from, to, ...starts, ...ends])]
        .filter((edge) => edge >= from && edge <= to).sort((a, b) => a - b);
    const xs = edges(rects.map((r) => r.left), rects.map((r) => Math.min(r.left + r.width, bounds.right)),
                     bounds.left, bounds.right);
    const ys = edges(rects.map((r) => r.top), rects.map((r) => r.top + r.height), bounds.top, bounds.bottom);
    const line = (list, value) => list.indexOf(value) + 1;
    return {
        columns: xs.slice(1).map((x, i) => x - xs[i]),
        rows: ys.slice(1).map((y, i) => y - ys[i]),
        areas: rects.map((r) => ({
            row: line(ys, r.top), rowEnd: line(ys, r.top + r.height),
            column: line(xs, r.left), columnEnd: line(xs, Math.min(r.left + r.width, bounds.right)),
        })),
    };
}
