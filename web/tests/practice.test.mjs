// SPDX-License-Identifier: GPL-3.0-or-later
// Practice, the toggle Øv, as a learner meets it. In every engine (Chromium,
// Firefox ESR, WebKitGTK), on real time: a whole round, going from sentence
// to sentence, answered from the keyboard with a fixed list of answers,
// some wrong: each question with a plain chart, each answer lighting the
// sentence's own case, and at the farewell the score, the sentences missed
// and the platform's event, once. In Chromium on virtual time: the flight
// itself bringing each sentence, asked once and held until the answer, and
// what a screen reader hears; the keyboard alone; going to a sentence;
// practice off in the middle; Start; Bokmål and Nynorsk; the screens and
// axe-core with a question on show and at the farewell. The same for the
// article, answered on the chart's cells: a whole round in every engine,
// and in Chromium the keyboard alone, what is heard, the screens and axe-core.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {describeEngine, selectedEngines} from './engines.mjs';
import {checks, measure, runAxe, screenName, screens, textSpacingFaults} from './screen_checks.mjs';
import {
    FlightPage, announcementProblem, chartLabels, launch, lesson, lookInPage, neutral, pageUrl, started,
} from './support.mjs';

// ---- What the round should give, from the lesson (tests/lesson.json) and
// the page's words as a Norwegian learner reads them.

const question = 'Dativ eller akkusativ?';
const other = {Dativ: 'Akkusativ', Akkusativ: 'Dativ'};
const keyOf = {Dativ: 'd', Akkusativ: 'a'};
// What the feedback says: right or not, then the sentence's case and why.
const feedbackOf = (right, caseName) =>
    `${right ? 'Riktig' : 'Ikke helt'}: ${caseName.toLowerCase()} – ${caseName === 'Dativ' ? 'på' : 'til'} stedet.`;
const scoreOf = (right, total) => `Du fikk ${right} av ${total} riktig.`;
const total = lesson.zones.length;

// The fixed list of answers: every sentence its own case, but for these
// (a dative and two accusatives), which are answered with the other case.
const wrong = new Set([2, 7, 9]);
const answers = lesson.zones.map((zone, i) => (wrong.has(i + 1) ? other[zone.case] : zone.case));
const missedOf = (numbers) => numbers.map((number) => [`#setning-${number}`, lesson.zones[number - 1].sentence]);

// The labels a sentence lights, each in the colour of its case.
const litBy = (number) => {
    const zone = lesson.zones[number - 1];
    return Object.fromEntries(zone.lit.map((id) => [id, lesson.cases[zone.case]]));
};
const lit = (colours) => Object.fromEntries(Object.entries(colours).filter(([, colour]) => colour !== neutral));

// ---- In the page, self-contained (each is sent to the engine as text).

// What practice shows: the toggle, the line (the question or the feedback),
// the answers on the page, the score with the sentences missed, and the
// rounds the page has said are finished.
const practiceInPage = () => {
    const panel = document.getElementById('ovelse');
    return {
        pressed: document.getElementById('cmdOv').getAttribute('aria-pressed'),
        shown: !!panel?.isConnected,
        line: panel?.querySelector('p')?.textContent ?? '',
        answers: ['cmdDativ', 'cmdAkkusativ'].filter((id) => document.getElementById(id)?.isConnected)
            .map((id) => document.getElementById(id).textContent),
        result: [...(panel?.querySelectorAll('.result p') ?? [])].map((p) => p.textContent),
        missed: [...(panel?.querySelectorAll('.result a') ?? [])].map((a) => [a.getAttribute('href'), a.textContent]),
        rounds: window.rounds ?? [],
        paused: sommerfugl.program._sommerfugl_paused(),
        ticks: sommerfugl.program._sommerfugl_ticks(),
    };
};

// The rounds the page says are finished, as a learning platform hears of them.
const listenForRounds = () => {
    window.rounds = [];
    document.addEventListener('sommerfugl:round-finished', (event) => window.rounds.push(event.detail));
};

// ---- Every engine, on real time: a whole round from sentence to sentence.

// Resolves once the program has started and run a tick.
const running = `() => (${started})().then(() => new Promise((resolve) => {
    const wait = () => (sommerfugl.program._sommerfugl_ticks() >= 1 ? resolve(true) : setTimeout(wait, 5));
    wait();
}))`;

// Neste, clicked, and at once what the window and practice show.
const nextAndLook = `(labels) => {
    document.getElementById('cmdNeste').click();
    return {look: (${lookInPage})(labels), practice: (${practiceInPage})()};
}`;
const lookNow = `(labels) => ({look: (${lookInPage})(labels), practice: (${practiceInPage})()})`;

// Each sentence asks once, the chart plain; the answer's key lights the
// sentence's own case and says whether it was right; the farewell scores.
async function playRound(view) {
    await view.evaluate(listenForRounds);
    await view.press('o');
    assert.equal((await view.evaluate(practiceInPage)).pressed, 'true', 'the key O turns practice on');
    for (let number = 1; number <= total; number++) {
        const asked = await view.evaluate(nextAndLook, chartLabels);
        const zone = lesson.zones[number - 1];
        assert.deepEqual([asked.look.message, asked.practice.line, asked.practice.answers, asked.practice.paused],
                         [zone.sentence, question, ['Dativ', 'Akkusativ'], 1], `sentence ${number} asks, held`);
        assert.deepEqual([lit(asked.look.colours), asked.look.messageColour], [{}, neutral],
                         `sentence ${number}: the chart plain while asked`);
        await view.press(keyOf[answers[number - 1]]);
        const answered = await view.evaluate(lookNow, chartLabels);
        const right = answers[number - 1] === zone.case;
        assert.deepEqual([answered.practice.line, answered.practice.answers], [feedbackOf(right, zone.case), []],
                         `sentence ${number} answered ${answers[number - 1]}`);
        assert.deepEqual([lit(answered.look.colours), answered.look.messageColour],
                         [litBy(number), lesson.cases[zone.case]], `sentence ${number}: its own case lit`);
    }
    const farewell = await view.evaluate(nextAndLook, chartLabels);
    assert.equal(farewell.look.message, lesson.farewell.sentence);
    return farewell.practice;
}

// ---- The article: what each sentence asks, from the lesson. Each article
// is answered on the chart's cell (by its id) that holds it; these are
// answered with the cell of the same gender in the nominative's row: a
// sentence's only article, the second of a sentence with two, and a contraction's.
const articleQuestion = 'Hvilken artikkel?';
const articleMisses = new Set(['2:0', '8:1', '15:0']);
const cellOf = (article) => lesson.articles.find((cell) => cell.caption === article.article
    && cell.case === article.case && cell.gender === article.gender).name;
const nominativeOf = (article) => lesson.articles.find((cell) => cell.gender === article.gender
    && cell.case === 'Nominativ').name;
const articleFeedbackOf = (right, {article, case: caseName, gender}) => `${right ? 'Riktig' : 'Ikke helt'}: ${article} – `
    + `${caseName.toLowerCase()}, ${gender}: ${caseName === 'Dativ' ? 'på' : 'til'} stedet.`;
// The sentence as asked for its article `part`: those before it in place, the rest gaps.
const gappedAt = (zone, part) => zone.gapArticles.slice(0, part)
    .reduce((text, {article}) => text.replace('___', article), zone.gapped);
// Each article asked, in the round's order: [sentence, part, the cell pressed, right].
const articleAnswers = lesson.zones.flatMap((zone, i) => zone.gapArticles.map((article, part) => {
    const right = !articleMisses.has(`${i + 1}:${part}`);
    return [i + 1, part, right ? cellOf(article) : nominativeOf(article), right];
}));
const articleMissed = [...new Set([...articleMisses].map((miss) => Number(miss.split(':')[0])))];

// In the page: the chart's article cells that are buttons now, and those lit.
const cellsInPage = () => ({
    buttons: [...document.querySelectorAll('.article > button')].map((button) => button.getAttribute('aria-label')),
    lit: [...document.querySelectorAll('[data-lit]')].map((element) => element.id),
});
const pressCell = `(id) => document.querySelector('#' + id + ' > button').click()`;
const chooseArticle = () => document.querySelector('#ovelse .kinds [role="radio"]:last-child').click();

// Each sentence's articles asked one after the other, the chart plain and
// the message with the gap, each answered by pressing a cell; the farewell scores.
async function playArticleRound(view) {
    await view.evaluate(listenForRounds);
    await view.press('o');
    await view.evaluate(chooseArticle);
    for (let number = 1; number <= total; number++) {
        const zone = lesson.zones[number - 1];
        let asked = await view.evaluate(nextAndLook, chartLabels);
        for (const [, part, cell, right] of articleAnswers.filter(([sentence]) => sentence === number)) {
            const where = `sentence ${number}, article ${part + 1}`;
            const cells = await view.evaluate(cellsInPage);
            assert.deepEqual([asked.look.message, asked.practice.answers, cells.buttons.length, asked.practice.paused],
                             [gappedAt(zone, part), [], 12, 1], `${where}: asked on the chart, the gap in the message, held`);
            assert.ok(asked.practice.line.endsWith(articleQuestion), where);
            assert.deepEqual([lit(asked.look.colours), asked.look.messageColour], [{}, neutral], `${where}: the chart plain`);
            await view.evaluate(pressCell, cell);
            asked = await view.evaluate(lookNow, chartLabels);
            assert.ok(asked.practice.line.startsWith(articleFeedbackOf(right, zone.gapArticles[part])),
                      `${where}: ${asked.practice.line}`);
            assert.ok((await view.evaluate(cellsInPage)).lit.includes(cellOf(zone.gapArticles[part])),
                      `${where}: the right cell lit`);
        }
        assert.deepEqual([asked.look.message, (await view.evaluate(cellsInPage)).buttons, lit(asked.look.colours)],
                         [zone.sentence, [], litBy(number)], `sentence ${number} answered: whole, its case lit`);
    }
    const farewell = await view.evaluate(nextAndLook, chartLabels);
    assert.equal(farewell.look.message, lesson.farewell.sentence);
    return farewell.practice;
}

const engineChecks = [
    ['a whole round from the keyboard: each sentence asked with a plain chart, its case lit once answered, the score and the sentences missed', async (engine) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        await view.evaluate(running);
        const result = await playRound(view);
        assert.deepEqual(result.result, [scoreOf(total - wrong.size, total), 'Se på disse setningene igjen:']);
        assert.deepEqual(result.missed, missedOf([...wrong]));
        assert.deepEqual(result.rounds, [{right: total - wrong.size, total}]);
        // The farewell again finishes nothing more.
        await view.evaluate(nextAndLook, chartLabels);
        assert.deepEqual((await view.evaluate(practiceInPage)).rounds, [{right: total - wrong.size, total}]);
        // A sentence missed, as its link goes there, asks again.
        await view.evaluate(() => document.querySelector('#ovelse a[href="#setning-7"]').click());
        const again = await view.evaluate(lookNow, chartLabels);
        assert.deepEqual([again.look.message, again.practice.line], [lesson.zones[6].sentence, question]);
        await view.close();
    }],
    ['a whole round of articles, each pressed on the chart: asked with the gap and a plain chart, the score and the sentences missed', async (engine) => {
        const view = await engine.open(pageUrl, {width: 1024, height: 768});
        await view.evaluate(running);
        const result = await playArticleRound(view);
        const right = total - articleMissed.length;
        assert.deepEqual(result.result, [scoreOf(right, total), 'Se på disse setningene igjen:']);
        assert.deepEqual(result.missed, missedOf(articleMissed));
        assert.deepEqual(result.rounds, [{right, total}]);
        await view.close();
    }],
];

for (const name of selectedEngines()) {
    describeEngine(name, engineChecks);
}

// ---- Chromium on virtual time.

describe('chromium on virtual time', {skip: !selectedEngines().includes('chromium') && 'ENGINES leaves Chromium out'}, () => {
    let browser;
    before(async () => {
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
    });

    const practice = (flight) => flight.page.evaluate(practiceInPage);
    const look = (flight) => flight.page.evaluate(`(${lookNow})(${JSON.stringify(chartLabels)})`);

    // What the announcer says, change by change, the silence left out.
    const watchHeard = (flight) => flight.page.evaluate(() => {
        window.heard = [];
        const announcer = document.getElementById('kunngjoring');
        new MutationObserver(() => {
            if (announcer.textContent.trim()) window.heard.push(announcer.textContent);
        }).observe(announcer, {childList: true, subtree: true, characterData: true});
    });
    const heard = async (flight) => {
        await flight.advance(400); // news said again comes a moment after the silence
        return flight.page.evaluate(() => window.heard.splice(0));
    };

    // Straight to the farewell, as a learner goes there: the list's link to
    // the last sentence (which asks it), then Neste.
    async function toFarewell(flight) {
        await flight.page.evaluate(() => document.querySelector('#setningsliste a[href="#setning-15"]').click());
        await flight.advance(300); // the question is heard a moment after the sentence
        await flight.page.keyboard.press('ArrowRight');
        assert.equal((await look(flight)).look.message, lesson.farewell.sentence);
    }

    // Lets the flight run until a question is on show; returns the sentence asked.
    async function untilAsked(flight) {
        for (let waited = 0; waited < 400000; waited += 500) {
            if ((await practice(flight)).answers.length) return flight.page.evaluate(() => sommerfugl.program._sommerfugl_sentence());
            await flight.advance(500);
        }
        throw new Error('no question came');
    }

    test('the flight brings each sentence, asked once and held until the answer; heard once each: question, feedback, score', async () => {
        const flight = await FlightPage.open(browser, {before: (page) => page.evaluateOnNewDocument(listenForRounds)});
        await watchHeard(flight);
        await flight.click('cmdOv');
        const expectedHeard = [];
        for (let number = 1; number <= total; number++) {
            assert.equal(await untilAsked(flight), number, 'the sentences ask in their order, each once');
            const zone = lesson.zones[number - 1];
            const asked = await look(flight);
            // The sentence is heard as ever, in German, but without its case.
            assert.equal(announcementProblem(asked.look.announcement, zone.sentence, null), null,
                         `sentence ${number} heard without its case: ${asked.look.announcement}`);
            assert.deepEqual([lit(asked.look.colours), asked.look.messageColour], [{}, neutral], `sentence ${number}`);
            await flight.advance(2000);
            assert.equal((await practice(flight)).ticks, asked.practice.ticks, 'no tick while asked');
            await flight.page.keyboard.press(keyOf[answers[number - 1]]);
            const right = answers[number - 1] === zone.case;
            const answered = await look(flight);
            assert.deepEqual(lit(answered.look.colours), litBy(number), `sentence ${number}: its own case lit`);
            assert.equal(answered.practice.paused, 0, 'the flight goes on');
            expectedHeard.push(question, feedbackOf(right, zone.case));
        }
        for (let waited = 0; !(await practice(flight)).result.length; waited += 500) {
            if (waited > 60000) throw new Error('no score at the farewell');
            await flight.advance(500);
        }
        const done = await practice(flight);
        assert.equal((await look(flight)).look.message, lesson.farewell.sentence);
        assert.deepEqual(done.result, [scoreOf(total - wrong.size, total), 'Se på disse setningene igjen:']);
        assert.deepEqual(done.missed, missedOf([...wrong]));
        assert.deepEqual(done.rounds, [{right: total - wrong.size, total}]);
        expectedHeard.push(scoreOf(total - wrong.size, total));
        assert.deepEqual(await heard(flight), expectedHeard);
        // The flight flies on out of the window; nothing more is asked or scored.
        await flight.advance(20000);
        assert.deepEqual([(await practice(flight)).rounds.length, await heard(flight)], [1, []]);
        await flight.page.close();
    });

    test('the keyboard alone: O, then Tab to the answers and Enter; D and A only while asked, never in a text field', async () => {
        const flight = await FlightPage.open(browser);
        const focused = () => flight.page.evaluate(() => document.activeElement.id);
        // From Start, Tab through the page's buttons to Øv.
        for (const id of ['cmdAvslutt', 'cmdPause', 'cmdLesOpp', 'cmdForrige', 'cmdNeste', 'cmdSetninger', 'cmdOv']) {
            await flight.page.keyboard.press('Tab');
            assert.equal(await focused(), id);
        }
        await flight.page.keyboard.press('Enter');
        assert.equal((await practice(flight)).pressed, 'true');
        // Before any question, D answers nothing.
        await flight.page.keyboard.press('d');
        assert.deepEqual([(await practice(flight)).line, (await practice(flight)).paused], ['', 0]);
        assert.equal(await untilAsked(flight), 1);
        await flight.page.keyboard.press('Tab');
        assert.equal(await focused(), 'cmdDativ');
        await flight.page.keyboard.press('Tab');
        assert.equal(await focused(), 'cmdAkkusativ');
        await flight.page.keyboard.press('Enter');
        assert.equal((await practice(flight)).line, feedbackOf(lesson.zones[0].case === 'Akkusativ', lesson.zones[0].case));
        // The answers gone, the focus is back on Øv, from where Tab reaches them again.
        assert.equal(await focused(), 'cmdOv');
        assert.equal(await untilAsked(flight), 2);
        await flight.page.keyboard.press('Tab');
        assert.equal(await focused(), 'cmdDativ');
        // Neither with a modifier nor in a field that takes text.
        await flight.page.keyboard.down('Control');
        await flight.page.keyboard.press('a');
        await flight.page.keyboard.up('Control');
        await flight.page.evaluate(() => {
            const field = document.createElement('input');
            field.id = 'field';
            document.body.appendChild(field);
            field.focus();
        });
        await flight.page.keyboard.press('d');
        await flight.page.keyboard.press('o');
        const typed = await practice(flight);
        assert.deepEqual([typed.line, typed.pressed, await flight.page.evaluate(() => document.getElementById('field').value)],
                         [question, 'true', 'do']);
        await flight.page.evaluate(() => document.activeElement.blur());
        await flight.page.keyboard.press('D');
        assert.equal((await practice(flight)).line, feedbackOf(lesson.zones[1].case === 'Dativ', lesson.zones[1].case));
        // O turns it off again.
        await flight.page.keyboard.press('o');
        assert.deepEqual([(await practice(flight)).pressed, (await practice(flight)).shown], ['false', false]);
        await flight.page.close();
    });

    test('going to a sentence in practice asks it; its first answer stands for the score', async () => {
        const flight = await FlightPage.open(browser, {before: (page) => page.evaluateOnNewDocument(listenForRounds)});
        await flight.page.keyboard.press('o');
        // Sentence 3 answered wrong, then asked again by Forrige from 4 and answered right.
        for (const [go, number, answer] of [['ArrowRight', 1, 'own'], ['ArrowRight', 2, 'own'], ['ArrowRight', 3, 'other'],
                                            ['ArrowRight', 4, 'own'], ['ArrowLeft', 3, 'own']]) {
            await flight.page.keyboard.press(go);
            const asked = await look(flight);
            const zone = lesson.zones[number - 1];
            assert.deepEqual([asked.look.message, asked.practice.line, lit(asked.look.colours)], [zone.sentence, question, {}],
                             `${go} to ${number}`);
            await flight.page.keyboard.press(keyOf[answer === 'own' ? zone.case : other[zone.case]]);
            assert.equal((await practice(flight)).line, feedbackOf(answer === 'own', zone.case));
        }
        // The list's link and the address ask too.
        await flight.page.evaluate(() => document.querySelector('#setningsliste a[href="#setning-12"]').click());
        assert.deepEqual([(await look(flight)).look.message, (await practice(flight)).line], [lesson.zones[11].sentence, question]);
        await flight.page.evaluate(() => {
            location.hash = '#setning-5';
        });
        await flight.advance(50);
        assert.deepEqual([(await look(flight)).look.message, (await practice(flight)).line], [lesson.zones[4].sentence, question]);
        // Asked and gone on from unanswered, a sentence counts for nothing.
        await toFarewell(flight);
        const scored = await practice(flight);
        assert.deepEqual([scored.result[0], scored.missed, scored.rounds], [scoreOf(3, total), missedOf([3]), [{right: 3, total}]]);
        await flight.page.close();
    });

    test('practice off in the middle lets the film play on, but not a Pause the learner pressed; Start begins a new round', async () => {
        const flight = await FlightPage.open(browser, {before: (page) => page.evaluateOnNewDocument(listenForRounds)});
        await flight.page.keyboard.press('o');
        assert.equal(await untilAsked(flight), 1);
        // Off while asked: the chart lights as the lesson lights it and the flight goes on.
        await flight.page.keyboard.press('o');
        const off = await look(flight);
        assert.deepEqual([off.practice.shown, off.practice.paused, lit(off.look.colours)], [false, 0, litBy(1)]);
        await flight.advance(1000);
        assert.ok((await practice(flight)).ticks > off.practice.ticks, 'the film plays on');
        // The learner's Pause while asked holds on after practice goes off; Fortsett lets it go.
        await flight.page.keyboard.press('o');
        assert.equal(await untilAsked(flight), 2);
        await flight.page.keyboard.press('p');
        await flight.page.keyboard.press('o');
        const held = await practice(flight);
        await flight.advance(2000);
        assert.deepEqual([held.paused, (await practice(flight)).ticks], [1, held.ticks], 'Pause still holds');
        assert.equal(await flight.page.evaluate(() => document.getElementById('cmdPause').textContent), 'Fortsett');
        await flight.page.keyboard.press('p');
        await flight.advance(1000);
        assert.ok((await practice(flight)).ticks > held.ticks, 'Fortsett lets it go');
        // The same the other way round: answered while the learner holds it, it stays held.
        await flight.page.keyboard.press('o');
        assert.equal(await untilAsked(flight), 3);
        await flight.page.keyboard.press('p');
        await flight.page.keyboard.press(keyOf[lesson.zones[2].case]);
        const answered = await practice(flight);
        await flight.advance(2000);
        assert.deepEqual([answered.paused, (await practice(flight)).ticks], [1, answered.ticks], 'answered, Pause still holds');
        await flight.page.keyboard.press('p');
        // Start: a new round, practice still on, the panel clear, and the first sentence asks again.
        await flight.click('cmdStart');
        const restarted = await practice(flight);
        assert.deepEqual([restarted.pressed, restarted.line, restarted.answers, restarted.ticks], ['true', '', [], 0]);
        assert.equal(await untilAsked(flight), 1);
        // This round's score counts this round alone: sentence 1 wrong, the rest unanswered.
        await flight.page.keyboard.press(keyOf[other[lesson.zones[0].case]]);
        await toFarewell(flight);
        const scored = await practice(flight);
        assert.deepEqual([scored.result[0], scored.missed, scored.rounds], [scoreOf(0, total), missedOf([1]), [{right: 0, total}]]);
        // Start, and a second round, finished: its own event.
        await flight.click('cmdStart');
        assert.deepEqual((await practice(flight)).result, []);
        await flight.page.evaluate(() => document.querySelector('#setningsliste a[href="#setning-2"]').click());
        await flight.page.keyboard.press(keyOf[lesson.zones[1].case]);
        await toFarewell(flight);
        assert.deepEqual((await practice(flight)).rounds, [{right: 0, total}, {right: 1, total}]);
        await flight.page.close();
    });

    test('in Nynorsk: the question, the feedback and the score, the score translated before its numbers', async () => {
        const flight = await FlightPage.open(browser, {hash: '?lang=nn'});
        await watchHeard(flight);
        await flight.page.keyboard.press('o');
        await flight.page.keyboard.press('ArrowRight');
        await flight.advance(300);
        assert.deepEqual((await practice(flight)).answers, ['Dativ', 'Akkusativ']);
        await flight.page.keyboard.press(keyOf[other[lesson.zones[0].case]]);
        await toFarewell(flight);
        const said = await heard(flight);
        assert.deepEqual(said, ['Dativ eller akkusativ?', 'Ikkje heilt: akkusativ – til staden.', 'Dativ eller akkusativ?',
                                `Du fekk 0 av ${total} rett.`]);
        assert.deepEqual((await practice(flight)).result, [`Du fekk 0 av ${total} rett.`, 'Sjå på desse setningane igjen:']);
        // Switched on the open page, the panel follows.
        await flight.page.evaluate(() => document.querySelector('#maalform button[data-lang="nb"]').click());
        assert.deepEqual((await practice(flight)).result, [scoreOf(0, total), 'Se på disse setningene igjen:']);
        await flight.page.close();
    });

    test('read aloud says the sentence asked, in German, and not the question', async () => {
        const flight = await FlightPage.open(browser, {
            before: (page) => page.evaluateOnNewDocument(() => {
                window.spoken = [];
                const synthesis = {speaking: false, pending: false, paused: false, getVoices: () => [],
                                   speak: (utterance) => window.spoken.push([utterance.text, utterance.lang]), cancel() {},
                                   addEventListener() {}, removeEventListener() {}};
                Object.defineProperty(window, 'speechSynthesis', {value: synthesis});
            }),
        });
        await flight.click('cmdLesOpp');
        await flight.page.keyboard.press('o');
        await untilAsked(flight);
        await flight.page.keyboard.press(keyOf[lesson.zones[0].case]);
        assert.deepEqual(await flight.page.evaluate(() => window.spoken), [[lesson.zones[0].spoken, 'de-DE']]);
        await flight.page.close();
    });

    test('the keyboard alone plays an article round: Tab to the grid, the arrows, Enter; heard without the article', async () => {
        const flight = await FlightPage.open(browser, {before: (page) => page.evaluateOnNewDocument(listenForRounds)});
        await watchHeard(flight);
        const focused = () => flight.page.evaluate(() => document.activeElement.closest('[id]').id);
        const cells = lesson.articles.map((cell) => cell.name); // in the chart's order: rows by case, columns by gender
        // From Start, Tab through the page's buttons to Øv, then on to the choice of what is asked.
        for (let tab = 0; tab < 7; tab++) await flight.page.keyboard.press('Tab');
        assert.equal(await focused(), 'cmdOv');
        await flight.page.keyboard.press('Enter');
        await flight.page.keyboard.press('Tab');
        await flight.page.keyboard.press('Tab');
        await flight.page.keyboard.press('Enter'); // Artikkel
        await flight.page.keyboard.down('Shift');
        await flight.page.keyboard.press('Tab');
        await flight.page.keyboard.press('Tab');
        await flight.page.keyboard.up('Shift');
        assert.equal(await focused(), 'cmdOv');
        let at = 0; // where the grid's one stop for Tab stands
        const expectedHeard = [];
        for (let number = 1; number <= total; number++) {
            const zone = lesson.zones[number - 1];
            for (let waited = 0; !(await flight.page.evaluate(cellsInPage)).buttons.length; waited += 500) {
                if (waited > 60000) throw new Error(`sentence ${number} was not asked`);
                await flight.advance(500);
            }
            assert.equal(await flight.page.evaluate(() => sommerfugl.program._sommerfugl_sentence()), number);
            await flight.advance(300); // the question is said a moment after the sentence
            for (const [, part, cell, right] of articleAnswers.filter(([sentence]) => sentence === number)) {
                const asked = await look(flight);
                const gapped = gappedAt(zone, part);
                assert.deepEqual([asked.look.message, asked.look.announcement, lit(asked.look.colours)],
                                 [gapped, gapped.replaceAll('___', '…'), {}], `sentence ${number}, article ${part + 1}`);
                // From the last place in the grid (or Øv, three stops before it after an answered sentence), by the arrows.
                if (part === 0) {
                    for (let tab = 0; tab < 3; tab++) await flight.page.keyboard.press('Tab');
                }
                assert.equal(await focused(), cells[at]);
                const to = cells.indexOf(cell);
                const moves = [[Math.floor(to / 4) - Math.floor(at / 4), 'ArrowDown', 'ArrowUp'], [(to % 4) - (at % 4), 'ArrowRight', 'ArrowLeft']];
                for (const [steps, forward, back] of moves) {
                    for (let i = 0; i < Math.abs(steps); i++) await flight.page.keyboard.press(steps > 0 ? forward : back);
                }
                assert.equal(await focused(), cell);
                at = to;
                await flight.page.keyboard.press(number % 2 ? 'Enter' : ' ');
                const feedback = articleFeedbackOf(right, zone.gapArticles[part]);
                assert.ok((await practice(flight)).line.startsWith(feedback), `sentence ${number}, article ${part + 1}`);
                expectedHeard.push(part === 0 ? articleQuestion : `${expectedHeard.pop()} ${articleQuestion}`, feedback);
                await flight.advance(300);
            }
            assert.equal(await focused(), 'cmdOv', 'answered, the focus is back on Øv');
        }
        for (let waited = 0; !(await practice(flight)).result.length; waited += 500) {
            if (waited > 60000) throw new Error('no score at the farewell');
            await flight.advance(500);
        }
        const score = scoreOf(total - articleMissed.length, total);
        assert.deepEqual((await practice(flight)).result[0], score);
        assert.deepEqual(await heard(flight), [...expectedHeard, score]);
        await flight.page.close();
    });

    test('in Nynorsk, an article asked, then Bokmål chosen: the question and the cells follow, the grid stays', async () => {
        const flight = await FlightPage.open(browser, {hash: '?lang=nn'});
        await flight.page.keyboard.press('o');
        await flight.page.evaluate(chooseArticle);
        await flight.page.evaluate(() => document.querySelector('#setningsliste a[href="#setning-9"]').click());
        await flight.advance(300);
        const [article] = lesson.zones[8].gapArticles;
        const cellName = (id) => flight.page.evaluate((cell) => document.querySelector(`#${cell} > button`).getAttribute('aria-label'), id);
        assert.equal((await practice(flight)).line, 'Kva for ein artikkel?');
        assert.equal(await cellName(cellOf(article)), lesson.articles.find((cell) => cell.name === cellOf(article)).heard);
        await flight.page.evaluate(() => document.querySelector('#maalform button[data-lang="nb"]').click());
        assert.deepEqual([(await practice(flight)).line, (await practice(flight)).answers, (await flight.page.evaluate(cellsInPage)).buttons.length],
                         [articleQuestion, [], 12]);
        await flight.page.evaluate((id) => document.querySelector(`#${id} > button`).click(), nominativeOf(article));
        assert.equal((await practice(flight)).line, articleFeedbackOf(false, article));
        await flight.page.close();
    });

    test('on every screen, with an article asked on the chart, its cells are targets of 24 x 24 at least and the figures hold; axe-core finds nothing', async (t) => {
        for (const screen of screens) {
            await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
                const flight = await FlightPage.open(browser, screen);
                await flight.page.keyboard.press('o');
                await flight.page.evaluate(chooseArticle);
                await flight.page.evaluate(() => document.querySelector('#setningsliste a[href="#setning-8"]').click());
                await flight.advance(300);
                const sizes = await flight.page.evaluate(() => [...document.querySelectorAll('.article > button, #ovelse .kinds button')]
                    .map((button) => button.getBoundingClientRect()).map(({width, height}) => Math.min(width, height)));
                assert.equal(sizes.length, 14);
                assert.deepEqual(sizes.filter((size) => size < 24 - 0.01), []);
                const m = await measure(flight.page);
                const faults = Object.entries(checks).map(([name, check]) => [name, check(m, screen)]).filter(([, fault]) => fault);
                assert.deepEqual(faults, []);
                if (['phone, portrait', 'desktop'].includes(screen.name))
                    assert.deepEqual((await runAxe(flight.page, {wait: (ms) => flight.advance(ms)})).violations, []);
                await flight.page.close();
            });
        }
    });

    // With the question on show on every screen, and its answers: the text
    // large enough, nothing sideways, the butterfly and the sentence in
    // view, the buttons (the answers too) large enough to hit, and no text
    // running into another.
    test('on every screen, with a question on show, the figures hold', async (t) => {
        for (const screen of screens) {
            await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
                const flight = await FlightPage.open(browser, screen);
                await flight.page.keyboard.press('o');
                await untilAsked(flight);
                const m = await measure(flight.page);
                assert.deepEqual(Object.keys(m.targets).filter((id) => /Dativ|Akkusativ/.test(id)), ['cmdDativ', 'cmdAkkusativ']);
                const faults = Object.entries(checks).map(([name, check]) => [name, check(m, screen)]).filter(([, fault]) => fault);
                assert.deepEqual(faults, []);
                assert.deepEqual(await textSpacingFaults(flight.page), []);
                await flight.page.close();
            });
        }
    });

    test('axe-core finds nothing with a question on show and at the farewell, on a phone and a desktop screen', async (t) => {
        for (const screen of screens.filter((s) => ['phone, portrait', 'desktop'].includes(s.name))) {
            await t.test(`${screen.name}, ${screenName(screen)}`, async () => {
                const flight = await FlightPage.open(browser, screen);
                await flight.page.keyboard.press('o');
                await untilAsked(flight);
                assert.deepEqual((await runAxe(flight.page, {wait: (ms) => flight.advance(ms)})).violations, [], 'asked');
                await flight.page.keyboard.press(keyOf[other[lesson.zones[0].case]]);
                await toFarewell(flight);
                assert.equal((await practice(flight)).missed.length, 1);
                assert.deepEqual((await runAxe(flight.page, {wait: (ms) => flight.advance(ms)})).violations, [], 'the farewell');
                await flight.page.close();
            });
        }
    });
});
