// SPDX-License-Identifier: GPL-3.0-or-later
// The arrangement: the screen as the page sees it, the layout chosen
// for it, and that choice handed to the style as a few attributes and
// custom properties of the root. Nothing on any control changes with it.
import * as layoutRules from './layout.js';
import * as pictures from './pictures.js';

const root = document.documentElement;
let geometry = null;
let shown = null;
let opening = null; // the screen the page opened on, to tell zoom by
let scrollbar = 0;
let practising = false;

// The width a scroll bar takes from the page (none where it lies over the page, as on phones).
function measureScrollbar() {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:absolute;top:0;left:0;width:100px;height:50px;overflow:scroll;visibility:hidden';
    document.body.appendChild(probe);
    scrollbar = probe.offsetWidth - probe.clientWidth;
    probe.remove();
}

function screen() {
    const ratio = window.devicePixelRatio || 1;
    // The whole view, a scroll bar's width included: apart, the layout
    // keeps that width clear, whether the page scrolls or not, so that a
    // scroll bar coming or going never changes it. (A scroll bar that
    // lies over the page, as on phones, takes nothing.)
    const now = {width: scrollbar ? window.innerWidth : root.clientWidth || window.innerWidth,
                 height: window.innerHeight || root.clientHeight, ratio};
    const zoom = layoutRules.zoomOf(opening, {...now, width: window.screen.width, height: window.screen.height});
    opening = zoom.opening;
    return {
        ...now, zoom: zoom.zoom, scrollbar,
        coarse: window.matchMedia('(pointer: coarse)').matches,
        // The browser's text size, which the user may have set and which zoom enlarges.
        textSize: parseFloat(getComputedStyle(root).fontSize) || 16,
    };
}

function arrange(s = screen()) {
    const layout = layoutRules.chooseLayout(s, practising ? layoutRules.withPractice(geometry) : geometry);
    shown = {...layout, screen: s};
    root.dataset.mode = layout.mode;
    root.dataset.columns = layout.columns;
    root.toggleAttribute('data-pinned', layout.pinned);
    // Picture pixels drawn as blocks of whole device pixels where they grow,
    // smoothly where the room is shown smaller than drawn.
    root.toggleAttribute('data-smooth', layout.roomScale * s.ratio < 1);
    pictures.showRoomAt(layout.roomScale * s.ratio);
    for (const [name, value] of Object.entries({
        'room-scale': layout.roomScale, 'chart-scale': layout.chartScale, 'room-x': `${layout.roomX}px`,
        'chart-x': `${layout.chartX}px`, 'origin-y': `${layout.top}px`, 'panel-top': `${layout.panelTop}px`,
    })) root.style.setProperty(`--${name}`, value);
}

const relayout = () => arrange();

function watchResolution() {
    // A change of zoom or of screen changes the device pixel ratio.
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
        if (!geometry) return;
        arrange();
        watchResolution();
    }, {once: true});
}

export function start(given) {
    geometry = given;
    root.style.setProperty('--column-gap', layoutRules.columnGap);
    measureScrollbar();
    window.addEventListener('resize', relayout);
    watchResolution();
    arrange();
}

export function stop() {
    window.removeEventListener('resize', relayout);
    geometry = null;
    root.dataset.mode = 'ended';
}

// Practice on or off: its panel needs a place where the chart stands apart.
export function setPractice(on) {
    practising = on;
    if (geometry) arrange();
}

export const layout = () => shown;
