// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the program draws, the room and the butterfly's four
// frames, made into the room's pictures and the one butterfly: the room
// shown from a still image, drawn again smaller (each pixel the average of
// those it covers) where the screen shows it smaller than its own pixels,
// and each frame drawn in turn into the one picture of the butterfly.
import {setVars} from './elements.js';
import * as language from './language.js';
import {words} from './words.js';

const pictures = []; // 0: the room; 1 to 4: the butterfly's frames (never shown themselves)
let roomBlock = null; // the element the pictures go into, once there
let butterfly = null; // one picture; a new frame is drawn into it

// A picture drawn by the program, the room or a frame of the butterfly,
// a band of its rows at a time. Pictures may come before the room's
// block does; they go into it when both are there.
let drawing = null;
let roomPixels = null; // the room as drawn, off the page
export function putRows(which, width, height, top, rows, rgba) {
    if (top === 0) {
        drawing = document.createElement('canvas');
        drawing.width = width;
        drawing.height = height;
    }
    drawing.getContext('2d').putImageData(new ImageData(rgba, width, rows), 0, top);
    if (top + rows < height) return;
    if (which === 0) roomPixels = drawing;
    pictures[which] = which === 0 ? still(drawing) : drawing;
    drawing = null;
    showPictures();
}

// A picture that never changes once drawn (the room, and the room drawn
// smaller), shown from an image of its pixels: the browser hands that to
// the screen once, where a canvas drawn into is handed over again with
// every frame of the page, as the butterfly moves. The same pixels
// either way; a browser without such images shows the drawing itself.
function still(source, into = document.createElement('canvas')) {
    const image = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(source.width, source.height) : null;
    const context = image?.getContext('2d');
    const shown = context && into.getContext('bitmaprenderer');
    if (!shown) return source;
    context.drawImage(source, 0, 0);
    into.width = source.width;
    into.height = source.height;
    shown.transferFromImageBitmap(image.transferToImageBitmap());
    return into;
}

// The room's block: the pictures go into it, those drawn already and those to come.
export function placeIn(element) {
    roomBlock = element;
    showPictures();
}

function showPictures() {
    if (!roomBlock) return;
    pictures.forEach((canvas, which) => {
        if (!canvas || canvas.parentElement) return;
        if (which === 0) {
            canvas.id = 'room';
            canvas.setAttribute('role', 'img');
            language.bind(canvas, 'aria-label', () => language.t(words.room));
            roomBlock.prepend(canvas);
        } else {
            canvas.id = `imgFly${which}`;
            canvas.hidden = true;
            roomBlock.appendChild(canvas);
        }
    });
}

// The room's picture, for the window's geometry.
export const room = () => pictures[0];

// The butterfly, where the program's table of controls places it. No
// picture until the first tick.
export function makeButterfly(control) {
    butterfly = document.createElement('canvas');
    butterfly.width = 0;
    butterfly.height = 0;
    butterfly.setAttribute('role', 'img');
    language.bind(butterfly, 'aria-label', () => language.t(words.butterfly));
    butterfly.hidden = true;
    setVars(butterfly, {left: control.left, top: control.top});
    return butterfly;
}

// The room shown smaller than its own pixels: drawn again, at the
// size it takes in device pixels, each pixel the average of the room's
// pixels it covers, so that a line thinner than a pixel (the lamp's
// cord) stays a grey line. A browser's own scaling may pick pixels
// instead and lose it (WebKit does). Drawn over the room's own picture,
// which stays for a screen reader; hidden where the room is its own
// size or larger.
let shrunk = null;
let shrunkSize = null;
export function showRoomAt(deviceScale) {
    const source = roomPixels;
    const room = pictures[0];
    const width = Math.round(source.width * deviceScale);
    const height = Math.round(source.height * deviceScale);
    if (!(deviceScale < 1) || width < 1 || height < 1) {
        if (shrunk) shrunk.hidden = true;
        return;
    }
    shrunk?.removeAttribute('hidden');
    if (shrunkSize === `${width}x${height}`) return;
    shrunkSize = `${width}x${height}`;
    const from = source.getContext('2d').getImageData(0, 0, source.width, source.height);
    const to = new ImageData(width, height);
    // The share of source pixel i that falls into target pixel j, along one axis.
    const spans = (size, target) => Array.from({length: target}, (_, j) => {
        const [start, end] = [(j * size) / target, ((j + 1) * size) / target];
        const parts = [];
        for (let i = Math.floor(start); i < Math.min(size, Math.ceil(end)); i++)
            parts.push([i, Math.min(end, i + 1) - Math.max(start, i)]);
        return parts;
    });
    const columns = spans(source.width, width);
    const rowsOf = spans(source.height, height);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            let r = 0, g = 0, b = 0, area = 0;
            for (const [sy, wy] of rowsOf[y]) {
                for (const [sx, wx] of columns[x]) {
                    const i = (sy * source.width + sx) * 4;
                    const w = wx * wy;
                    r += from.data[i] * w;
                    g += from.data[i + 1] * w;
                    b += from.data[i + 2] * w;
                    area += w;
                }
            }
            const o = (y * width + x) * 4;
            to.data[o] = r / area;
            to.data[o + 1] = g / area;
            to.data[o + 2] = b / area;
            to.data[o + 3] = 255;
        }
    }
    // Drawn, then shown as a still picture of its own: a new one for each size.
    const drawn = document.createElement('canvas');
    drawn.width = width;
    drawn.height = height;
    drawn.getContext('2d').putImageData(to, 0, 0);
    const made = still(drawn);
    made.className = 'shrunk';
    made.setAttribute('aria-hidden', 'true');
    setVars(made, {w: source.width, h: source.height});
    if (shrunk) shrunk.replaceWith(made);
    else room.after(made);
    shrunk = made;
}

// Its place in the room's pixels; the style scales it with the room.
export function moveButterfly(left, top) {
    setVars(butterfly, {left, top});
}

// The frame is drawn into the one picture: nothing appears or
// disappears for a screen reader as the wings beat. The picture is as
// large as the largest frame, so that it keeps its size as the wings
// beat; a smaller frame leaves the rest of it clear, over the room, as
// the window shows it.
export function showFrame(frame) {
    const picture = pictures[frame];
    if (!butterfly.width) {
        // Sized once, with the first frame, to the largest of them.
        const frames = pictures.slice(1);
        butterfly.width = Math.max(...frames.map((p) => p.width));
        butterfly.height = Math.max(...frames.map((p) => p.height));
        setVars(butterfly, {w: butterfly.width, h: butterfly.height});
    }
    const context = butterfly.getContext('2d');
    context.clearRect(0, 0, butterfly.width, butterfly.height);
    context.drawImage(picture, 0, 0);
    butterfly.hidden = false;
}
