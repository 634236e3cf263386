// SPDX-License-Identifier: GPL-3.0-or-later
// Going from sentence to sentence on the page, in Chromium on virtual time:
// each jump shows what the flight left alone shows on that sentence's first
// tick, and the flight goes on from there at its pace; a held flight stays
// held; the keys, the list of the sentences and the address; a screen
// reader hears each jump's sentence once, the same sentence again included;
// axe-core with the list open and closed.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {runAxe, screens} from './screen_checks.mjs';
import {
    FlightPage, announcementProblem, caseOfColour, chartLabels, frameHeight, launch, lesson, nativeTraceText, neutral,
    pixelEdge, traceRows,
} from './support.mjs';

let browser;
let rows;
before(async () => {
    rows = traceRows(nativeTraceText(1700));
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

// The lesson's sentences as shown, then the farewell (number 16).
const sentenceTexts = [...lesson.zones.map((zone) => zone.sentence), lesson.farewell.sentence];
const firstRowOf = (number) => rows.find((row) => row.message === sentenceTexts[number - 1]);
const silence = '\u00a0';

// The window shows what the trace has at this row, over the trace's fields.
function expectLook(look, row, what) {
    const lit = Object.fromEntries(Object.entries(look.colours).filter(([, colour]) => colour !== neutral));
    assert.deepEqual(
        {ticks: look.ticks, message: look.message, colour: look.messageColour, lit, left: look.left, top: look.top,
         frame: look.frame, height: look.height, visible: look.visible},
        {ticks: row.tick, message: row.message, colour: row.messageColour, lit: row.lit, left: pixelEdge(row.left),
         top: pixelEdge(row.top), frame: row.frame, height: frameHeight(row.frame), visible: true},
        what);
}

const state = (flight) => flight.page.evaluate(() => ({
    ticks: sommerfugl.program._sommerfugl_ticks(), now: performance.now(), due: sommerfugl.program._sommerfugl_due(),
    paused: sommerfugl.program._sommerfugl_paused(), sentence: sommerfugl.program._sommerfugl_sentence(),
}));

// Each change of the message's live region, as a screen reader is told of it.
const watchRegion = (flight) => flight.page.evaluate(() => {
    window.regionChanges = [];
    const region = document.querySelector('#lblMelding [role="status"]');
    new MutationObserver(() => window.regionChanges.push(region.textContent))
        .observe(region, {childList: true, subtree: true, characterData: true});
});
// What was heard since the last call: the changes that say something.
const heard = async (flight) => {
    await flight.advance(400); // the same sentence again comes a moment after the silence
    const changes = await flight.page.evaluate(() => window.regionChanges.splice(0));
    return changes.filter((text) => text !== silence);
};

test('Neste brings each sentence in order at its first tick, then the farewell; Forrige brings them back', async () => {
    const flight = await FlightPage.open(browser);
    await watchRegion(flight);
    for (let number = 1; number <= 16; number++) {
        await flight.click('cmdNeste');
        expectLook(await flight.look(), firstRowOf(number), `Neste to ${number}`);
        const said = await heard(flight);
        assert.equal(said.length, 1, `heard once: ${JSON.stringify(said)}`);
        assert.equal(announcementProblem(said[0], sentenceTexts[number - 1],
                                         caseOfColour[firstRowOf(number).messageColour]), null);
    }
    // Neste on the farewell brings the farewell again, heard again.
    await flight.click('cmdNeste');
    expectLook(await flight.look(), firstRowOf(16), 'Neste on the farewell');
    assert.deepEqual(await heard(flight), [lesson.farewell.sentence]);
    for (let number = 15; number >= 1; number--) {
        await flight.click('cmdForrige');
        expectLook(await flight.look(), firstRowOf(number), `Forrige to ${number}`);
        assert.equal((await heard(flight)).length, 1, `Forrige to ${number}: heard once`);
    }
    await flight.page.close();
});

test('after a jump the flight goes on at its own pace: the next ten ticks each at their period', async () => {
    const flight = await FlightPage.open(browser);
    await flight.advance(1000); // between two ticks
    for (const number of [8, 9]) { // 9 lies before the landing, whose ticks are slower
        const from = firstRowOf(number);
        // Through the list's link, as a learner goes there.
        const [jumpedAt, due] = await flight.page.evaluate((n) => {
            document.querySelector(`a[href="#setning-${n}"]`).click();
            return [performance.now(), sommerfugl.program._sommerfugl_due()];
        }, number);
        assert.ok(Math.abs(due - jumpedAt - from.interval) < 0.01, `the first tick a whole period later: ${due - jumpedAt}`);
        let at = jumpedAt;
        for (let i = 1; i <= 10; i++) {
            const row = rows[from.tick + i];
            const period = row.ms - rows[row.tick - 1].ms;
            // The timer is armed in whole milliseconds, rounded up: each tick within 2 ms of its time.
            await flight.advance(at + period - 2 - (await flight.now()));
            assert.equal((await state(flight)).ticks, row.tick - 1, `tick ${i} not before its time`);
            await flight.advance(4);
            assert.equal((await state(flight)).ticks, row.tick, `tick ${i} at its time (${period} ms)`);
            at += period;
        }
        expectLook(await flight.look(), rows[from.tick + 10], `ten ticks after the jump to ${number}`);
    }
    await flight.page.close();
});

test('held, a jump stays held on its sentence; Start after a jump starts from the beginning', async () => {
    const flight = await FlightPage.open(browser);
    await flight.advance(1000); // before the first sentence
    await flight.page.keyboard.press('p');
    await flight.click('cmdNeste');
    await flight.click('cmdNeste');
    const jumped = await state(flight);
    assert.deepEqual([jumped.paused, jumped.due, jumped.sentence], [1, -1, 2]);
    expectLook(await flight.look(), firstRowOf(2), 'held on sentence 2');
    await flight.advance(3000);
    assert.equal((await state(flight)).ticks, jumped.ticks, 'no tick while held');
    // Going on, the first tick comes a whole period after.
    await flight.page.keyboard.press('p');
    const going = await state(flight);
    assert.equal(going.paused, 0);
    assert.ok(Math.abs(going.due - going.now - firstRowOf(2).interval) < 1, JSON.stringify(going));
    await flight.click('cmdNeste');
    await flight.click('cmdStart');
    const started = await state(flight);
    assert.deepEqual([started.ticks, started.paused, started.sentence], [0, 0, 0]);
    const look = await flight.look();
    assert.equal(look.message, '');
    assert.deepEqual(Object.values(look.colours), [...Array(chartLabels.length)].map(() => neutral));
    await flight.restarted();
    await flight.runTo(rows[firstRowOf(1).tick]);
    assert.equal((await flight.look()).message, sentenceTexts[0]);
    await flight.page.close();
});

test('the keys: Left and Right everywhere, Page Up and Page Down where the page does not scroll', async (t) => {
    await t.test('the whole window (nothing scrolls)', async () => {
        const flight = await FlightPage.open(browser, {width: 1280, height: 800});
        assert.equal(await flight.page.evaluate(() => sommerfugl.layout().scroll), false);
        const sentence = async () => (await state(flight)).sentence;
        for (const [key, expected] of [['ArrowRight', 1], ['ArrowRight', 2], ['PageDown', 3], ['ArrowLeft', 2],
                                       ['PageUp', 1], ['PageUp', 1]]) {
            await flight.page.keyboard.press(key);
            assert.equal(await sentence(), expected, key);
        }
        // Not in a field that takes text, where the arrows move the cursor.
        await flight.page.evaluate(() => {
            const field = document.createElement('input');
            field.id = 'field';
            document.body.appendChild(field);
            field.focus();
        });
        await flight.page.keyboard.press('ArrowRight');
        assert.equal(await sentence(), 1);
        await flight.page.close();
    });
    await t.test('a phone, where the page scrolls: Page Down scrolls it', async () => {
        const flight = await FlightPage.open(browser, {width: 390, height: 844, ratio: 3, touch: true});
        assert.equal(await flight.page.evaluate(() => sommerfugl.layout().scroll), true);
        // The key is left to the browser, which scrolls the page with it.
        await flight.page.evaluate(() => window.addEventListener('keydown', (event) => {
            window.lastKey = [event.key, event.defaultPrevented];
        }));
        await flight.page.keyboard.press('PageDown');
        const after = await flight.page.evaluate(() => [window.lastKey, sommerfugl.program._sommerfugl_sentence()]);
        assert.deepEqual(after, [['PageDown', false], 0]);
        await flight.page.keyboard.press('ArrowRight');
        assert.equal((await state(flight)).sentence, 1);
        await flight.page.close();
    });
});

// In the page: the list as a learner and a screen reader meet it.
const listInPage = () => {
    const toggle = document.getElementById('cmdSetninger');
    const list = document.getElementById(toggle.getAttribute('aria-controls'));
    const shown = (element) => !element.hidden && element.getBoundingClientRect().height > 0;
    return {
        expanded: toggle.getAttribute('aria-expanded'), shown: shown(list), name: list.getAttribute('aria-label'),
        links: [...list.querySelectorAll('a')].map((a) => ({text: a.textContent, href: a.getAttribute('href'), lang: a.lang,
                                                           current: a.getAttribute('aria-current')})),
    };
};

test('the list Setninger: each sentence a link to its address, the one on show marked', async () => {
    const phone = await FlightPage.open(browser, {width: 390, height: 844, ratio: 3, touch: true});
    const onPhone = await phone.page.evaluate(listInPage);
    assert.deepEqual([onPhone.expanded, onPhone.shown], ['false', false], 'closed on a phone');
    await phone.click('cmdSetninger');
    assert.deepEqual([(await phone.page.evaluate(listInPage)).shown], [true], 'opened on a phone');
    await phone.page.close();
    const flight = await FlightPage.open(browser);
    const closed = await flight.page.evaluate(listInPage);
    assert.deepEqual([closed.expanded, closed.shown, closed.name], ['false', false, 'Setninger'], 'closed');
    assert.deepEqual(closed.links.map(({text, href, lang}) => [text, href, lang]),
                     lesson.zones.map((zone, i) => [zone.sentence, `#setning-${i + 1}`, 'de-DE']));
    assert.deepEqual(closed.links.filter((link) => link.current), [], 'none on show yet');
    await flight.click('cmdSetninger');
    assert.deepEqual([(await flight.page.evaluate(listInPage)).expanded, (await flight.page.evaluate(listInPage)).shown],
                     ['true', true]);
    // A link goes to its sentence, also twice in a row.
    for (const number of [8, 8, 3]) {
        await flight.page.evaluate((n) => document.querySelector(`a[href="#setning-${n}"]`).click(), number);
        expectLook(await flight.look(), firstRowOf(number), `the link to ${number}`);
        const list = await flight.page.evaluate(listInPage);
        assert.deepEqual(list.links.filter((link) => link.current).map((link) => link.href), [`#setning-${number}`]);
        assert.equal(await flight.page.evaluate(() => location.hash), `#setning-${number}`);
        if (number === 8) {
            // Where the learner is, shown on the button, which keeps its name.
            const place = await flight.page.evaluate(() => {
                const shown = document.querySelector('#cmdSetninger .place');
                return [shown?.textContent, shown?.getAttribute('aria-hidden'), shown?.getBoundingClientRect().height > 0];
            });
            assert.deepEqual(place, [lesson.place.nb, 'true', true]);
            const {nodes} = await flight.cdp.send('Accessibility.getFullAXTree');
            const named = nodes.filter((node) => node.role?.value === 'button' && !node.ignored)
                .map((node) => node.name.value);
            assert.ok(named.includes('Setninger'), `the button is called ${JSON.stringify(named)}`);
        }
    }
    // Between two sentences none is on show, and none is marked. (The
    // flight's time runs from the jump to 3, its first tick's.)
    const clear = rows.find((row, i) => i > firstRowOf(3).tick && row.message === '');
    await flight.advance(clear.ms - firstRowOf(3).ms + 75);
    assert.equal((await flight.look()).ticks, clear.tick);
    assert.deepEqual((await flight.page.evaluate(listInPage)).links.filter((link) => link.current), []);
    await flight.click('cmdSetninger');
    assert.equal((await flight.page.evaluate(listInPage)).shown, false);
    await flight.page.close();
});

test('the address #setning-8 opens the page at sentence 8; a new address while open goes there', async () => {
    const flight = await FlightPage.open(browser, {hash: '#setning-8'});
    expectLook(await flight.look(), firstRowOf(8), 'opened at 8');
    await flight.page.evaluate(() => {
        location.hash = '#setning-12';
    });
    await flight.advance(50);
    expectLook(await flight.look(), firstRowOf(12), 'the address changed to 12');
    // An address that names no sentence leaves the flight alone.
    for (const hash of ['#setning-0', '#setning-16', '#setning-x', '#noe']) {
        await flight.page.evaluate((h) => {
            location.hash = h;
        }, hash);
        await flight.advance(20);
        assert.equal((await flight.look()).message, sentenceTexts[11], hash);
    }
    await flight.page.close();
});

test('the same sentence asked for again is heard once more, once; read aloud says it again', async () => {
    const flight = await FlightPage.open(browser, {
        before: (page) => page.evaluateOnNewDocument(() => {
            // A stand-in speech synthesis that keeps what it is asked to say.
            window.spoken = [];
            const synthesis = {speaking: false, pending: false, paused: false, getVoices: () => [],
                               speak: (utterance) => window.spoken.push(utterance.text), cancel() {},
                               addEventListener() {}, removeEventListener() {}};
            Object.defineProperty(window, 'speechSynthesis', {value: synthesis});
        }),
    });
    await flight.click('cmdLesOpp');
    await watchRegion(flight);
    await flight.click('cmdNeste');
    assert.equal((await heard(flight)).length, 1);
    for (let again = 0; again < 2; again++) {
        await flight.page.evaluate(() => document.querySelector('a[href="#setning-1"]').click());
        const said = await heard(flight);
        assert.equal(said.length, 1, JSON.stringify(said));
        assert.equal(announcementProblem(said[0], sentenceTexts[0], lesson.zones[0].case), null);
    }
    const spoken = await flight.page.evaluate(() => window.spoken);
    assert.equal(spoken.filter((text) => text === lesson.zones[0].spoken).length, 3, JSON.stringify(spoken));
    await flight.page.close();
});

test('the buttons are named for a screen reader by their captions and say what they do', async () => {
    const flight = await FlightPage.open(browser);
    const {nodes} = await flight.cdp.send('Accessibility.getFullAXTree');
    const buttons = nodes.filter((node) => node.role?.value === 'button' && !node.ignored)
        .map((node) => [node.name.value, node.description?.value ?? '']);
    assert.deepEqual(buttons.slice(4), [
        ['Forrige setning', 'Går til setningen før den som vises.'], ['Neste setning', 'Går til neste setning.'],
        ['Setninger', 'Viser eller skjuler listen over setningene.'],
        ['Øv', 'Spør etter kasus eller artikkel ved hver setning før tabellen viser svaret.'],
    ]);
    // Each name holds what the button shows.
    const captions = await flight.page.evaluate(() => ['cmdForrige', 'cmdNeste', 'cmdSetninger', 'cmdOv']
        .map((id) => document.getElementById(id).textContent));
    assert.deepEqual(captions, ['Forrige', 'Neste', 'Setninger', 'Øv']);
    await flight.page.close();
});

test('axe-core finds nothing with the list open or closed, on a phone and on a desktop screen', async (t) => {
    for (const screen of screens.filter((s) => ['phone, portrait', 'desktop'].includes(s.name))) {
        for (const open of [false, true]) {
            await t.test(`${screen.name}, the list ${open ? 'open' : 'closed'}`, async () => {
                const flight = await FlightPage.open(browser, screen);
                await flight.runTo(firstRowOf(2));
                if (open) await flight.click('cmdSetninger');
                await flight.click('cmdNeste');
                assert.equal(await flight.page.evaluate(() => !document.getElementById('setningsliste').hidden), open);
                const results = await runAxe(flight.page, {wait: (ms) => flight.advance(ms)});
                assert.deepEqual(results.violations, []);
                await flight.page.close();
            });
        }
    }
});
