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
function platformUrl({api = 'scorm-again', data = {}, frame} = {}) {
    const query = new URLSearchParams({api});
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
        held: cmi && {status: cmi.core.lesson_status, score: cmi.core.score, sessionTime: cmi.core.session_time,
                      finished: runtime.isTerminated()},
    };
};

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// ---- The calls expected, written from SCORM 1.2 and the lesson.

const opening = (status = 'not attempted', raw = '') => [
    ['LMSInitialize', '', 'true'],
    ['LMSGetValue', 'cmi.core.lesson_status', status], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.core.score.raw', raw], ['LMSGetLastError', '0'],
    ['LMSGetValue', 'cmi.student_data.mastery_score', '80'], ['LMSGetLastError', '0'],
];
const setting = (element, value) => ['LMSSetValue', element, value, 'true'];
const committing = ['LMSCommit', '', 'true'];
const running = [setting('cmi.core.lesson_status', 'incomplete'), committing];
const sessionTime = /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/;
const finishing = [setting('cmi.core.session_time', sessionTime), committing, ['LMSFinish', '', 'true']];

// The calls as expected, a session time matched by its format; returns the session time written.
function expectCalls(calls, expected) {
    assert.equal(calls.length, expected.length, JSON.stringify(calls));
    let written = null;
    calls.forEach((call, i) => {
        if (expected[i][2] instanceof RegExp) {
            assert.deepEqual([call[0], call[1], call[3]], [expected[i][0], expected[i][1], expected[i][3]], `call ${i}`);
            assert.match(call[2], expected[i][2], `call ${i}`);
            written = call[2];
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

    test('a film watched to the farewell: incomplete, then completed, then a session time and LMSFinish', async () => {
        const rows = traceRows(nativeTraceText(1600));
        const farewell = rows.find((row) => row.message === facts.farewell.sentence);
        const lastSentence = rows[farewell.tick - 1];
        const view = await openPaused(platformUrl());
        const calls = async () => (await view.page.evaluate(platformState)).calls;
        assert.deepEqual(await calls(), [...opening(), ...running]);
        // Every sentence, and not yet the farewell: still incomplete.
        await view.runTo(lastSentence);
        assert.deepEqual(await calls(), [...opening(), ...running]);
        await view.runTo(farewell);
        const completed = [...opening(), ...running, setting('cmi.core.lesson_status', 'completed'), committing];
        assert.deepEqual(await calls(), completed);
        // Start flies the film again: completed stands.
        await view.page.evaluate(press, 'cmdStart');
        await view.advance(3000);
        assert.deepEqual(await calls(), completed);
        await view.page.evaluate(press, 'cmdAvslutt');
        const {calls: all, held} = await view.page.evaluate(platformState);
        const written = expectCalls(all, [...completed, ...finishing]);
        // The session ran from the lesson's start past the farewell and three seconds more, on virtual time.
        assert.ok(seconds(written) >= (farewell.ms + 3000) / 1000 && seconds(written) < (farewell.ms + 3000) / 1000 + 5,
                  `session time ${written} for a farewell at ${farewell.ms} ms`);
        assert.deepEqual(held, {status: 'completed', score: {raw: '', min: '', max: '100'},
                                sessionTime: held.sessionTime, finished: true});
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

const checks = [
    ['opened at the last sentence, the film flies on to the farewell: completed, then Slutt', async (engine) => {
        const view = await openLesson(engine, platformUrl({frame: `${origin}/${lesson.launch}#setning-15`}));
        const calls = async () => (await view.evaluate(platformState)).calls;
        assert.deepEqual(await calls(), [...opening(), ...running], 'incomplete while the last sentence shows');
        assert.equal(await view.evaluate(statusReached, 'completed', 40000), 'completed');
        const completed = [...opening(), ...running, setting('cmi.core.lesson_status', 'completed'), committing];
        assert.deepEqual(await calls(), completed);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls: all, held} = await view.evaluate(platformState);
        expectCalls(all, [...completed, ...finishing]);
        assert.deepEqual([held.status, held.finished], ['completed', true]);
        await view.close();
    }],

    ['a practice round played with 12 of 15 right: completed at its farewell, then raw 80, min 0, max 100, passed; then Slutt', async (engine) => {
        const view = await openLesson(engine, platformUrl());
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [
            ...opening(), ...running, setting('cmi.core.lesson_status', 'completed'), committing,
            setting('cmi.core.score.raw', '80'), setting('cmi.core.score.min', '0'),
            setting('cmi.core.score.max', '100'), setting('cmi.core.lesson_status', 'passed'), committing,
            ...finishing,
        ]);
        assert.deepEqual({...held, sessionTime: ''},
                         {status: 'passed', score: {raw: '80', min: '0', max: '100'}, sessionTime: '', finished: true});
        assert.match(held.sessionTime, /^\d{2,4}:\d\d:\d\d(\.\d\d?)?$/);
        await view.close();
    }],

    ['Slutt in the middle: incomplete, a session time and LMSFinish, all kept, and nothing after', async (engine) => {
        const view = await openLesson(engine, platformUrl(), 3);
        await view.evaluate(press, 'cmdAvslutt');
        assert.equal((await view.evaluate(lessonState)).ended, 'Programmet er avsluttet.');
        await view.evaluate(leave);
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [...opening(), ...running, ...finishing]);
        assert.equal(held.status, 'incomplete');
        assert.match(held.sessionTime, /^\d{2,4}:\d\d:\d\d(\.\d\d?)?$/);
        assert.equal(held.finished, true);
        await view.close();
    }],

    ['the page closed without Slutt: the session time and LMSFinish as it goes', async (engine) => {
        const view = await openLesson(engine, platformUrl());
        await view.evaluate(leave);
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [...opening(), ...running, ...finishing]);
        assert.deepEqual([held.status, held.finished], ['incomplete', true]);
        await view.close();
    }],

    ['a learner who comes back passed with 80: nothing lowered by the film or by a worse round', async (engine) => {
        const view = await openLesson(engine, platformUrl({data: {core: {lesson_status: 'passed', score: {raw: '80'}}}}));
        await view.evaluate(press, 'cmdStart');
        await view.evaluate(playRound, roundCases, 9);
        await view.evaluate(press, 'cmdAvslutt');
        const {calls, held} = await view.evaluate(platformState);
        expectCalls(calls, [...opening('passed', '80'), ...finishing]);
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
        await view.evaluate(playRound, roundCases, 12);
        await view.evaluate(press, 'cmdAvslutt');
        expectCalls((await view.evaluate(platformState)).calls, [
            ...opening(), ...running, committing, setting('cmi.core.lesson_status', 'completed'), committing,
            setting('cmi.core.score.raw', '80'), setting('cmi.core.score.min', '0'),
            setting('cmi.core.score.max', '100'), setting('cmi.core.lesson_status', 'passed'), committing,
            ...finishing,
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
