// SPDX-License-Identifier: GPL-3.0-or-later
// The package's lesson inside a learning platform, in every engine, as
// platform.test.mjs has it: a learner who leaves in the middle of a round
// and comes back, suspend data the lesson cannot read, a platform that
// keeps no answers, one whose commit holds the page 300 ms, and the
// learner's language as the platform has it. ENGINES chooses the engines.
import assert from 'node:assert/strict';
import {describeEngine, selectedEngines} from './engines.mjs';
import {lesson as facts} from './support.mjs';
import {
    answerCalls, answerOn, committing, expectCalls, finishing, givenIn, keptRound, leave, lesson, lessonRunning, lessonShows, lessonState, letter, openLesson, opening, origin, otherLetter, pause, platformState, platformUrl, playRound, press, roundCases, roundEnd, running, seconds, servePlatform, sessionTime, setting, statusReached,
} from './platform_support.mjs';

servePlatform();

const checks = [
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
];

for (const name of selectedEngines()) describeEngine(name, checks);
