// SPDX-License-Identifier: GPL-3.0-or-later
// The clock: each tick on its own absolute deadline, held and let go.
import {program} from './program.js';

let timer = 0;
let isHeld = false;
let isEnded = false;

export function arm(due) {
    clearTimeout(timer);
    timer = 0;
    if (isEnded || isHeld || !(due >= 0)) return;
    // Whole milliseconds, rounded up: the tick never comes before it is due.
    timer = setTimeout(fire, Math.max(0, Math.ceil(due - performance.now())));
}

function fire() {
    timer = 0;
    arm(program._sommerfugl_timer(performance.now()));
}

export function stop() {
    isEnded = true;
    clearTimeout(timer);
    timer = 0;
}

// Start flies from the beginning, held or not.
export function start() {
    if (isEnded) return false;
    isHeld = false;
    arm(program._sommerfugl_start(performance.now()));
    return true;
}

// Pause holds the flight where it is; Fortsett lets it go on with what
// was left of the tick's period. Returns whether it is held now, or
// null where nothing changed.
export function togglePause() {
    if (isEnded) return null;
    if (isHeld) {
        isHeld = false;
        arm(program._sommerfugl_resume(performance.now()));
        return false;
    }
    if (!program._sommerfugl_pause(performance.now())) return null;
    clearTimeout(timer);
    timer = 0;
    isHeld = true;
    return true;
}

export const ended = () => isEnded;
export const held = () => isHeld;
