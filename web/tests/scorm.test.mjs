// SPDX-License-Identifier: GPL-3.0-or-later
// The page's report to a learning platform, in node without a browser: the
// session time's format, a round's percentage, which status may follow
// which, the search for the platform's API, and the calls made for each
// thing that happens, against an API that keeps a log; then the package
// that make scorm builds.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {describe, test} from 'node:test';
// Without a browser's window the report starts nothing by itself.
import * as scorm from '../scorm.js';
import {paths, requireFile} from './support.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const scormSource = path.join(root, 'web', 'scorm.js');

describe('the pure parts', () => {
    test('the session time is HHHH:MM:SS.SS, cut (not rounded) to hundredths', () => {
        for (const [milliseconds, expected] of [
            [0, '0000:00:00.00'],
            [245234, '0000:04:05.23'],
            [59999, '0000:00:59.99'],
            [(25 * 3600 + 61) * 1000 + 5, '0025:01:01.00'],
            [-5, '0000:00:00.00'], // a clock that went back says nothing of the session
            [10000 * 3600 * 1000, '9999:59:59.99'], // the longest a timespan can say
        ]) assert.equal(scorm.sessionTime(milliseconds), expected, `${milliseconds} ms`);
    });

    test('a round\'s score is a percentage of its sentences, at most two decimals', () => {
        for (const [right, total, expected] of [
            [12, 15, 80], [13, 15, 86.67], [14, 15, 93.33], [15, 15, 100], [0, 15, 0],
            [16, 15, null], [-1, 15, null], [1, 0, null], [12.5, 15, null], [undefined, 15, null],
        ]) assert.equal(scorm.percentage(right, total), expected, `${right} of ${total}`);
    });

    test('a status is only written over by one further on; completed and passed are never lowered', () => {
        for (const [current, wanted, expected] of [
            ['not attempted', 'incomplete', 'incomplete'], ['', 'incomplete', 'incomplete'],
            ['browsed', 'incomplete', 'incomplete'], ['incomplete', 'incomplete', null],
            ['completed', 'incomplete', null], ['passed', 'incomplete', null], ['failed', 'incomplete', null],
            ['incomplete', 'completed', 'completed'], ['failed', 'completed', null], ['passed', 'completed', null],
            ['incomplete', 'failed', 'failed'], ['completed', 'failed', 'failed'], ['completed', 'passed', 'passed'],
            ['failed', 'passed', 'passed'], ['passed', 'failed', null], ['passed', 'passed', null],
        ]) assert.equal(scorm.statusAfter(current, wanted), expected, `${current} then ${wanted}`);
    });

    test('a round reports its score and status only where it did better than the platform\'s best', () => {
        for (const [right, best, mastery, expected] of [
            [12, null, 80, {raw: 80, status: 'passed'}],
            [11, null, 80, {raw: 73.33, status: 'failed'}],
            [12, null, 90, {raw: 80, status: 'failed'}],
            [12, 80, 80, null],
            [9, 80, 80, null],
            [15, 80, 80, {raw: 100, status: 'passed'}],
        ]) assert.deepEqual(scorm.roundReport(right, 15, best, mastery), expected, `${right} right, best ${best}`);
    });

    test('the manifest\'s mastery score passes 12 of 15 and not 11', () => {
        assert.equal(scorm.roundReport(12, 15, null, scorm.masteryScore).status, 'passed');
        assert.equal(scorm.roundReport(11, 15, null, scorm.masteryScore).status, 'failed');
    });
});

// ---- Windows as the search sees them: each with its parent (a top window
// is its own) and perhaps an opener; one of another origin throws when read.
function windowChain(depth, {api = null, apiAt = -1, foreignAt = -1} = {}) {
    const chain = [];
    for (let i = 0; i <= depth; i++) chain.push({});
    chain.forEach((win, i) => {
        win.parent = chain[Math.min(i + 1, depth)];
        if (i === apiAt) win.API = api;
        if (i === foreignAt) {
            Object.defineProperty(win, 'API', {get() {
                throw new Error('SecurityError: blocked a frame of another origin');
            }});
        }
    });
    chain.forEach((win) => {
        win.top = chain[depth];
    });
    return chain;
}

describe('finding the platform\'s API', () => {
    const api = {LMSInitialize: () => 'true'};
    test('in the page\'s own window or a parent up to seven steps up, not further', () => {
        for (const [apiAt, found] of [[0, true], [1, true], [7, true], [8, false]]) {
            const chain = windowChain(9, {api, apiAt});
            assert.equal(scorm.findApi(chain[0]), found ? api : null, `API ${apiAt} steps up`);
        }
    });
    test('a window of another origin ends the climb without an error', () => {
        const chain = windowChain(4, {api, apiAt: 3, foreignAt: 1});
        assert.equal(scorm.findApi(chain[0]), null);
    });
    test('then up from the window that opened the page, or the one that opened its top', () => {
        const opener = windowChain(2, {api, apiAt: 2});
        const page = windowChain(1);
        page[0].opener = opener[0];
        assert.equal(scorm.findApi(page[0]), api);
        const framed = windowChain(1);
        framed[1].opener = opener[0];
        assert.equal(scorm.findApi(framed[0]), api);
    });
    test('an object named API that is no SCORM API is not taken for one', () => {
        assert.equal(scorm.findApi(windowChain(1, {api: {name: 'something else'}, apiAt: 1})[0]), null);
    });
});

// ---- The report, against an API that keeps a log of every call.

// The platform's side: what it holds, and which calls fail (by name, or all
// after LMSInitialize) or throw.
function platform({values = {}, failing = () => false, throwing = () => false} = {}) {
    const log = [];
    const held = {'cmi.core.lesson_status': 'not attempted', 'cmi.core.score.raw': '',
                  'cmi.student_data.mastery_score': '', ...values};
    let error = '0';
    const answer = (name, args, result) => {
        log.push([name, ...args, result]);
        return result;
    };
    const api = {};
    const respond = {
        LMSInitialize: () => 'true', LMSFinish: () => 'true', LMSCommit: () => 'true',
        LMSGetValue: (element) => held[element] ?? '',
        LMSSetValue: (element, value) => {
            held[element] = value;
            return 'true';
        },
        LMSGetErrorString: (code) => (code === '101' ? 'General Exception' : ''),
        LMSGetDiagnostic: () => '',
    };
    for (const [name, fn] of Object.entries(respond)) {
        api[name] = (...args) => {
            if (throwing(name, args)) {
                log.push([name, ...args, 'threw']);
                throw new Error('the platform\'s window has gone');
            }
            if (name !== 'LMSGetErrorString' && failing(name, args)) {
                error = '101';
                return answer(name, args, name === 'LMSGetValue' ? '' : 'false');
            }
            error = '0';
            return answer(name, args, fn(...args));
        };
    }
    api.LMSGetLastError = () => answer('LMSGetLastError', [], error);
    return {api, log, held};
}

// A page as the report sees it: its document's events, its window's
// pagehide, its visibility, and a clock of its own that the test moves on,
// running what the report left for later when its time comes. As a
// browser's timer does, the later takes whole milliseconds, a fraction cut off.
function reportedPage(api) {
    const page = {events: new EventTarget(), win: new EventTarget(), hidden: false, time: 1000, warnings: [], tasks: []};
    const later = (task, milliseconds) => {
        const entry = {at: page.time + Math.trunc(milliseconds), task};
        page.tasks.push(entry);
        return () => page.tasks.splice(page.tasks.indexOf(entry) >>> 0, 1);
    };
    page.read = scorm.report(api, {
        events: page.events, win: page.win, visibility: () => (page.hidden ? 'hidden' : 'visible'),
        now: () => page.time, warn: (text) => page.warnings.push(text), later,
        date: () => new Date(2026, 11, 14, 0, 5, 9),
    });
    // The clock moves on, and each task falls due in its turn.
    page.wait = (milliseconds) => {
        const end = page.time + milliseconds;
        for (let due; (due = page.tasks.filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0]);) {
            page.time = due.at;
            page.tasks.splice(page.tasks.indexOf(due), 1);
            due.task();
        }
        page.time = end;
    };
    page.fire = (type, detail) => page.events.dispatchEvent(
        detail !== undefined ? new CustomEvent(type, {detail}) : new Event(type));
    page.pagehide = () => page.win.dispatchEvent(new Event('pagehide'));
    page.visibility = (hidden) => {
        page.hidden = hidden;
        page.events.dispatchEvent(new Event('visibilitychange'));
    };
    return page;
}

const opening = (status = 'not attempted', raw = '', mastery = '', {entry = '', resume = [], language = ''} = {}) => [
    ['LMSInitialize', '', 'true'],
    ['LMSGetValue', 'cmi.core.lesson_status', status], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.score.raw', raw], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.student_data.mastery_score', mastery], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.entry', entry], ['LMSGetLastError', '0'],
    ...resume.flatMap(([element, value]) => [['LMSGetValue', element, value], ['LMSGetLastError', '0']]),
    ['LMSGetValue', 'cmi.student_preference.language', language], ['LMSGetLastError', '0'],
];
const setting = (element, value) => ['LMSSetValue', element, value, 'true'];
const committing = ['LMSCommit', '', 'true'];
// Left before the farewell, the attempt stays open for the learner to come back to.
const finishing = (time, exit = 'suspend') => [
    setting('cmi.core.exit', exit), setting('cmi.core.session_time', time), committing, ['LMSFinish', '', 'true'],
];
const scoring = (raw, status) => [
    setting('cmi.core.score.raw', raw), setting('cmi.core.score.min', '0'), setting('cmi.core.score.max', '100'),
    ...(status ? [setting('cmi.core.lesson_status', status)] : []), committing,
];

describe('what the report tells the platform', () => {
    test('a film watched to the farewell: incomplete, completed, then the session time and LMSFinish once', () => {
        const {api, log, held} = platform();
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        page.fire('sommerfugl:start'); // already incomplete: nothing to say
        page.time += 245234;
        page.fire('sommerfugl:farewell');
        page.fire('sommerfugl:farewell'); // a second flight to the farewell after Start
        page.fire('sommerfugl:end');
        page.pagehide();
        page.fire('sommerfugl:round-finished', {right: 12, total: 15});
        assert.deepEqual(log, [
            ...opening(), setting('cmi.core.lesson_status', 'incomplete'), committing,
            setting('cmi.core.lesson_status', 'completed'), committing, ...finishing('0000:04:05.23', ''),
        ]);
        assert.equal(held['cmi.core.lesson_status'], 'completed');
        assert.deepEqual(page.warnings, []);
    });

    test('a practice round with 12 right: raw 80 of 0 to 100, passed against the manifest\'s mastery score', () => {
        const {api, log} = platform();
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        page.fire('sommerfugl:round-finished', {right: 12, total: 15});
        page.fire('sommerfugl:farewell'); // passed stands
        page.fire('sommerfugl:round-finished', {right: 10, total: 15}); // a worse round changes nothing
        page.pagehide();
        assert.deepEqual(log, [
            ...opening(), setting('cmi.core.lesson_status', 'incomplete'), committing,
            ...scoring('80', 'passed'), ...finishing('0000:00:00.00', ''),
        ]);
    });

    test('the platform\'s mastery score comes before the manifest\'s: 12 right against 90 fails', () => {
        const {api, log} = platform({values: {'cmi.student_data.mastery_score': '90'}});
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        page.fire('sommerfugl:round-finished', {right: 12, total: 15});
        page.fire('sommerfugl:farewell'); // failed stands: the film is no better round
        page.fire('sommerfugl:round-finished', {right: 14, total: 15});
        assert.deepEqual(log, [
            ...opening('not attempted', '', '90'), setting('cmi.core.lesson_status', 'incomplete'), committing,
            ...scoring('80', 'failed'), ...scoring('93.33', 'passed'),
        ]);
    });

    test('a learner who comes back keeps what the platform has: completed, passed and the best score', () => {
        for (const [status, raw, expectedAfterRound] of [
            ['completed', '', scoring('80', 'passed')],
            ['passed', '86.67', []],
            ['failed', '60', scoring('80', 'passed')],
            ['incomplete', '', scoring('80', 'passed')],
        ]) {
            const {api, log} = platform({values: {'cmi.core.lesson_status': status, 'cmi.core.score.raw': raw}});
            const page = reportedPage(api);
            page.fire('sommerfugl:ready');
            page.fire('sommerfugl:farewell');
            const before = log.length;
            page.fire('sommerfugl:round-finished', {right: 12, total: 15});
            assert.deepEqual(log.slice(0, before), [
                ...opening(status, raw), ...(status === 'incomplete' ? [setting('cmi.core.lesson_status', 'completed'),
                                                                       committing] : []),
            ], `came back ${status}`);
            assert.deepEqual(log.slice(before), expectedAfterRound, `came back ${status}, then 12 right`);
        }
    });

    test('Slutt in the middle: still incomplete, the session time kept, LMSFinish once', () => {
        const {api, log, held} = platform();
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        page.time += 9150;
        page.fire('sommerfugl:end');
        page.pagehide();
        page.visibility(true);
        assert.deepEqual(log, [
            ...opening(), setting('cmi.core.lesson_status', 'incomplete'), committing, ...finishing('0000:00:09.15'),
        ]);
        assert.equal(held['cmi.core.lesson_status'], 'incomplete');
    });

    test('hidden, the page commits; back again, it goes on reporting; closed, it finishes', () => {
        const {api, log} = platform();
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        const before = log.length;
        page.visibility(true);
        page.visibility(false);
        page.visibility(true);
        page.visibility(false);
        page.fire('sommerfugl:farewell');
        page.time += 60000;
        page.pagehide();
        page.pagehide();
        assert.deepEqual(log.slice(before), [
            committing, committing, setting('cmi.core.lesson_status', 'completed'), committing,
            ...finishing('0000:01:00.00', ''),
        ]);
    });

    test('no LMSInitialize: its error read once, and nothing more said to the platform', () => {
        const {api, log} = platform({failing: () => true});
        const page = reportedPage(api);
        for (const type of ['sommerfugl:ready', 'sommerfugl:farewell', 'sommerfugl:end'])
            page.fire(type);
        page.fire('sommerfugl:round-finished', {right: 12, total: 15});
        page.visibility(true);
        page.pagehide();
        assert.deepEqual(log, [
            ['LMSInitialize', '', 'false'], ['LMSGetLastError', '101'], ['LMSGetErrorString', '101', 'General Exception'],
        ]);
        assert.deepEqual(page.warnings, ['LMSInitialize: 101 General Exception']);
    });

    test('every call after LMSInitialize fails: each failure\'s error is read once, nothing is tried again', () => {
        const {api, log} = platform({failing: (name) => name !== 'LMSInitialize'});
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        page.fire('sommerfugl:ready');
        page.fire('sommerfugl:round-finished', {right: 12, total: 15});
        page.fire('sommerfugl:end');
        page.pagehide();
        const failed = (name, ...args) => [[name, ...args, name === 'LMSGetValue' ? '' : 'false'],
            ['LMSGetLastError', '101'], ['LMSGetErrorString', '101', 'General Exception']];
        assert.deepEqual(log, [
            ['LMSInitialize', '', 'true'],
            ...failed('LMSGetValue', 'cmi.core.lesson_status'), ...failed('LMSGetValue', 'cmi.core.score.raw'),
            ...failed('LMSGetValue', 'cmi.student_data.mastery_score'), ...failed('LMSGetValue', 'cmi.core.entry'),
            ...failed('LMSGetValue', 'cmi.student_preference.language'),
            ...failed('LMSSetValue', 'cmi.core.lesson_status', 'incomplete'), ...failed('LMSCommit', ''),
            ...failed('LMSSetValue', 'cmi.core.score.raw', '80'), ...failed('LMSSetValue', 'cmi.core.score.min', '0'),
            ...failed('LMSSetValue', 'cmi.core.score.max', '100'),
            ...failed('LMSSetValue', 'cmi.core.lesson_status', 'passed'), ...failed('LMSCommit', ''),
            ...failed('LMSSetValue', 'cmi.core.exit', 'suspend'),
            ...failed('LMSSetValue', 'cmi.core.session_time', '0000:00:00.00'), ...failed('LMSCommit', ''),
            ...failed('LMSFinish', ''),
        ]);
        // One warning for each of the 16 calls that failed.
        assert.equal(page.warnings.length, 16);
        assert.equal(page.warnings[5], 'LMSSetValue(cmi.core.lesson_status): 101 General Exception');
    });

    test('an API that throws is not spoken to again, and the page\'s events go on unharmed', () => {
        const {api, log} = platform({throwing: (name) => name === 'LMSCommit'});
        const page = reportedPage(api);
        let heard = 0;
        page.events.addEventListener('sommerfugl:farewell', () => heard++);
        page.fire('sommerfugl:ready');
        page.fire('sommerfugl:farewell');
        page.pagehide();
        assert.deepEqual(log, [
            ...opening(), setting('cmi.core.lesson_status', 'incomplete'), ['LMSCommit', '', 'threw'],
        ]);
        assert.equal(heard, 1);
    });
});

// ---- Each answer, the learner's place, and when the platform is asked to commit.

// The first answers of a round as the page's program reports them: sentence 8's dative answered
// as the accusative after 2.5 s, sentence 9's accusative right after 0.82 s.
const answers = [
    {kind: 'K', sentence: 8, place: 0, given: 'a', expected: 'd', right: false, latency: 2500},
    {kind: 'K', sentence: 9, place: 0, given: 'a', expected: 'a', right: true, latency: 820},
];
const interactionCalls = (n, id, given, expected, result, latency) => [
    setting(`cmi.interactions.${n}.id`, id), setting(`cmi.interactions.${n}.type`, 'choice'),
    setting(`cmi.interactions.${n}.student_response`, given),
    setting(`cmi.interactions.${n}.correct_responses.0.pattern`, expected),
    setting(`cmi.interactions.${n}.result`, result), setting(`cmi.interactions.${n}.latency`, latency),
    setting(`cmi.interactions.${n}.time`, '00:05:09'),
];

describe('each answer, the learner\'s place and the commits', () => {
    test('an interaction names its kind, sentence and place, each answer by its letter', () => {
        for (const [answer, id] of [[answers[0], 'K08'], [{...answers[1], sentence: 12}, 'K12'],
                                    [{...answers[1], kind: 'A', place: 2}, 'A09-2']])
            assert.equal(scorm.interaction(answer, new Date(2026, 0, 1, 13, 4, 5))[0][1], id);
        assert.deepEqual(scorm.interaction(answers[0], new Date(2026, 0, 1, 13, 4, 5)).slice(1), [
            ['type', 'choice'], ['student_response', 'a'], ['correct_responses.0.pattern', 'd'], ['result', 'wrong'],
            ['latency', '0000:00:02.50'], ['time', '13:04:05'],
        ]);
    });

    test('each first answer becomes the next interaction after those the platform has', () => {
        const {api, log} = platform({values: {'cmi.interactions._count': '3'}});
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        const before = log.length;
        for (const answer of answers) page.fire('sommerfugl:answered', answer);
        page.wait(scorm.commitGap);
        assert.deepEqual(log.slice(before), [
            ['LMSGetValue', 'cmi.interactions._count', '3'], ['LMSGetLastError', '0'],
            ...interactionCalls(3, 'K08', 'a', 'd', 'wrong', '0000:00:02.50'),
            ...interactionCalls(4, 'K09', 'a', 'a', 'correct', '0000:00:00.82'),
            committing,
        ]);
    });

    test('a platform that refuses an interaction gets no more of them, and the rest goes on', () => {
        const {api, log} = platform({values: {'cmi.interactions._count': '0'},
                                     failing: (name, [element]) => name === 'LMSSetValue' && element.endsWith('.type')});
        const page = reportedPage(api);
        page.fire('sommerfugl:ready');
        for (const answer of answers) page.fire('sommerfugl:answered', answer);
        page.fire('sommerfugl:round-finished', {right: 12, total: 15});
        const interactions = log.filter(([name, element]) => name === 'LMSSetValue' && element.startsWith('cmi.interactions'));
        assert.deepEqual(interactions.map(([, element]) => element), ['cmi.interactions.0.id', 'cmi.interactions.0.type']);
        assert.deepEqual(page.warnings, ['LMSSetValue(cmi.interactions.0.type): 101 General Exception']);
        assert.deepEqual(log.slice(-scoring('80', 'passed').length), scoring('80', 'passed'));
    });

    test('the sentence and the round reach the platform at most once in 30 s, at once at the moments that matter', () => {
        const {api, log, held} = platform();
        const page = reportedPage(api);
        page.fire('sommerfugl:progress', {place: 0, kept: '1K-...............'}); // the page's start
        page.fire('sommerfugl:ready');
        const commitsAt = () => log.map((call, i) => (call[0] === 'LMSCommit' ? i : -1)).filter((i) => i >= 0);
        assert.deepEqual(log.slice(opening().length), [
            setting('cmi.core.lesson_status', 'incomplete'), setting('cmi.suspend_data', '1K-...............'), committing,
        ]);
        // A sentence every 5 s, for a minute and a half: a commit at 30, 60 and 90 s, each with the sentence on show then.
        const commitsBefore = commitsAt().length;
        for (let second = 5; second <= 90; second += 5) {
            page.wait(5000);
            page.fire('sommerfugl:progress', {place: second / 5});
        }
        const late = log.slice(opening().length + 3);
        assert.deepEqual(late, [
            setting('cmi.core.lesson_location', '5'), committing, setting('cmi.core.lesson_location', '11'), committing,
            setting('cmi.core.lesson_location', '17'), committing,
        ]);
        assert.equal(commitsAt().length, commitsBefore + 3);
        // The page hidden: at once, with what changed since.
        page.fire('sommerfugl:progress', {place: 2, kept: '1K+...............'});
        page.visibility(true);
        assert.deepEqual(log.slice(-3), [
            setting('cmi.core.lesson_location', '2'), setting('cmi.suspend_data', '1K+...............'), committing,
        ]);
        // Nothing changed: the time passes with no commit.
        const quiet = log.length;
        page.wait(120000);
        assert.equal(log.length, quiet);
        page.fire('sommerfugl:end');
        assert.equal(held['cmi.core.exit'], 'suspend');
        assert.deepEqual(page.tasks, [], 'nothing left waiting after the end');
    });

    test('a commit waits the whole 30 s where the page\'s clock reads fractions of a millisecond', () => {
        const {api} = platform();
        const page = reportedPage(api);
        const commitTimes = [];
        const commit = api.LMSCommit;
        api.LMSCommit = (...args) => {
            commitTimes.push(page.time);
            return commit(...args);
        };
        page.time = 1000.6;
        page.fire('sommerfugl:ready'); // committed at once
        page.wait(0.4);
        page.fire('sommerfugl:progress', {place: 1}); // 29,999.6 ms still to wait
        page.wait(60000);
        assert.equal(commitTimes.length, 2);
        assert.ok(commitTimes[1] - commitTimes[0] >= scorm.commitGap, `commits ${commitTimes[1] - commitTimes[0]} ms apart`);
    });

    test('a learner coming back: the place and round the platform kept, not written again while the same', () => {
        const resume = [['cmi.core.lesson_location', '8'], ['cmi.suspend_data', '1K+dad....a.....']];
        const {api, log} = platform({values: {'cmi.core.entry': 'resume', 'cmi.core.lesson_status': 'incomplete',
                                              'cmi.student_preference.language': 'nn', ...Object.fromEntries(resume)}});
        const page = reportedPage(api);
        assert.deepEqual(page.read, {language: 'nn', resume: {sentence: 8, round: '1K+dad....a.....'}});
        assert.deepEqual(log, opening('incomplete', '', '', {entry: 'resume', resume, language: 'nn'}));
        page.fire('sommerfugl:progress', {place: 8, kept: '1K+dad....a.....'}); // taken back as it was
        page.fire('sommerfugl:resumed', true);
        page.fire('sommerfugl:ready');
        page.wait(60000);
        assert.equal(log.length, opening('incomplete', '', '', {entry: 'resume', resume}).length, 'nothing new to say');
        page.fire('sommerfugl:farewell');
        page.fire('sommerfugl:end');
        assert.deepEqual(log.slice(-6), [setting('cmi.core.lesson_status', 'completed'), committing,
                                         ...finishing('0000:01:00.00', '')]);
        assert.deepEqual(page.warnings, []);
    });

    test('a place kept that the page cannot read: one warning, and nothing written over it until the learner acts', () => {
        for (const act of ['click', 'keydown']) {
            const {api, log, held} = platform({values: {'cmi.core.entry': 'resume', 'cmi.core.lesson_location': 'x',
                                                        'cmi.suspend_data': 'not ours'}});
            const page = reportedPage(api);
            assert.deepEqual(page.read.resume, {sentence: 0, round: 'not ours'});
            page.fire('sommerfugl:progress', {place: 0, kept: '1K-...............'});
            page.fire('sommerfugl:resumed', false);
            page.fire('sommerfugl:ready');
            page.fire('sommerfugl:progress', {place: 1});
            page.wait(60000);
            page.visibility(true);
            assert.deepEqual([held['cmi.core.lesson_location'], held['cmi.suspend_data']], ['x', 'not ours'], act);
            assert.equal(page.warnings.length, 1, act);
            assert.match(page.warnings[0], /unreadable/);
            page.fire(act);
            page.visibility(true);
            assert.deepEqual([held['cmi.core.lesson_location'], held['cmi.suspend_data']], ['1', '1K-...............'], act);
            assert.ok(log.length > 0);
        }
    });
});

// ---- The package.

describe('the package that make scorm builds', () => {
    const zipPath = path.join(path.dirname(paths.page), 'sommerfugl-scorm.zip');
    const wordsProgram = path.join(path.dirname(paths.page), 'web', 'sommerfugl-words.js');
    // Python's own zip reader, so that the package is read as a platform's unzip would read it.
    const entries = (file) => JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import base64, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    print(json.dumps([[i.filename, i.date_time, base64.b64encode(z.read(i)).decode()] for i in z.infolist()]))
`, file], {encoding: 'utf8', maxBuffer: 1 << 26}));

    test('the same bytes when built twice', () => {
        const built = readFileSync(requireFile(zipPath));
        const again = path.join(mkdtempSync(path.join(tmpdir(), 'sommerfugl-scorm-')), 'again.zip');
        execFileSync(process.execPath, [path.join(root, 'web', 'scorm_package.mjs'), paths.page,
                                        requireFile(wordsProgram), scormSource, again]);
        assert.ok(built.equals(readFileSync(again)), 'a second build differs from the first');
    });

    test('the manifest and the page, nothing else; the manifest SCORM 1.2 with the page as its one SCO', () => {
        const files = entries(requireFile(zipPath));
        assert.deepEqual(files.map(([name]) => name), ['imsmanifest.xml', 'sommerfugl.html']);
        assert.ok(Buffer.from(files[1][2], 'base64').equals(readFileSync(paths.page)), 'the page as make web built it');
        const manifest = Buffer.from(files[0][2], 'base64').toString('utf8');
        // Read as a platform reads it, by an XML parser (which refuses what is
        // not well-formed), the elements by their namespaces.
        const read = JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import json, sys, xml.etree.ElementTree as ET
cp = '{http://www.imsproject.org/xsd/imscp_rootv1p1p2}'
adl = '{http://www.adlnet.org/xsd/adlcp_rootv1p2}'
root = ET.fromstring(sys.stdin.read())
organizations = root.find(cp + 'organizations')
default = [o for o in organizations.findall(cp + 'organization') if o.get('identifier') == organizations.get('default')]
items = default[0].findall(cp + 'item')
resources = root.find(cp + 'resources').findall(cp + 'resource')
print(json.dumps({
    'root': root.tag,
    'schema': root.find(cp + 'metadata/' + cp + 'schema').text,
    'version': root.find(cp + 'metadata/' + cp + 'schemaversion').text,
    'organizations': len(organizations.findall(cp + 'organization')),
    'title': default[0].find(cp + 'title').text,
    'items': [[i.get('identifierref'), i.find(cp + 'title').text, i.find(adl + 'masteryscore').text] for i in items],
    'resources': [[r.get('identifier'), r.get('type'), r.get(adl + 'scormtype'), r.get('href'),
                   [f.get('href') for f in r.findall(cp + 'file')]] for r in resources],
    'description': ''.join(root.find('.//{http://www.imsglobal.org/xsd/imsmd_rootv1p2p1}description').itertext()),
    'standards': {part: [[s.get('{http://www.w3.org/XML/1998/namespace}lang'), s.text] for s in
                         root.findall('.//{http://www.imsglobal.org/xsd/imsmd_rootv1p2p1}' + part + '/'
                                      + '{http://www.imsglobal.org/xsd/imsmd_rootv1p2p1}langstring')]
                  for part in ('title', 'description')},
}))
`], {input: manifest, encoding: 'utf8'}));
        assert.equal(read.root, '{http://www.imsproject.org/xsd/imscp_rootv1p1p2}manifest');
        assert.deepEqual([read.schema, read.version], ['ADL SCORM', '1.2']);
        assert.equal(read.organizations, 1);
        assert.equal(read.title, 'Vekselspreposisjonene');
        assert.equal(read.resources.length, 1);
        const [[id, type, scormType, href, listed]] = read.resources;
        assert.deepEqual(read.items, [[id, 'Vekselspreposisjonene', String(scorm.masteryScore)]]);
        assert.deepEqual([type, scormType], ['webcontent', 'sco']);
        assert.ok(files.some(([name]) => name === href), `the launch file ${href} is in the zip`);
        assert.deepEqual(listed, [href]);
        assert.match(read.description, /dativ.*akkusativ/);
        // The title and the description in both standards, each marked with its language, each its own text.
        for (const part of ['title', 'description']) {
            assert.deepEqual(read.standards[part].map(([lang]) => lang), ['nb', 'nn'], part);
            const [[, bokmaal], [, nynorsk]] = read.standards[part];
            assert.ok(bokmaal && nynorsk && bokmaal !== nynorsk, `${part}: "${bokmaal}" and "${nynorsk}"`);
        }
        assert.equal(read.standards.title[0][1], 'Vekselspreposisjonene');
    });
});
