// SPDX-License-Identifier: GPL-3.0-or-later
// Reporting to a school's learning platform, where the page runs inside one
// as a SCORM 1.2 package: the platform's API is found in a window above the
// page, and told that the learner has begun, has watched to the farewell,
// how a practice round went, how long the session lasted, and that it is
// over, each first answer of a round, and where the learner is, so that a
// learner who leaves comes back there. The page tells this part what
// happens through events on its document (sommerfugl:ready, :start,
// :farewell, :round-finished, :progress, :answered, :resumed, :end);
// nothing here reaches into the page. Outside a platform no API is found
// and nothing at all is done. An API that answers with errors never stops
// the lesson: each error is read once, and nothing is tried again.

// The share of first answers right that passes a practice round, unless
// the platform says otherwise; the package's manifest carries it too.
// With two cases to choose from, guessing gets half right on average:
// 12 of the 15 sentences (80 %) is passed by guessing about once in 57
// rounds, and still forgives three slips.

export const masteryScore = 80;

// SCORM 1.2 looks this many windows up the chain of parents.
const parentSteps = 7;

// Some platforms hold the page while a commit goes to their server: apart
// from the moments that matter (the farewell, a round's end, the page
// hidden, the end), what changed waits this long after the last commit.
export const commitGap = 30000;

// ---- The pure parts.

// A session's length as CMITimespan, HHHH:MM:SS.SS, in whole hundredths
// (never rounded up into a second that has not passed).
export function sessionTime(milliseconds) {
    const hundredths = Math.min(Math.max(Math.floor(milliseconds / 10), 0), 9999 * 360000 + 359999);
    const pad = (value, width) => String(value).padStart(width, '0');
    const hours = Math.floor(hundredths / 360000);
    const minutes = Math.floor(hundredths / 6000) % 60;
    const seconds = Math.floor(hundredths / 100) % 60;
    return `${pad(hours, 4)}:${pad(minutes, 2)}:${pad(seconds, 2)}.${pad(hundredths % 100, 2)}`;
}

// A round's score as the percentage a platform grades against its 100:
// at most two decimals (13 of 15 is 86.67). Null for no round at all.
export function percentage(right, total) {
    if (!Number.isInteger(right) || !Number.isInteger(total) || total <= 0 || right < 0 || right > total)
        return null;
    return Math.round((right * 10000) / total) / 100;
}

// A number 0 to 100 as the platform writes it ("80", "86.67"); null for
// anything else, such as the empty value of a score never given.
export function scoreFrom(text) {
    if (typeof text !== 'string' || !/^\s*\d+(\.\d+)?\s*$/.test(text)) return null;
    const value = Number(text);
    return value <= 100 ? value : null;
}

// The statuses in the order that the lesson moves them: a status is only
// ever written over by one further on. "completed" and "passed" are
// never lowered. "failed" stands above "completed" and below "passed":
// it says that a round was scored below the mastery score, which
// watching the film again does not change, and a better round turns it
// into "passed". A platform that knows the mastery score does the same
// from the score itself.
const rank = {'not attempted': 0, browsed: 0, incomplete: 1, completed: 2, failed: 3, passed: 4};

// The status to write where the platform has `current` and the lesson
// has come to `wanted`; null where `current` stands.
export function statusAfter(current, wanted) {
    return (rank[wanted] ?? 0) > (rank[current] ?? 0) ? wanted : null;
}

// What a finished round reports, given the best score the platform has
// (null: none): the score, and the status that goes with it; null where
// the round did no better. The best round stands, so that a learner who
// practises again never loses a result already earned.
export function roundReport(right, total, best, mastery) {
    const raw = percentage(right, total);
    if (raw === null || (best !== null && raw <= best)) return null;
    return {raw, status: raw >= mastery ? 'passed' : 'failed'};
}

// A time of day as CMITime has it, HH:MM:SS.
export const timeOfDay = (date) => date.toTimeString().slice(0, 8);

// An answer as a platform keeps it: the question named by its kind's letter
// and its sentence (and its place in the sentence where a kind asks more
// than once: K08, A08-2), the answer given and expected each by its letter.
export const interaction = ({kind, sentence, place, given, expected, right, latency}, date) => [
    ['id', `${kind}${String(sentence).padStart(2, '0')}${place ? `-${place}` : ''}`], ['type', 'choice'],
    ['student_response', given], ['correct_responses.0.pattern', expected], ['result', right ? 'correct' : 'wrong'],
    ['latency', sessionTime(latency)], ['time', timeOfDay(date)],
];

// ---- Finding the platform.

// The API in `start` or a window above it, a bounded number of steps up.
// A window of another origin cannot be read: the search stops there.
function apiAbove(start) {
    let win = start;
    for (let step = 0; win && step <= parentSteps; step++) {
        try {
            const api = win.API;
            if (api && typeof api.LMSInitialize === 'function') return api;
            const parent = win.parent;
            if (!parent || parent === win) return null;
            win = parent;
        } catch {
            return null;
        }
    }
    return null;
}

// As SCORM 1.2 has it: up from the page itself, then up from the window
// that opened it (a platform that opens its lessons in a window of their own).
export function findApi(win) {
    const found = apiAbove(win);
    if (found) return found;
    for (const opener of [() => win.opener, () => win.top.opener]) {
        let other = null;
        try {
            other = opener();
        } catch {
            other = null;
        }
        const api = other ? apiAbove(other) : null;
        if (api) return api;
    }
    return null;
}

// ---- The report.

// Connects to `api` and reports what `events` (the page's document)
// says happened. `win` gives pagehide, `visibility()` whether the page
// is hidden, `now()` the time in milliseconds, `later(task, ms)` runs a
// task later and gives what cancels it, `date()` the time of day, and
// `warn` receives each error as the platform states it. Returns what the
// platform holds for the page: the learner's language, and where a
// session was left, its sentence and round (resume); null without a platform.
export function report(api, {events, win, visibility, now, warn, later = defaultLater, date = () => new Date()}) {
    const begun = now();
    let open = false; // between LMSInitialize and LMSFinish
    let gone = false; // the API threw: nothing more is said to it
    let status = '';
    let best = null;
    let mastery = masteryScore;
    let farewellSeen = false; // since the last Start: the session ends with the lesson done
    // The learner's place, as the platform has it (kept) and as it is now (wanted).
    const location = 'cmi.core.lesson_location';
    const round = 'cmi.suspend_data';
    const kept = {[location]: '', [round]: ''};
    const wanted = {...kept};
    // A place kept that the page could not read stays as it is until the learner does something.
    let keepOld = false;
    let changed = false; // an answer written since the last commit
    let reporting = false; // from the page's start: what changes before it waits for it
    let lastCommit = -Infinity;
    let cancelLater = null;
    let nextInteraction = null; // its number; false once the platform refuses one

    // One call; a call that throws means the API is gone (its window
    // closed or navigated): nothing more is said to it.
    function call(name, ...args) {
        if (gone) return null;
        try {
            return String(api[name](...args));
        } catch {
            gone = true;
            close();
            return null;
        }
    }

    // The error of the call just made, read once, and passed on.
    function readError(what) {
        const code = call('LMSGetLastError');
        if (code === null || code === '' || code === '0') return false;
        const text = call('LMSGetErrorString', code);
        warn(`${what}: ${code}${text ? ` ${text}` : ''}`);
        return true;
    }

    function get(element) {
        const value = call('LMSGetValue', element);
        return readError(`LMSGetValue(${element})`) ? null : value;
    }

    // Whether the platform took the value.
    function set(element, value) {
        return call('LMSSetValue', element, value) !== 'false' || !readError(`LMSSetValue(${element})`);
    }

    function commit() {
        cancelLater?.();
        cancelLater = null;
        if (!keepOld) {
            for (const element in wanted) {
                if (wanted[element] !== kept[element]) set(element, kept[element] = wanted[element]);
            }
        }
        changed = false;
        lastCommit = now();
        if (call('LMSCommit', '') === 'false') readError('LMSCommit');
    }

    // What the platform is still to keep: answers written, or a place that differs from what it has.
    const pending = () => changed || (!keepOld && Object.keys(wanted).some((element) => wanted[element] !== kept[element]));

    // Something changed: committed at once where the last commit is long
    // enough ago, otherwise once that time has passed.
    function soon() {
        if (cancelLater) return;
        const wait = lastCommit + commitGap - now();
        if (wait <= 0) commit();
        // In whole milliseconds, rounded up: a browser's timer cuts a
        // fraction off, and the commit would come that much early.
        else cancelLater = later(() => {
            cancelLater = null;
            if (open && pending()) commit();
        }, Math.ceil(wait));
    }

    function setStatus(reached) {
        const next = statusAfter(status, reached);
        if (!next) return false;
        set('cmi.core.lesson_status', next);
        status = next; // a write that failed is not tried again
        return true;
    }

    function running() {
        reporting = true;
        if (open && (setStatus('incomplete') || pending())) soon();
    }

    function started() {
        farewellSeen = false;
        running();
    }

    function farewell() {
        farewellSeen = true;
        if (open && (setStatus('completed') || pending())) commit();
    }

    // The sentence newly on show (0: none) and the round as the program keeps it.
    function progress(event) {
        const {place, kept: now} = event.detail;
        if (place) wanted[location] = String(place);
        if (now) wanted[round] = now;
        if (open && reporting && pending()) soon();
    }

    // A question's first answer, as the program reports it.
    function answered(event) {
        if (!open || nextInteraction === false) return;
        if (nextInteraction === null) {
            const count = get('cmi.interactions._count');
            nextInteraction = /^\d+$/.test(count ?? '') ? Number(count) : false;
        }
        for (const [field, value] of interaction(event.detail, date())) {
            if (nextInteraction === false || !set(`cmi.interactions.${nextInteraction}.${field}`, value))
                nextInteraction = false; // refused: no more of them
        }
        if (nextInteraction === false) return;
        nextInteraction++;
        changed = true;
        soon();
    }

    // The page could not take back the round the platform kept.
    function resumed(event) {
        if (event.detail) return;
        keepOld = true;
        warn('suspend data unreadable: starting afresh');
    }

    function learnerActs() {
        keepOld = false;
    }

    function roundFinished(event) {
        if (!open) return;
        const {right, total} = event.detail ?? {};
        const result = roundReport(right, total, best, mastery);
        if (!result) return;
        best = result.raw;
        set('cmi.core.score.raw', String(result.raw));
        set('cmi.core.score.min', '0');
        set('cmi.core.score.max', '100');
        setStatus(result.status);
        commit();
    }

    function hidden() {
        if (open && visibility() === 'hidden') commit();
    }

    // The session's end: whether the learner is to come back to it, its
    // length, kept, and the platform told, once.
    function finish() {
        if (!open) return;
        set('cmi.core.exit', farewellSeen ? '' : 'suspend');
        set('cmi.core.session_time', sessionTime(now() - begun));
        commit();
        if (call('LMSFinish', '') === 'false') readError('LMSFinish');
        close();
    }

    const listeners = [
        [events, 'sommerfugl:ready', running], [events, 'sommerfugl:start', started],
        [events, 'sommerfugl:farewell', farewell], [events, 'sommerfugl:round-finished', roundFinished],
        [events, 'sommerfugl:progress', progress], [events, 'sommerfugl:answered', answered],
        [events, 'sommerfugl:resumed', resumed], [events, 'click', learnerActs], [events, 'keydown', learnerActs],
        [events, 'sommerfugl:end', finish], [events, 'visibilitychange', hidden], [win, 'pagehide', finish],
    ];

    function close() {
        open = false;
        cancelLater?.();
        for (const [target, type, listener] of listeners) target.removeEventListener(type, listener);
    }

    if (call('LMSInitialize', '') !== 'true') {
        // Not begun: every further call would be refused as well.
        readError('LMSInitialize');
        return null;
    }
    open = true;
    for (const [target, type, listener] of listeners) target.addEventListener(type, listener);
    status = get('cmi.core.lesson_status') ?? '';
    best = scoreFrom(get('cmi.core.score.raw'));
    mastery = scoreFrom(get('cmi.student_data.mastery_score')) ?? masteryScore;
    let resume = null;
    if (get('cmi.core.entry') === 'resume') {
        for (const element in kept) kept[element] = wanted[element] = get(element) ?? '';
        resume = {sentence: Number(kept[location]) || 0, round: kept[round]};
    }
    return {language: get('cmi.student_preference.language') ?? '', resume};
}

function defaultLater(task, milliseconds) {
    const timer = setTimeout(task, milliseconds);
    return () => clearTimeout(timer);
}

// What the platform holds for the page (report's answer), for the page to start from.
export let fromPlatform = null;

if (typeof window === 'object' && typeof document === 'object') {
    const api = findApi(window);
    if (api) {
        fromPlatform = report(api, {
            events: document, win: window, visibility: () => document.visibilityState,
            now: () => performance.now(), warn: (text) => console.warn(`SCORM: ${text}`),
        });
    }
}
