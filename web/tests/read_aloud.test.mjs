// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud on the page, in Chromium on virtual time, with a stand-in for
// the browser's speech synthesis that records what it is asked to say: off,
// nothing is said; on, each new sentence once, in German, as it is spoken;
// Start and Slutt silence it; without speech synthesis the toggle says why.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {FlightPage, announcementProblem, launch, nativeTraceText, traceRows} from './support.mjs';

let browser;
let rows;
let sentences; // the rows where each new sentence appears
before(async () => {
    rows = traceRows(nativeTraceText(400));
    sentences = rows.filter((row, i) => i > 0 && row.message && row.message !== rows[i - 1].message);
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

// Installed before the page's own script: a speech synthesis that only
// records, with an English voice listed before the German one.
function standIn() {
    const voices = [{name: 'English', lang: 'en-US', default: true}, {name: 'Deutsch', lang: 'de-DE'}];
    window.spoken = [];
    window.SpeechSynthesisUtterance = class {
        constructor(text) {
            this.text = text;
            this.lang = '';
            this.voice = null;
        }
    };
    Object.defineProperty(window, 'speechSynthesis', {value: {
        speak: (utterance) => window.spoken.push({text: utterance.text, lang: utterance.lang,
                                                  voice: utterance.voice?.name ?? null}),
        cancel: () => window.spoken.push('cancel'),
        getVoices: () => voices,
        pause() {},
        resume() {},
    }});
}

function noSynthesis() {
    Object.defineProperty(window, 'speechSynthesis', {value: undefined});
    Object.defineProperty(window, 'SpeechSynthesisUtterance', {value: undefined});
}

async function open(install) {
    const errors = [];
    const flight = await FlightPage.open(browser, {before: async (page) => {
        page.on('pageerror', (error) => errors.push(error.message));
        await page.evaluateOnNewDocument(install);
    }});
    flight.errors = errors;
    return flight;
}

const spoken = (flight) => flight.page.evaluate(() => window.spoken);
const said = (flight) => spoken(flight).then((all) => all.filter((entry) => entry !== 'cancel'));
const toggle = (flight) => flight.page.evaluate(() => {
    const element = document.getElementById('cmdLesOpp');
    const box = element.getBoundingClientRect();
    return {
        caption: element.textContent, pressed: element.getAttribute('aria-pressed'),
        // Large enough to hit with the pointer the page sees; the screens' checks try every screen.
        disabled: element.getAttribute('aria-disabled'),
        large: Math.min(box.width, box.height) >= (matchMedia('(pointer: coarse)').matches ? 44 : 24),
        description: document.getElementById(element.getAttribute('aria-describedby'))?.textContent,
    };
});
// Each utterance is a sentence as a German speaker says it, in German.
function expectSaid(utterances, messages) {
    assert.equal(utterances.length, messages.length, JSON.stringify(utterances));
    utterances.forEach((utterance, i) => {
        assert.equal(announcementProblem(utterance.text, messages[i], ''), null, `utterance ${i}`);
        assert.deepEqual({lang: utterance.lang, voice: utterance.voice}, {lang: 'de-DE', voice: 'Deutsch'});
    });
}

test('off when the page opens: nothing is said', async () => {
    const flight = await open(standIn);
    assert.deepEqual(await toggle(flight), {caption: 'Les opp', pressed: 'false', disabled: null, large: true,
                                            description: 'Leser hver ny setning høyt på tysk.'});
    await flight.runTo(sentences[2]);
    assert.deepEqual(await said(flight), []);
    assert.deepEqual(flight.errors, []);
    await flight.page.close();
});

test('on from the keyboard: each new sentence once, in German; off again: silence', async () => {
    const flight = await open(standIn);
    await flight.runTo(rows[2]);
    // After Start and Slutt in the order of the keys.
    for (let i = 0; i < 3; i++) await flight.page.keyboard.press('Tab');
    assert.equal(await flight.page.evaluate(() => document.activeElement.id), 'cmdLesOpp');
    await flight.page.keyboard.press('Space');
    assert.equal((await toggle(flight)).pressed, 'true');
    await flight.runTo(sentences[2]);
    expectSaid(await said(flight), sentences.slice(0, 3).map((row) => row.message));
    await flight.page.keyboard.press('Space');
    assert.equal((await toggle(flight)).pressed, 'false');
    assert.equal((await spoken(flight)).at(-1), 'cancel', 'turning it off silences the sentence being said');
    await flight.runTo(sentences[3]);
    assert.equal((await said(flight)).length, 3, 'nothing more once off');
    assert.deepEqual(flight.errors, []);
    await flight.page.close();
});

test('turned on with a sentence on show, that sentence is said at once', async () => {
    const flight = await open(standIn);
    await flight.runTo(rows[sentences[0].tick + 20]);
    await flight.page.evaluate(() => document.getElementById('cmdLesOpp').click());
    expectSaid(await said(flight), [sentences[0].message]);
    await flight.page.close();
});

test('Start cancels the sentence being said, and the first sentence comes again once; Slutt silences it', async () => {
    const flight = await open(standIn);
    await flight.page.evaluate(() => document.getElementById('cmdLesOpp').click());
    await flight.runTo(rows[sentences[0].tick + 5]);
    await flight.click('cmdStart');
    assert.equal((await spoken(flight)).at(-1), 'cancel', 'Start cancels');
    await flight.restarted();
    await flight.runTo(rows[sentences[0].tick + 5]);
    expectSaid(await said(flight), [sentences[0].message, sentences[0].message]);
    await flight.click('cmdAvslutt');
    const atEnd = await spoken(flight);
    assert.equal(atEnd.at(-1), 'cancel', 'Slutt cancels');
    await flight.advance(30000);
    assert.deepEqual(await spoken(flight), atEnd, 'nothing after Slutt');
    await flight.page.close();
});

test('without speech synthesis the toggle says why and nothing fails', async () => {
    const flight = await open(noSynthesis);
    assert.deepEqual(await toggle(flight), {caption: 'Les opp', pressed: null, disabled: 'true', large: true,
                                            description: 'Denne nettleseren kan ikke lese opp.'});
    await flight.page.evaluate(() => document.getElementById('cmdLesOpp').click());
    await flight.runTo(sentences[1]);
    assert.equal((await toggle(flight)).pressed, null);
    assert.equal((await flight.look()).message, sentences[1].message, 'the flight goes on');
    assert.deepEqual(flight.errors, []);
    await flight.page.close();
});
