// SPDX-License-Identifier: GPL-3.0-or-later
// The clock: the one timer, set for each tick's absolute deadline as the
// program's record of each event gives it (none while the flight is held,
// a question stands or the program has ended).
import {program} from './program.js';

let timer = 0;

export function arm(due) {
    clearTimeout(timer);
    timer = 0;
    // Whole milliseconds, rounded up: the tick never comes before it is due.
    if (due >= 0) timer = setTimeout(fire, Math.max(0, Math.ceil(due - performance.now())));
}

// The tick's record sets the timer for the next one.
function fire() {
    timer = 0;
    program._sommerfugl_timer(performance.now());
}

export const stop = () => arm(-1);
