// SPDX-License-Identifier: GPL-3.0-or-later
// The clock: each tick on its own absolute deadline, held and let go.
'use strict';

const clock = (() => {
    let timer = 0;
    let held = false;
    let ended = false;

    function arm(due) {
        clearTimeout(timer);
        timer = 0;
        if (ended || held || !(due >= 0)) return;
        // Whole milliseconds, rounded up: the tick never comes before it is due.
        timer = setTimeout(fire, Math.max(0, Math.ceil(due - performance.now())));
    }

    function fire() {
        timer = 0;
        arm(Module._sommerfugl_timer(performance.now()));
    }

    function stop() {
        ended = true;
        clearTimeout(timer);
        timer = 0;
    }

    // Start flies from the beginning, held or not.
    function start() {
        if (ended) return false;
        held = false;
        arm(Module._sommerfugl_start(performance.now()));
        return true;
    }

    // Pause holds the flight where it is; Fortsett lets it go on with what
    // was left of the tick's period. Returns whether it is held now, or
    // null where nothing changed.
    function togglePause() {
        if (ended) return null;
        if (held) {
            held = false;
            arm(Module._sommerfugl_resume(performance.now()));
            return false;
        }
        if (!Module._sommerfugl_pause(performance.now())) return null;
        clearTimeout(timer);
        timer = 0;
        held = true;
        return true;
    }

    return {arm, start, stop, togglePause, ended: () => ended, held: () => held};
})();
