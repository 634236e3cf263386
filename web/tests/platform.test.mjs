// SPDX-License-Identifier: GPL-3.0-or-later
// The package's lesson inside a learning platform, in a browser: a parent
// page holds a real SCORM 1.2 run-time (npm's scorm-again) as window.API,
// and the lesson runs in a frame below it, both from a web server on this
// machine. Every call the lesson makes is checked, in order, with what the
// run-time holds at the end: for a film watched to the farewell (Chromium,
// on virtual time), and in every engine for a practice round, Slutt in the
// middle, the page closed, a learner who comes back, no API, and an API
// that refuses every call. ENGINES=firefox (or a list) chooses the engines.
// A learner's return, the answers a platform refuses, a slow commit and the
// learner's language are platform_return.test.mjs's.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {describeEngine, selectedEngines} from './engines.mjs';
import {flightStart, launch, lesson as facts, nativeTraceText, traceRows} from './support.mjs';
import {
    answerCalls, answerOn, committing, expectCalls, finishing, givenIn, keptRound, leave, lesson, lessonRunning, lessonShows, lessonState, letter, openLesson, opening, origin, otherLetter, pause, platformState, platformUrl, playRound, press, roundCases, roundEnd, running, seconds, servePlatform, sessionTime, setting, statusReached,
} from './platform_support.mjs';

servePlatform();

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
