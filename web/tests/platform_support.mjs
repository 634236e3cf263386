// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the lesson inside a learning platform share: the
// package unpacked as a platform unpacks it and served with the platform's
// page (platform_harness.html, holding npm's scorm-again as window.API),
// what the tests run in that page, and the calls expected of the lesson,
// written from SCORM 1.2 and the lesson.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';
import {lesson as facts, paths, requireFile} from './support.mjs';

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

export let lesson;
export let origin;
let server;
// The platform's web server, from the first test of the file that calls this to its last.
export function servePlatform() {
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
}

// The platform's page: which API, and what the platform holds from before.
export function platformUrl({api = 'scorm-again', data = {}, frame, platform = {}} = {}) {
    const query = new URLSearchParams({api, ...platform});
    // As a platform does, the run-time has the manifest's mastery score.
    if (api === 'scorm-again')
        query.set('data', JSON.stringify({...data, student_data: {mastery_score: lesson.mastery, ...data.student_data}}));
    if (frame) query.set('frame', frame);
    return `${origin}/platform.html?${query}`;
}

// ---- In the platform's page, self-contained (each is sent to the engine as text).

// Resolves once the lesson in the frame has started and run `count` ticks.
export const lessonRunning = (count) => new Promise((resolve) => {
    const wait = () => {
        const win = document.getElementById('lesson').contentWindow;
        const busy = win.document.getElementById('frmSommerfugl')?.getAttribute('aria-busy');
        if (busy === null && win.sommerfugl && win.sommerfugl.program._sommerfugl_ticks() >= count) resolve(win.sommerfugl.program._sommerfugl_ticks());
        else setTimeout(wait, 5);
    };
    wait();
});

// A button of the lesson pressed, as a click on it does.
export const press = (id) => document.getElementById('lesson').contentDocument.getElementById(id).click();

// A practice round played in the lesson as a learner plays it: Øv, then
// Neste to each sentence and an answer, the first `right` of them with the
// sentence's own case and the rest with the other, and Neste after the last
// to the farewell, where the lesson tells of the round.
export const playRound = (cases, right) => {
    const press = (id) => document.getElementById('lesson').contentDocument.getElementById(id).click();
    press('cmdOv');
    cases.forEach((caseName, i) => {
        const [own, other] = caseName === 'Dativ' ? ['cmdDativ', 'cmdAkkusativ'] : ['cmdAkkusativ', 'cmdDativ'];
        press('cmdNeste');
        press(i < right ? own : other);
    });
    press('cmdNeste');
};
export const roundCases = facts.zones.map((zone) => zone.case);

// The frame goes on to another page, as a platform's next item takes its place.
export const leave = () => new Promise((resolve) => {
    const frame = document.getElementById('lesson');
    frame.addEventListener('load', () => resolve(true), {once: true});
    frame.src = 'about:blank';
});

// What the lesson shows and does: its ticks, whether its program has ended.
export const lessonState = () => {
    const win = document.getElementById('lesson').contentWindow;
    return {ticks: win.sommerfugl.program._sommerfugl_ticks(), ended: win.document.getElementById('avsluttet')?.textContent ?? null};
};

// The calls, and what the run-time holds, as a platform would store it.
export const platformState = () => {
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

export const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// ---- The calls expected, written from SCORM 1.2 and the lesson.

export const opening = (status = 'not attempted', raw = '', {entry = '', resume = []} = {}) => [
    ['LMSInitialize', '', 'true'],
    ['LMSGetValue', 'cmi.core.lesson_status', status], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.score.raw', raw], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.student_data.mastery_score', '80'], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.entry', entry], ['LMSGetLastError', '0'],
    ...resume.flatMap(([element, value]) => [['LMSGetValue', element, value], ['LMSGetLastError', '0']]),
    ['LMSGetValue', 'cmi.student_preference.language', ''], ['LMSGetLastError', '0'],
];
export const setting = (element, value) => ['LMSSetValue', element, value, 'true'];
export const committing = ['LMSCommit', '', 'true'];
// The round as the lesson keeps it for the learner's return: practice on
// or off, and each sentence's first answer by its letter, "." for none.
export const letter = (caseName) => (caseName === 'Dativ' ? 'd' : 'a');
export const otherLetter = (caseName) => (caseName === 'Dativ' ? 'a' : 'd');
export const keptRound = (on, given = []) => `1K${on ? '+' : '-'}${roundCases.map((c, i) => given[i] ?? '.').join('')}`;
// The first answers of a round that playRound plays: the first `right` with their own case.
export const givenIn = (right) => roundCases.map((c, i) => (i < right ? letter(c) : otherLetter(c)));
// At the start the platform hears that the lesson has begun, and the round as it stands (none: practice off).
export const running = [setting('cmi.core.lesson_status', 'incomplete'), setting('cmi.suspend_data', keptRound(false)),
                 committing];
export const sessionTime = /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/;
export const finishing = (exit = 'suspend') => [setting('cmi.core.exit', exit), setting('cmi.core.session_time', sessionTime),
                                         committing, ['LMSFinish', '', 'true']];
// Each first answer of the sentences `from` to `to`, numbered on from `first`, as an interaction.
export function answerCalls(given, {from = 1, to = roundCases.length, first = 0} = {}) {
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
export const roundEnd = (given, score) => [
    setting('cmi.core.lesson_status', 'completed'), setting('cmi.core.lesson_location', String(roundCases.length)),
    setting('cmi.suspend_data', keptRound(true, given)), committing,
    ...(score ? [setting('cmi.core.score.raw', score.raw), setting('cmi.core.score.min', '0'),
                 setting('cmi.core.score.max', '100'), setting('cmi.core.lesson_status', score.status), committing] : []),
];

// The calls as expected, a value matched by its format where a pattern
// stands for it; returns the session time written.
export function expectCalls(calls, expected) {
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
export const seconds = (timespan) => timespan.split(':').reduce((sum, part) => sum * 60 + Number(part), 0);

// ---- Every engine, on real time. (The farewell comes after four minutes
// of flight: here the lesson opens at the last sentence, #setning-15, and
// flies on to the farewell in about fifteen seconds.)

// The lesson in a platform: opened, started, and the calls and state read from the platform's page.
export async function openLesson(engine, url, ticks = 2) {
    const view = await engine.open(url, {width: 1100, height: 800});
    await view.evaluate(lessonRunning, ticks);
    return view;
}

// Resolves once the platform's run-time holds the status given, or after `limit` milliseconds.
export const statusReached = (status, limit) => new Promise((resolve) => {
    const started = performance.now();
    const wait = () => {
        const held = window.runtime?.renderCommitCMI(true).cmi.core.lesson_status;
        if (held === status || performance.now() - started > limit) resolve(held);
        else setTimeout(wait, 50);
    };
    wait();
});

// The lesson's own state for a learner who comes back: where it holds, what it says.
export const lessonShows = () => {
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
export const answerOn = (cases, from, to) => {
    const press = (id) => document.getElementById('lesson').contentDocument.getElementById(id).click();
    for (let sentence = from; sentence <= to; sentence++) {
        if (sentence > from) press('cmdNeste');
        press(cases[sentence - 1] === 'Dativ' ? 'cmdDativ' : 'cmdAkkusativ');
    }
};
