// SPDX-License-Identifier: GPL-3.0-or-later
// The package's lesson inside a learning platform, in a browser: a parent
// page holds a real SCORM 1.2 run-time (npm's scorm-again) as window.API,
// and the lesson runs in a frame below it, both from a web server on this
// machine. Every call the lesson makes is checked, in order, with what the
// run-time holds at the end: for a film watched to the farewell (Chromium,
// on virtual time), and in every engine for a practice round, Slutt in the
// middle, the page closed, a learner who comes back, no API, and an API
// that refuses every call. ENGINES=firefox (or a list) chooses the engines.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, test} from 'node:test';
import {describeEngine, selectedEngines} from './engines.mjs';
import {flightStart, launch, lesson as facts, nativeTraceText, paths, requireFile, traceRows} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

// The package as a platform unpacks it: its manifest's launch file and mastery score.
function unpack() {
    const zipPath = requireFile(path.join(path.dirname(paths.page), 'sommerfugl-scorm.zip'));
    const read = JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import base64, json, sys, zipfile, xml.etree.ElementTree as ET
cp = '{http://www.imsproject.org/xsd/imscp_rootv1p1p2}'
adl = '{http://www.adlnet.org/xsd/adlcp_rootv1p2}'
with zipfile.ZipFile(sys.argv[1]) as z:
    manifest = ET.fromstring(z.read('imsmanifest.xml'))
    href = manifest.find(cp + 'resources/' + cp + 'resource').get('href')
    print(json.dumps({'launch': href, 'page': base64.b64encode(z.read(href)).decode(),
                      'mastery': manifest.find('.//' + adl + 'masteryscore').text}))
`, zipPath], {encoding: 'utf8', maxBuffer: 1 << 26}));
    return {launch: read.launch, page: Buffer.from(read.page, 'base64'), mastery: read.mastery};
}

let lesson;
let server;
let origin;
before(async () => {
    lesson = unpack();
    const files = {
        '/platform.html': ['text/html; charset=utf-8', readFileSync(path.join(here, 'platform_harness.html'))],
        '/scorm12.js': ['text/javascript', readFileSync(path.join(root, 'node_modules/scorm-again/dist/scorm12.js'))],
        [`/${lesson.launch}`]: ['text/html; charset=utf-8', lesson.page],
    };
    server = createServer((request, response) => {
        const file = files[new URL(request.url, 'http://x').pathname];
        response.writeHead(file ? 200 : 404, file ? {'content-type': file[0]} : {});
        response.end(file?.[1]);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
    await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// The platform's page: which API, and what the platform holds from before.
function platformUrl({api = 'scorm-again', data = {}, frame, platform = {}} = {}) {
    const query = new URLSearchParams({api, ...platform});
    // As a platform does, the run-time has the manifest's mastery score.
    if (api === 'scorm-again')
        query.set('data', JSON.stringify({...data, student_data: {mastery_score: lesson.mastery, ...data.student_data}}));
    if (frame) query.set('frame', frame);
    return `${origin}/platform.html?${query}`;
}

// ---- In the platform's page, self-contained (each is sent to the engine as text).

// Resolves once the lesson in the frame has started and run `count` ticks.
const lessonRunning = (count) => new Promise((resolve) => {
    const wait = () => {
        const win = document.getElementById('lesson').contentWindow;
        const busy = win.document.getElementById('frmSommerfugl')?.getAttribute('aria-busy');
        if (busy === null && win.sommerfugl && win.sommerfugl.program._sommerfugl_ticks() >= count) resolve(win.sommerfugl.program._sommerfugl_ticks());
        else setTimeout(wait, 5);
    };
    wait();
});

// A button of the lesson pressed, as a click on it does.
const press = (id) => document.getElementById('lesson').contentDocument.getElementById(id).click();

// A practice round played in the lesson as a learner plays it: Øv, then
// Neste to each sentence and an answer, the first `right` of them with the
// sentence's own case and the rest with the other, and Neste after the last
// to the farewell, where the lesson tells of the round.
const playRound = (cases, right) => {
    const press = (id) => document.getElementById('lesson').contentDocument.getElementById(id).click();
    press('cmdOv');
    cases.forEach((caseName, i) => {
        const [own, other] = caseName === 'Dativ' ? ['cmdDativ', 'cmdAkkusativ'] : ['cmdAkkusativ', 'cmdDativ'];
        press('cmdNeste');
        press(i < right ? own : other);
    });
    press('cmdNeste');
};
const roundCases = facts.zones.map((zone) => zone.case);

// The frame goes on to another page, as a platform's next item takes its place.
const leave = () => new Promise((resolve) => {
    const frame = document.getElementById('lesson');
    frame.addEventListener('load', () => resolve(true), {once: true});
    frame.src = 'about:blank';
});

// What the lesson shows and does: its ticks, whether its program has ended.
const lessonState = () => {
    const win = document.getElementById('lesson').contentWindow;
    return {ticks: win.sommerfugl.program._sommerfugl_ticks(), ended: win.document.getElementById('avsluttet')?.textContent ?? null};
};

// The calls, and what the run-time holds, as a platform would store it.
const platformState = () => {
    const runtime = window.runtime;
    const cmi = runtime ? runtime.renderCommitCMI(true).cmi : null;
    return {
        calls: window.calls,
        commitTimes: window.commitTimes,
        held: cmi && {status: cmi.core.lesson_status, score: cmi.core.score, sessionTime: cmi.core.session_time,
                      finished: runtime.isTerminated(), exit: cmi.core.exit, location: cmi.core.lesson_location,
                      round: cmi.suspend_data, interactions: Object.values(cmi.interactions ?? {})},
    };
};

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// ---- The calls expected, written from SCORM 1.2 and the lesson.

const opening = (status = 'not attempted', raw = '', {entry = '', resume = []} = {}) => [
    ['LMSInitialize', '', 'true'],
    ['LMSGetValue', 'cmi.core.lesson_status', status], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.score.raw', raw], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.student_data.mastery_score', '80'], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.entry', entry], ['LMSGetLastError', '0'],
    ...resume.flatMap(([element, value]) => [['LMSGetValue', element, value], ['LMSGetLastError', '0']]),
    ['LMSGetValue', 'cmi.student_preference.language', ''], ['LMSGetLastError', '0'],
];
const setting = (element, value) => ['LMSSetValue', element, value, 'true'];
const committing = ['LMSCommit', '', 'true'];
// The round as the lesson keeps it for the learner's return: practice on
// or off, and each sentence's first answer by its letter, "." for none.
const letter = (caseName) => (caseName === 'Dativ' ? 'd' : 'a');
const otherLetter = (caseName) => (caseName === 'Dativ' ? 'a' : 'd');
const keptRound = (on, given = []) => `1K${on ? '+' : '-'}${roundCases.map((c, i) => given[i] ?? '.').join('')}`;
// The first answers of a round that playRound plays: the first `right` with their own case.
const givenIn = (right) => roundCases.map((c, i) => (i < right ? letter(c) : otherLetter(c)));
// At the start the platform hears that the lesson has begun, and the round as it stands (none: practice off).
const running = [setting('cmi.core.lesson_status', 'incomplete'), setting('cmi.suspend_data', keptRound(false)),
                 committing];
const sessionTime = /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/;
const finishing = (exit = 'suspend') => [setting('cmi.core.exit', exit), setting('cmi.core.session_time', sessionTime),
                                         committing, ['LMSFinish', '', 'true']];
// Each first answer of the sentences `from` to `to`, numbered on from `first`, as an interaction.
function answerCalls(given, {from = 1, to = roundCases.length, first = 0} = {}) {
    const calls = [['LMSGetValue', 'cmi.interactions._count', String(first)], ['LMSGetLastError', '0']];
    for (let sentence = from; sentence <= to; sentence++) {
        const at = `cmi.interactions.${first + sentence - from}.`;
        const expected = letter(roundCases[sentence - 1]);
        calls.push(setting(`${at}id`, `K${String(sentence).padStart(2, '0')}`), setting(`${at}type`, 'choice'),
                   setting(`${at}student_response`, given[sentence - 1]),
                   setting(`${at}correct_responses.0.pattern`, expected),
                   setting(`${at}result`, given[sentence - 1] === expected ? 'correct' : 'wrong'),
                   setting(`${at}latency`, sessionTime), setting(`${at}time`, /^\d\d:\d\d:\d\d$/));
    }
    return calls;
}
// A round's farewell: completed, the place and the round, committed; then its score.
const roundEnd = (given, score) => [
    setting('cmi.core.lesson_status', 'completed'), setting('cmi.core.lesson_location', String(roundCases.length)),
    setting('cmi.suspend_data', keptRound(true, given)), committing,
    ...(score ? [setting('cmi.core.score.raw', score.raw), setting('cmi.core.score.min', '0'),
                 setting('cmi.core.score.max', '100'), setting('cmi.core.lesson_status', score.status), committing] : []),
];

// The calls as expected, a value matched by its format where a pattern
// stands for it; returns the session time written.
function expectCalls(calls, expected) {
    assert.equal(calls.length, expected.length, JSON.stringify(calls));
    let written = null;
    calls.forEach((call, i) => {
        if (expected[i][2] instanceof RegExp) {
            assert.deepEqual([call[0], call[1], call[3]], [expected[i][0], expected[i][1], expected[i][3]], `call ${i}`);
            assert.match(call[2], expected[i][2], `call ${i}`);
            if (call[1] === 'cmi.core.session_time') written = call[2];
        } else {
            assert.deepEqual(call, expected[i], `call ${i}`);
        }
    });
    return written;
}

// A timespan in seconds, as HHHH:MM:SS.SS (two to four digits of hours) has it.
const seconds = (timespan) => timespan.split(':').reduce((sum, part) => sum * 60 + Number(part), 0);

// ---- Chromium on virtual time: the whole film, to the farewell.

describe('chromium on virtual time', {skip: !selectedEngines().includes('chromium') && 'ENGINES leaves Chromium out'}, () => {
    let browser;
    before(async () => {
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
    });

    // The platform's page with the lesson started, on a clock that stands
    // still until the test lets it run.
    async function openPaused(url) {
        const page = await browser.newPage();
        await page.setViewport({width: 1100, height: 800});
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('console', (message) => {
            if (message.type() === 'error') errors.push(message.text());
        });
        const cdp = await page.createCDPSession();
        const advance = async (milliseconds) => {
            const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
            await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'advance', budget: milliseconds});
            await expired;
        };
        await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
        let loaded = false;
        const loading = page.goto(url, {waitUntil: 'load'}).then(() => {
            loaded = true;
        });
        for (let slice = 0; !loaded; slice++) {
            if (slice >= 500) throw new Error('the platform\'s page did not load');
            await advance(10);
        }
        await loading;
        const started = () => {
            const win = document.getElementById('lesson').contentWindow;
            return win.document.getElementById('frmSommerfugl')?.getAttribute('aria-busy') === null;
        };
        for (let slice = 0; !(await page.evaluate(started)); slice++) {
            if (slice >= 2000) throw new Error('the lesson did not start');
            await advance(1);
        }
        // The lesson's own clock: its time zero one period before the first tick.
        const clock = () => page.evaluate(() => {
            const win = document.getElementById('lesson').contentWindow;
            return {now: win.performance.now(), due: win.sommerfugl.program._sommerfugl_due()};
        });
        const {due} = await clock();
        const zero = due - flightStart().interval;
        // On to just after the tick of a trace row.
        const runTo = async (row) => advance(zero + row.ms + 75 - (await clock()).now);
        return {page, advance, runTo, errors};
    }

    test('a film watched to the farewell: incomplete, the sentence kept at most once in 30 s, completed, then a session time and LMSFinish', async () => {
        const rows = traceRows(nativeTraceText(1600));
        const farewell = rows.find((row) => row.message === facts.farewell.sentence);
        const lastSentence = rows[farewell.tick - 1];
        const view = await openPaused(platformUrl());
        const state = () => view.page.evaluate(platformState);
        const calls = async () => (await state()).calls;
        const begun = [...opening(), ...running];
        assert.deepEqual(await calls(), begun);
        // Every sentence, and not yet the farewell: still incomplete, and the
        // sentence on show kept as the flight goes, each with its commit, 30 s
        // or more after the one before, on the lesson's virtual time.
        await view.runTo(lastSentence);
        const {calls: flown, commitTimes} = await state();
        assert.deepEqual(flown.slice(0, begun.length), begun);
        const kept = [];
        for (let i = begun.length; i < flown.length; i += 2) {
            assert.deepEqual([flown[i][0], flown[i][1], flown[i + 1]], ['LMSSetValue', 'cmi.core.lesson_location', committing],
                             `call ${i}`);
            kept.push(Number(flown[i][2]));
        }
        assert.ok(kept.length >= Math.floor(lastSentence.ms / 30000) - 1, `${kept.length} commits in ${lastSentence.ms} ms`);
        assert.ok(kept.every((sentence, i) => sentence > (kept[i - 1] ?? 0) && sentence <= roundCases.length), `${kept}`);
        commitTimes.slice(1).forEach((time, i) => assert.ok(time - commitTimes[i] >= 30000 - 1,
                                                              `commits ${time - commitTimes[i]} ms apart`));
        await view.runTo(farewell);
        const completed = [...flown, setting('cmi.core.lesson_status', 'completed'),
                           ...(kept.at(-1) === roundCases.length ? [] : [setting('cmi.core.lesson_location', '15')]),
                           committing];
        assert.deepEqual(await calls(), completed);
        // Start flies the film again: completed stands, and what changes waits its time.
        await view.page.evaluate(press, 'cmdStart');
        await view.advance(3000);
        assert.deepEqual(await calls(), completed);
        const again = await view.page.evaluate(() => document.getElementById('lesson').contentWindow.sommerfugl.program._sommerfugl_sentence());
        await view.page.evaluate(press, 'cmdAvslutt');
        const {calls: all, held} = await state();
        // Before the next farewell: the learner is to come back to this flight.
        const [exit, time, ...closing] = finishing('suspend');
        const written = expectCalls(all, [...completed, exit, time,
                                          ...(again ? [setting('cmi.core.lesson_location', String(again))] : []), ...closing]);
        // The session ran from the lesson's start past the farewell and three seconds more, on virtual time.
        assert.ok(seconds(written) >= (farewell.ms + 3000) / 1000 && seconds(written) < (farewell.ms + 3000) / 1000 + 5,
                  `session time ${written} for a farewell at ${farewell.ms} ms`);
        assert.deepEqual([held.status, held.score, held.finished, held.exit], ['completed', {raw: '', min: '', max: '100'}, true, 'suspend']);
        assert.equal(seconds(held.sessionTime), seconds(written));
        assert.deepEqual(view.errors, []);
        await view.page.close();
    });
});

// ---- Every engine, on real time. (The farewell comes after four minutes
// of flight: here the lesson opens at the last sentence, #setning-15, and
// flies on to the farewell in about fifteen seconds.)

// The lesson in a platform: opened, started, and the calls and state read from the platform's page.
async function openLesson(engine, url, ticks = 2) {
    const view = await engine.open(url, {width: 1100, height: 800});
    await view.evaluate(lessonRunning, ticks);
    return view;
}

// Resolves once the platform's run-time holds the status given, or after `limit` milliseconds.
const statusReached = (status, limit) => new Promise((resolve) => {
    const started = performance.now();
    const wait = () => {
        const held = window.runtime?.renderCommitCMI(true).cmi.core.lesson_status;
        if (held === status || performance.now() - started > limit) resolve(held);
        else setTimeout(wait, 50);
    };
    wait();
});

// The lesson's own state for a learner who comes back: where it holds, what it says.
const lessonShows = () => {
    const win = document.getElementById('lesson').contentWindow;
    const doc = win.document;
    return {
        sentence: win.sommerfugl.program._sommerfugl_sentence(), held: win.sommerfugl.program._sommerfugl_due() < 0,
        message: doc.getElementById('lblMelding')?.textContent ?? '',
        practice: doc.getElementById('cmdOv').getAttribute('aria-pressed'),
        panel: [...(doc.getElementById('ovelse')?.querySelectorAll('p') ?? [])].map((p) => p.textContent).filter(Boolean),
    };
};

// Answers the question on show, then Neste and an answer to each sentence up to `to`, each with its own case.
const answerOn = (cases, from, to) => {
    const press = (id) => document.getElementById('lesson').contentDocument.getElementById(id).click();
    for (let sentence = from; sentence <= to; sentence++) {
        if (sentence > from) press('cmdNeste');
        press(cases[sentence - 1] === 'Dativ' ? 'cmdDativ' : 'cmdAkkusativ');
    }
};

const checks = [
    ['opened at the last sentence, the film flies on to the farewell: completed, then Slutt', async (engine) => {
        const view = await openLesson(engine, platformUrl({frame: `${origin}/${lesson.launch}#setning-15`}));
        const calls = async () => (await view.evaluate(platformState)).calls;
        const begun = [...opening(), setting('cmi.core.lesson_status', 'incomplete'),
                       setting('cmi.core.lesson_location', '15'), setting('cmi.suspend_data', keptRound(false)), committing];
        assert.deepEqual(await calls(), begun, 'incomplete while the last sentence shows');
        assert.equal(await view.evaluate(statusReached, 'completed', 40000), 'completed');
        const completed = [...begun, setting('cmi.core.lesson_status', 'completed'), committing];
        assert.deepEqual(await calls(), completed);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls: all, held} = await view.evaluate(platformState);
        expectCalls(all, [...completed, ...finishing('')]);
        assert.deepEqual([held.status, held.finished, held.exit], ['completed', true, '']);
        await view.close();
    }],

    ['a practice round with 12 of 15 right: each first answer an interaction, completed at its farewell, raw 80, passed; then Slutt', async (engine) => {
        const view = await openLesson(engine, platformUrl());
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls, held} = await view.evaluate(platformState);
        const given = givenIn(12);
        expectCalls(calls, [
            ...opening(), ...running, ...answerCalls(given), ...roundEnd(given, {raw: '80', status: 'passed'}),
            ...finishing(''),
        ]);
        assert.deepEqual({...held, sessionTime: '', interactions: held.interactions.length},
                         {status: 'passed', score: {raw: '80', min: '0', max: '100'}, sessionTime: '', finished: true,
                          exit: '', location: '15', round: keptRound(true, given), interactions: 15});
        assert.match(held.sessionTime, /^\d{2,4}:\d\d:\d\d(\.\d\d?)?$/);
        // What the platform keeps of each answer, as its report lists them.
        held.interactions.forEach((kept, i) => {
            assert.deepEqual([kept.id, kept.type, kept.student_response, kept.correct_responses[0].pattern, kept.result],
                             [`K${String(i + 1).padStart(2, '0')}`, 'choice', given[i], letter(roundCases[i]),
                              i < 12 ? 'correct' : 'wrong'], `interaction ${i}`);
        });
        await view.close();
    }],

    ['left at sentence 8 in a round and opened again: held there, the round as it was, and its farewell counts both sessions', async (engine) => {
        // The first session: sentences 1 to 7 answered (6 and 7 wrong), then Neste to sentence 8, and the lesson closed.
        const first = await openLesson(engine, platformUrl());
        await first.evaluate(playRound, roundCases.slice(0, 7), 5);
        await first.evaluate(leave);
        const left = (await first.evaluate(platformState)).held;
        const given = givenIn(5).slice(0, 7);
        assert.deepEqual([left.exit, left.location, left.round], ['suspend', '8', keptRound(true, given)]);
        await first.close();

        // The second: the platform gives back what it kept.
        const resume = [['cmi.core.lesson_location', '8'], ['cmi.suspend_data', left.round]];
        const view = await openLesson(engine, platformUrl({data: {
            core: {entry: 'resume', lesson_status: 'incomplete', lesson_location: '8'}, suspend_data: left.round,
        }}), 0);
        const shows = await view.evaluate(lessonShows);
        assert.ok(shows.message.includes(facts.zones[7].sentence), shows.message);
        assert.deepEqual({...shows, message: ''}, {
            sentence: 8, held: true, message: '', practice: 'true',
            panel: ['Du er tilbake ved setning 8.', 'Dativ eller akkusativ?'],
        });
        await view.evaluate(answerOn, roundCases, 8, 15);
        await view.evaluate(press, 'cmdNeste');
        await view.evaluate(press, 'cmdAvslutt');
        const {calls, held} = await view.evaluate(platformState);
        const both = [...given, ...givenIn(15).slice(7)];
        // 5 right before, 8 now: 13 of 15.
        // The first answer of the session is the first change: committed at once, the rest at the farewell.
        expectCalls(calls, [
            ...opening('incomplete', '', {entry: 'resume', resume}),
            setting('cmi.suspend_data', keptRound(true, both.slice(0, 8))), committing, ...answerCalls(both, {from: 8}),
            ...roundEnd(both, {raw: '86.67', status: 'passed'}), ...finishing(''),
        ]);
        assert.deepEqual([held.status, held.score.raw, held.exit], ['passed', '86.67', '']);
        if (view.errors) assert.deepEqual(view.errors, []);
        await view.close();
    }],

    ['a place kept that the page cannot read: it starts afresh, throws nothing, and writes nothing over it unasked', async (engine) => {
        const view = await openLesson(engine, platformUrl({data: {
            core: {entry: 'resume', lesson_status: 'incomplete', lesson_location: '8'}, suspend_data: '2Q+not-ours',
        }}), 3);
        const shows = await view.evaluate(lessonShows);
        assert.deepEqual([shows.held, shows.practice, shows.panel], [false, 'false', []]);
        assert.ok(shows.sentence < 8, `the flight from the start, at ${shows.sentence}`);
        await view.evaluate(leave);
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [
            ...opening('incomplete', '', {entry: 'resume', resume: [['cmi.core.lesson_location', '8'],
                                                                    ['cmi.suspend_data', '2Q+not-ours']]}),
            ...finishing('suspend'),
        ]);
        assert.deepEqual([held.location, held.round], ['8', '2Q+not-ours']);
        if (view.errors) assert.deepEqual(view.errors, []);
        await view.close();
    }],

    ['a platform that keeps no answers: refused once, asked no more, and the round reported all the same', async (engine) => {
        const view = await openLesson(engine, platformUrl({platform: {refuse: 'interactions'}}));
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls, held} = await view.evaluate(platformState);
        const given = givenIn(12);
        expectCalls(calls, [
            ...opening(), ...running, ['LMSGetValue', 'cmi.interactions._count', '0'], ['LMSGetLastError', '0'],
            ['LMSSetValue', 'cmi.interactions.0.id', 'K01', 'false'], ['LMSGetLastError', '401'],
            ['LMSGetErrorString', '401', calls.find((call) => call[0] === 'LMSGetErrorString')?.[2]],
            ...roundEnd(given, {raw: '80', status: 'passed'}), ...finishing(''),
        ]);
        assert.deepEqual([held.status, held.interactions.length], ['passed', 0]);
        if (view.errors) assert.deepEqual(view.errors, []);
        await view.close();
    }],

    ['a platform whose commit holds the page 300 ms: a whole round commits only when it matters, never while the flight flies', async (engine) => {
        const view = await openLesson(engine, platformUrl({platform: {commitDelay: '300'}}));
        await view.evaluate(playRound, roundCases, 12);
        // Practice off, and a new flight flying on: what changes waits its time.
        await view.evaluate(press, 'cmdOv');
        await view.evaluate(press, 'cmdStart');
        // Twenty ticks of the new flight, its sentences kept for later: no commit holds it while it flies.
        const ticks = () => document.getElementById('lesson').contentWindow.sommerfugl.program._sommerfugl_ticks();
        const committed = () => window.commitTimes.length;
        const before = await view.evaluate(committed);
        await view.evaluate(lessonRunning, (await view.evaluate(ticks)) + 20);
        assert.equal(await view.evaluate(committed), before, 'a commit while the flight flew');
        await view.evaluate(press, 'cmdAvslutt');
        const {calls} = await view.evaluate(platformState);
        // The start, the farewell, the round's end and Slutt: four commits for the whole round.
        assert.equal(calls.filter(([name]) => name === 'LMSCommit').length, 4);
        const given = givenIn(12);
        const round = [...opening(), ...running, ...answerCalls(given), ...roundEnd(given, {raw: '80', status: 'passed'})];
        expectCalls(calls.slice(0, round.length), round);
        assert.deepEqual(calls.at(-1), ['LMSFinish', '', 'true']);
        await view.close();
    }],

    ['the learner\'s language as the platform has it, unless the lesson\'s address says otherwise', async (engine) => {
        for (const [language, query, expected] of [['nn', '', 'nn-NO'], ['nn-NO', '?lang=nb', 'nb-NO'], ['nb', '', 'nb-NO']]) {
            const view = await openLesson(engine, platformUrl({data: {student_preference: {language}},
                                                               frame: `${origin}/${lesson.launch}${query}`}));
            const shown = await view.evaluate(() => document.getElementById('lesson').contentDocument.documentElement.lang);
            assert.equal(shown, expected, `the platform says ${language}, the address ${query || 'nothing'}`);
            await view.close();
        }
    }],

    ['Slutt in the middle: incomplete, a session time and LMSFinish, all kept, and nothing after', async (engine) => {
        const view = await openLesson(engine, platformUrl(), 3);
        await view.evaluate(press, 'cmdAvslutt');
        assert.equal((await view.evaluate(lessonState)).ended, 'Programmet er avsluttet.');
        await view.evaluate(leave);
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [...opening(), ...running, ...finishing()]);
        assert.equal(held.status, 'incomplete');
        assert.match(held.sessionTime, /^\d{2,4}:\d\d:\d\d(\.\d\d?)?$/);
        assert.equal(held.finished, true);
        await view.close();
    }],

    ['the page closed without Slutt: the session time and LMSFinish as it goes', async (engine) => {
        const view = await openLesson(engine, platformUrl());
        await view.evaluate(leave);
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [...opening(), ...running, ...finishing()]);
        assert.deepEqual([held.status, held.finished, held.exit], ['incomplete', true, 'suspend']);
        await view.close();
    }],

    ['a learner who comes back passed with 80: nothing lowered by the film or by a worse round', async (engine) => {
        const view = await openLesson(engine, platformUrl({data: {core: {lesson_status: 'passed', score: {raw: '80'}}}}));
        await view.evaluate(press, 'cmdStart');
        await view.evaluate(playRound, roundCases, 9);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls, held} = await view.evaluate(platformState);
        const given = givenIn(9);
        expectCalls(calls, [
            ...opening('passed', '80'), setting('cmi.suspend_data', keptRound(false)), committing, ...answerCalls(given),
            setting('cmi.core.lesson_location', '15'), setting('cmi.suspend_data', keptRound(true, given)), committing,
            ...finishing(''),
        ]);
        assert.deepEqual([held.status, held.score.raw], ['passed', '80']);
        await view.close();
    }],

    ['no API: the page runs as a loose page, silently', async (engine) => {
        const view = await openLesson(engine, platformUrl({api: 'none'}), 3);
        await view.evaluate(press, 'cmdStart');
        await view.evaluate(lessonRunning, 2);
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        assert.equal((await view.evaluate(lessonState)).ended, 'Programmet er avsluttet.');
        assert.deepEqual(await view.evaluate(() => [window.calls, typeof window.API]), [[], 'undefined']);
        if (view.errors) assert.deepEqual(view.errors, []);
        await view.close();
        // WebKitWebDriver cannot read the console: the engine's own check of it.
        if (!view.errors) assert.deepEqual(await engine.loadErrors(platformUrl({api: 'none'})), []);
    }],

    ['an API that refuses every call: its one error read once, and the lesson goes on', async (engine) => {
        const view = await openLesson(engine, platformUrl({api: 'refusing'}), 3);
        await view.evaluate(press, 'cmdStart');
        const ticks = await view.evaluate(lessonRunning, 3);
        assert.ok(ticks >= 3, `the flight flies again after Start: ${ticks} ticks`);
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        assert.equal((await view.evaluate(lessonState)).ended, 'Programmet er avsluttet.');
        await view.evaluate(leave);
        assert.deepEqual((await view.evaluate(platformState)).calls, [
            ['LMSInitialize', '', 'false'], ['LMSGetLastError', '101'], ['LMSGetErrorString', '101', 'General Exception'],
        ]);
        if (view.errors) assert.deepEqual(view.errors, []);
        await view.close();
    }],
];

// Chromium and Firefox through puppeteer: another tab in front hides the page.
const hidingChecks = [
    ['hidden behind another tab it commits, and back in front it goes on reporting', async (engine) => {
        const view = await openLesson(engine, platformUrl());
        const other = await engine.browser.newPage();
        await other.bringToFront();
        const visibility = () => document.getElementById('lesson').contentDocument.visibilityState;
        for (let wait = 0; (await view.evaluate(visibility)) !== 'hidden'; wait++) {
            if (wait > 100) throw new Error('the page was not hidden behind another tab');
            await pause(20);
        }
        await view.page.bringToFront();
        for (let wait = 0; (await view.evaluate(visibility)) !== 'visible'; wait++) {
            if (wait > 100) throw new Error('the page did not come back in front');
            await pause(20);
        }
        await other.close();
        // The flight flew on meanwhile, perhaps past the first sentence: the round from Start.
        await view.evaluate(press, 'cmdStart');
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        expectCalls((await view.evaluate(platformState)).calls, [
            ...opening(), ...running, committing, ...answerCalls(givenIn(12)),
            ...roundEnd(givenIn(12), {raw: '80', status: 'passed'}), ...finishing(''),
        ]);
        await view.close();
    }],
    // A platform on another origin cannot be read: the page stops looking, and runs as a loose page.
    ['a platform on another origin: no call, no error, the lesson runs', async (engine) => {
        const foreign = platformUrl().replace('127.0.0.1', 'localhost');
        const view = await engine.open(`${foreign}&frame=${encodeURIComponent(`${origin}/${lesson.launch}`)}`,
                                       {width: 1100, height: 800});
        const frame = await (async () => {
            for (let wait = 0; wait < 200; wait++) {
                const found = view.page.frames().find((f) => f.url().startsWith(origin));
                if (found) return found;
                await pause(20);
            }
            throw new Error('the lesson\'s frame did not come');
        })();
        await frame.waitForFunction(() => document.getElementById('frmSommerfugl')?.getAttribute('aria-busy') === null
            && sommerfugl.program._sommerfugl_ticks() >= 2, {polling: 20});
        assert.deepEqual(await view.evaluate(() => window.calls), []);
        assert.deepEqual(view.errors, []);
        await view.close();
    }],
];

for (const name of selectedEngines()) {
    describeEngine(name, [...checks, ...(name === 'webkit' ? [] : hidingChecks)]);
}
