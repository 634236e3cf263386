// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the system's Chromium, on virtual time: it flies the flight of
// the desktop's trace tick for tick, Start and Slutt work from the mouse and
// the keyboard, nothing leaves the page, a screen reader hears each sentence
// with its case, and the window fits the screen.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {
    FlightPage, announcementProblem, caseOfColour, chartLabels, frameHeight, launch, lesson, nativeTraceText, neutral,
    pageUrl, pixelEdge, started, traceRows,
} from './support.mjs';

let browser;
let rows;
before(async () => {
    rows = traceRows(nativeTraceText(1600));
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

const firstRow = (predicate, from = 1) => rows.slice(from).find(predicate);

// The moments the flight is checked at: a zone of each case, a clear
// stretch between sentences, the landing, the take-off, the farewell, the end.
function moments() {
    const akkusativ = firstRow((row) => row.messageColour === lesson.cases.Akkusativ);
    const dativ = firstRow((row) => row.messageColour === lesson.cases.Dativ);
    const clear = firstRow((row) => row.message === '' && rows[row.tick - 1].message !== '', dativ.tick);
    const landing = firstRow((row) => row.interval === 600);
    const takeOff = firstRow((row) => row.interval === 300);
    const farewell = firstRow((row) => row.message === lesson.farewell.sentence);
    return [
        ['an accusative zone', rows[akkusativ.tick + 10]],
        ['a dative zone', rows[dativ.tick + 10]],
        ['a clear stretch', clear],
        ['the landing', landing],
        ['at rest on the table', rows[landing.tick + 3]],
        ['the take-off', takeOff],
        ['the farewell', rows[farewell.tick + 5]],
        ['the end of the flight', rows[1600]],
    ];
}

// The window shows what the trace has at this tick.
function expectLook(look, row) {
    assert.equal(look.ticks, row.tick, 'ticks run');
    assert.equal(look.message, row.message, 'message');
    assert.equal(look.messageColour, row.messageColour, 'message colour');
    assert.equal(announcementProblem(look.announcement, row.message, caseOfColour[row.messageColour]), null,
                 'the message as a screen reader hears it');
    const lit = Object.fromEntries(Object.entries(look.colours).filter(([, colour]) => colour !== neutral));
    assert.deepEqual(lit, row.lit, 'lit labels');
    assert.deepEqual({left: look.left, top: look.top, frame: look.frame, visible: look.visible},
                     {left: pixelEdge(row.left), top: pixelEdge(row.top), frame: row.frame, visible: true},
                     'butterfly');
    assert.equal(look.height, frameHeight(row.frame), 'frame height');
}

// Every request the page makes, and every breach of its security policy.
async function watchRequests(page) {
    const requests = [];
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        requests.push(request.url());
        if (request.isNavigationRequest() && request.url() === pageUrl) request.continue();
        else request.abort('blockedbyclient');
    });
    await page.evaluateOnNewDocument(() => {
        window.breaches = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => window.breaches.push(`${event.violatedDirective} ${event.blockedURI}`));
    });
    return requests;
}

test('the page flies the whole flight as the desktop trace has it', async (t) => {
    let requests;
    const errors = [];
    const flight = await FlightPage.open(browser, {
        before: async (page) => {
            requests = await watchRequests(page);
            page.on('pageerror', (error) => errors.push(error.message));
        },
    });
    await t.test('at the start: message empty, chart neutral, no butterfly', async () => {
        const look = await flight.look();
        assert.equal(look.ticks, 0);
        assert.equal(look.message, '');
        assert.deepEqual(Object.values(look.colours), [...Array(chartLabels.length)].map(() => neutral));
        assert.equal(look.visible, false);
        assert.equal(await flight.page.title(), 'Vekselspreposisjonene');
    });
    for (const [name, row] of moments()) {
        await t.test(`${name} (tick ${row.tick})`, async () => {
            await flight.runTo(row);
            expectLook(await flight.look(), row);
        });
    }
    await t.test('no request left the page and nothing broke its policy', async () => {
        assert.deepEqual(requests, [pageUrl]);
        assert.deepEqual(await flight.page.evaluate(() => window.breaches), []);
        assert.deepEqual(errors, []);
        assert.deepEqual(await flight.page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]),
                         ['', 0, 0]);
    });
    await flight.page.close();
});

test('the page\'s policy refuses any request and any other script', async () => {
    const flight = await FlightPage.open(browser, {before: watchRequests});
    const attempts = await flight.page.evaluate(async () => {
        const fetched = await fetch('data:text/plain,x').then(() => 'fetched', () => 'refused');
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.appendChild(script);
        const style = document.createElement('style');
        style.textContent = 'body { display: none; }';
        document.head.appendChild(style);
        return {fetched, injected: window.injected === true, hidden: getComputedStyle(document.body).display === 'none'};
    });
    assert.deepEqual(attempts, {fetched: 'refused', injected: false, hidden: false});
    await flight.advance(10); // the reports of the breaches come as events
    const breaches = await flight.page.evaluate(() => window.breaches.map((breach) => breach.split(' ')[0]));
    assert.deepEqual(breaches.sort(), ['connect-src', 'script-src-elem', 'style-src-elem']);
    await flight.page.close();
});

test('a screen reader hears each sentence with its case, once', async () => {
    const flight = await FlightPage.open(browser);
    // Each change of the live region that a screen reader would speak.
    await flight.page.evaluate(() => {
        window.regionChanges = [];
        const region = document.querySelector('#lblMelding [role="status"]');
        new MutationObserver(() => window.regionChanges.push(region.textContent))
            .observe(region, {childList: true, subtree: true, characterData: true});
    });
    const zone = rows[firstRow((row) => row.messageColour === lesson.cases.Akkusativ).tick + 10];
    // Empty, the message box is named by what it is; with a sentence, the
    // sentence in its live region is all it says.
    const names = async () => {
        const {nodes} = await flight.cdp.send('Accessibility.getFullAXTree');
        const status = nodes.filter((node) => node.role?.value === 'status' && !node.ignored);
        const box = nodes.find((node) => node.childIds?.includes(status[0]?.nodeId));
        return {box: [box?.role?.value, box?.name?.value ?? ''], status: status.map((node) => node.name?.value ?? '')};
    };
    assert.deepEqual(await names(), {box: ['group', 'Melding'], status: ['']});
    await flight.runTo(zone);
    assert.deepEqual(await names(), {box: ['group', ''], status: ['']});

    const {nodes} = await flight.cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    // The words a screen reader reads out, piece by piece.
    const textsUnder = (node) => [
        ...(node.role?.value === 'StaticText' ? [node.name?.value ?? ''] : []),
        ...(node.childIds ?? []).flatMap((id) => (byId.has(id) ? textsUnder(byId.get(id)) : [])),
    ];
    const textUnder = (node) => textsUnder(node).join(' ').replace(/\s+/g, ' ').trim();
    const status = nodes.filter((node) => node.role?.value === 'status' && !node.ignored);
    assert.equal(status.length, 1, 'one status region');
    assert.equal(announcementProblem(textUnder(status[0]), zone.message, lesson.zones[0].case), null);
    // The sentence on screen is not read besides the live region.
    assert.equal(nodes.filter((node) => !node.ignored && node.role?.value === 'StaticText' &&
                              node.name?.value === zone.message).length, 0);
    // The buttons say what they do, as on the desktop.
    const buttons = nodes.filter((node) => node.role?.value === 'button' && !node.ignored)
        .map((node) => [node.name.value, node.description?.value ?? '']);
    assert.deepEqual(buttons, [
        ['Start', 'Starter flyturen på nytt fra begynnelsen.'], ['Slutt', 'Avslutter programmet.'],
        ['Pause', 'Setter flyturen på pause eller lar den fortsette.'], ['Les opp', 'Leser hver ny setning høyt på tysk.'],
        ['Forrige setning', 'Går til setningen før den som vises.'], ['Neste setning', 'Går til neste setning.'],
        ['Setninger', 'Viser eller skjuler listen over setningene.'],
        ['Øv', 'Spør etter kasus eller artikkel ved hver setning før tabellen viser svaret.'],
    ]);
    // The pictures: the room and the one butterfly, each named once; its frames are not there for a screen reader.
    assert.deepEqual(nodes.filter((node) => node.role?.value === 'image' && !node.ignored).map((node) => node.name.value),
                     ['Et rom med vindu, to bilder, lampe, bord, bok, ball, vase og stol', 'Sommerfugl']);
    assert.deepEqual(nodes.filter((node) => node.role?.value === 'heading' && !node.ignored)
        .map((node) => [node.name.value, node.properties.find((p) => p.name === 'level')?.value.value]),
                     [['Vekselspreposisjonene', 1]]);
    assert.equal(nodes.filter((node) => node.role?.value === 'main' && !node.ignored).length, 1);
    // The articles are a table: a screen reader's table navigation gives each one's case (its row) and gender (its column).
    const childrenOf = (node) => (node.childIds ?? []).map((id) => byId.get(id)).filter((child) => child && !child.ignored);
    const table = nodes.find((node) => node.role?.value === 'table' && !node.ignored);
    assert.equal(table?.name?.value, 'Artikler');
    const grid = childrenOf(table).filter((node) => node.role.value === 'row').map((row) => childrenOf(row).map((cell) => [
        cell.role.value, textUnder(cell)]));
    const genders = lesson.genders.map(({gender}) => gender);
    const articleOf = (caseName, gender) => lesson.articles.find((a) => a.case === caseName && a.gender === gender);
    assert.deepEqual(grid, [
        [['cell', ''], ...genders.map((gender) => ['columnheader', gender])],
        ...Object.keys(lesson.cases).map((caseName) => [
            ['rowheader', caseName], ...genders.map((gender) => ['cell', articleOf(caseName, gender).caption])]),
    ]);
    // The prepositions and the nouns are named lists; a lit one says its case after its word.
    const lists = nodes.filter((node) => node.role?.value === 'list' && !node.ignored)
        .map((list) => [list.name?.value, childrenOf(list).map(textUnder)]);
    const first = lesson.zones[0];
    const said = ({name, caption}) => (first.lit.includes(name) ? `${caption} , ${first.case}` : caption);
    assert.deepEqual(lists, [
        ['Preposisjoner', lesson.prepositions.map(said)],
        ['Substantiver', lesson.nouns.map(said)],
    ]);
    assert.deepEqual(await flight.page.evaluate(() => [
        document.documentElement.lang, document.querySelector('#lblMelding [lang]').lang,
        document.getElementById('lblTisch').lang, document.getElementById('lblDativ').lang,
    ]), ['nb-NO', 'de-DE', 'de-DE', '']);
    // Over the whole flight the region changed exactly when the message or its case did.
    await flight.runTo(rows[1600]);
    const expected = [];
    for (let tick = 1; tick <= 1600; tick++) {
        const [was, is] = [rows[tick - 1], rows[tick]];
        if (was.message !== is.message || was.messageColour !== is.messageColour)
            expected.push([is.message, caseOfColour[is.messageColour]]);
    }
    const changes = await flight.page.evaluate(() => window.regionChanges);
    assert.equal(changes.length, expected.length, JSON.stringify(changes));
    changes.forEach((change, i) => assert.equal(announcementProblem(change, ...expected[i]), null, `change ${i}`));
    await flight.page.close();
});

test('Start in the middle of a zone starts the flight again', async () => {
    const flight = await FlightPage.open(browser);
    const zone = rows[firstRow((row) => row.messageColour === lesson.cases.Akkusativ).tick + 10];
    await flight.runTo(zone);
    await flight.click('cmdStart');
    const look = await flight.look();
    assert.equal(look.ticks, 0);
    assert.equal(look.message, '');
    assert.equal(look.messageColour, neutral);
    assert.deepEqual(Object.values(look.colours), [...Array(chartLabels.length)].map(() => neutral));
    assert.deepEqual([look.left, look.top], [pixelEdge(rows[0].left), pixelEdge(rows[0].top)]);
    // The flight runs again from its start on the schedule of its start;
    // until the cruise its path does not depend on chance.
    const restartedAt = await flight.now();
    await flight.restarted();
    assert.ok(Math.abs(flight.zero - restartedAt) < 0.01, `restarted at ${restartedAt}, zero at ${flight.zero}`);
    await flight.runTo(rows[1]);
    assert.equal((await flight.look()).ticks, 1);
    await flight.runTo(zone);
    // The wing beat goes on from where it was, so only the frame may differ.
    const again = await flight.look();
    assert.ok(again.frame === 1 || again.frame === 2, `a right-facing frame, not ${again.frame}`);
    const frame = {frame: zone.frame, height: frameHeight(zone.frame)};
    expectLook({...again, ...frame}, zone);
    await flight.page.close();
});

// A hidden tab's timers are throttled or frozen; when it is shown again the
// flight carries on at its pace from there instead of racing through the
// ticks it missed.
test('after five seconds frozen in a hidden tab, one tick and then the normal pace', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[40]);
    const state = () => flight.page.evaluate(() => ({ticks: sommerfugl.program._sommerfugl_ticks(), now: performance.now(),
                                                     due: sommerfugl.program._sommerfugl_due()}));
    await flight.cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
    await flight.advance(5000);
    assert.equal((await state()).ticks, 40, 'nothing runs while frozen');
    await flight.cdp.send('Page.setWebLifecycleState', {state: 'active'});
    await flight.advance(20);
    const thawed = await state();
    assert.equal(thawed.ticks, 41, 'one tick for all the missed ones');
    assert.ok(thawed.due > thawed.now + 100 && thawed.due <= thawed.now + rows[0].interval, JSON.stringify(thawed));
    await flight.advance(thawed.due - thawed.now + 10);
    assert.equal((await state()).ticks, 42);
    await flight.page.close();
});

test('Start has the focus from the start; the keyboard reaches every button', async () => {
    const flight = await FlightPage.open(browser);
    const focus = () => flight.page.evaluate(() => {
        const element = document.activeElement;
        return {id: element.id, focusVisible: element.matches(':focus-visible'),
                outline: getComputedStyle(element).outlineStyle};
    });
    assert.deepEqual(await focus(), {id: 'cmdStart', focusVisible: true, outline: 'solid'});
    await flight.runTo(rows[40]);
    await flight.page.keyboard.press('Enter');
    assert.equal((await flight.look()).ticks, 0);
    assert.equal((await flight.look()).message, '');
    await flight.page.keyboard.press('Tab');
    assert.deepEqual(await focus(), {id: 'cmdAvslutt', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.press('Tab');
    assert.deepEqual(await focus(), {id: 'cmdPause', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.press('Space');
    assert.equal(await flight.page.evaluate(() => sommerfugl.program._sommerfugl_paused()), 1);
    await flight.page.keyboard.press('Space');
    assert.equal(await flight.page.evaluate(() => sommerfugl.program._sommerfugl_paused()), 0);
    await flight.page.keyboard.press('Tab');
    assert.deepEqual(await focus(), {id: 'cmdLesOpp', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.down('Shift');
    await flight.page.keyboard.press('Tab');
    await flight.page.keyboard.up('Shift');
    assert.deepEqual(await focus(), {id: 'cmdPause', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.down('Shift');
    await flight.page.keyboard.press('Tab');
    await flight.page.keyboard.up('Shift');
    assert.deepEqual(await focus(), {id: 'cmdAvslutt', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.press('Space');
    assert.equal(await flight.page.evaluate(() => document.getElementById('avsluttet')?.textContent),
                 'Programmet er avsluttet.');
    await flight.page.close();
});

// A window that the browser opened for the user may not be closed by the
// page (here: one that has been somewhere before), so the line takes its place.
test('Slutt ends the program for good; where the window stays open, one line says so', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[60]);
    await flight.click('cmdAvslutt');
    const ended = () => flight.page.evaluate(() => ({
        shown: [...document.querySelectorAll('main > *')].map((element) => [element.localName, element.textContent]),
        focused: document.activeElement.id,
        due: sommerfugl.program._sommerfugl_due(),
        ticks: sommerfugl.program._sommerfugl_ticks(),
    }));
    const first = await ended();
    // The page keeps its main landmark and its heading, seen or not.
    assert.deepEqual(first, {
        shown: [['h1', 'Vekselspreposisjonene'], ['p', 'Programmet er avsluttet.']],
        focused: 'avsluttet', due: -1, ticks: 60,
    });
    await flight.advance(5000);
    assert.deepEqual(await ended(), first, 'nothing runs any more');
    assert.equal(flight.page.isClosed(), false);
    await flight.page.close();
});

test('Slutt closes a window that a page opened', async () => {
    const opener = await browser.newPage();
    await opener.goto(pageUrl);
    const opened = new Promise((resolve) => browser.once('targetcreated', resolve));
    await opener.evaluate((url) => window.open(url, '_blank', 'popup'), pageUrl);
    const page = await (await opened).page();
    await page.waitForFunction((url) => location.href === url && document.readyState !== 'loading', {}, pageUrl);
    await page.evaluate(started);
    const closed = new Promise((resolve) => page.once('close', resolve));
    // The window may close before the click has been acknowledged.
    await page.click('#cmdAvslutt').catch((error) => {
        if (!page.isClosed() && !/closed/i.test(error.message)) throw error;
    });
    await closed;
    assert.equal(page.isClosed(), true);
    await opener.close();
});

// Seen in greys, or by an eye that does not tell the dative's green from
// the neutral yellow, a lit label still stands out, and its case with it.
test('lit labels carry a frame as well as a colour: solid for the dative, dashed for the accusative', async () => {
    const flight = await FlightPage.open(browser);
    const frames = () => flight.page.evaluate(() => Object.fromEntries(
        ['lblMelding', 'lblIn', 'lblZimmer', 'lblAuf', 'lblTisch', 'lblAkkusativ', 'lblDativ', 'lblMN']
            .map((id) => {
                const style = getComputedStyle(document.getElementById(id));
                return [id, style.outlineStyle === 'none' ? 'none'
                    : `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`];
            })));
    const akkusativ = rows[firstRow((row) => row.messageColour === lesson.cases.Akkusativ).tick + 10];
    const dativ = rows[firstRow((row) => row.message === lesson.zones[2].sentence).tick + 10];
    const clear = firstRow((row) => row.message === '', dativ.tick);
    const [dashed, solid] = ['dashed 2px rgb(0, 0, 0)', 'solid 2px rgb(0, 0, 0)'];
    await flight.runTo(akkusativ);
    const expected = {
        lblMelding: dashed, lblIn: dashed, lblZimmer: dashed, lblAuf: 'none', lblTisch: 'none',
        lblAkkusativ: dashed, lblDativ: solid, lblMN: 'none',
    };
    assert.deepEqual(await frames(), expected);
    // Each frame stands clear of the text it frames: the text lies inside its
    // inner edge, with at least half a pixel between.
    assert.deepEqual(await flight.page.evaluate(() => [...document.querySelectorAll('main [data-case]')].flatMap((element) => {
        const style = getComputedStyle(element);
        const inset = Math.max(0, -parseFloat(style.outlineOffset)) + 0.5;
        const box = element.getBoundingClientRect();
        const range = document.createRange();
        const text = [...element.childNodes].find((node) => node.nodeType === Node.TEXT_NODE && node.data.trim())
            ?? element.querySelector('[lang]')?.firstChild;
        range.selectNodeContents(text);
        return [...range.getClientRects()].filter((r) => r.left < box.left + inset || r.right > box.right - inset
            || r.top < box.top + inset || r.bottom > box.bottom - inset).map(() => element.id);
    })), []);
    // The same where more contrast is asked for.
    await flight.cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'prefers-contrast', value: 'more'}]});
    assert.deepEqual(await frames(), expected);
    await flight.runTo(dativ);
    assert.deepEqual(await frames(), {
        lblMelding: solid, lblIn: 'none', lblZimmer: 'none', lblAuf: solid, lblTisch: solid,
        lblAkkusativ: dashed, lblDativ: solid, lblMN: 'none',
    });
    // Between two sentences the message box and the chart are plain again.
    await flight.runTo(clear);
    const between = await frames();
    assert.deepEqual([between.lblMelding, between.lblAuf, between.lblTisch], ['none', 'none', 'none']);
    await flight.page.close();
});

// ---- Pause and Fortsett.

const held = (flight) => flight.page.evaluate(() => ({
    paused: sommerfugl.program._sommerfugl_paused(), ticks: sommerfugl.program._sommerfugl_ticks(),
    caption: document.getElementById('cmdPause').textContent,
    heard: document.getElementById('kunngjoring').textContent,
    left: performance.now(), due: sommerfugl.program._sommerfugl_due(),
}));

// Holds the flight for the given time and lets it go on; the flight's time
// zero moves on by as long as it was held.
async function hold(flight, milliseconds, {press = () => flight.page.keyboard.press('p')} = {}) {
    const since = await flight.now();
    await press();
    const during = await held(flight);
    assert.deepEqual([during.paused, during.caption, during.heard], [1, 'Fortsett', 'Pause']);
    await flight.advance(milliseconds);
    assert.equal((await held(flight)).ticks, during.ticks, 'no tick while held');
    await press();
    const after = await held(flight);
    assert.deepEqual([after.paused, after.caption, after.heard], [0, 'Pause', 'Fortsetter']);
    flight.zero += after.left - since;
    return after;
}

test('Pause holds the flight; Fortsett goes on with no tick lost, doubled or bunched', async (t) => {
    const flight = await FlightPage.open(browser);
    await t.test('the key P and the button, in the cruise', async () => {
        await flight.runTo(rows[40]); // halfway between two ticks
        const after = await hold(flight, 5000);
        // What was left of the period when it was held comes first, then the normal pace.
        assert.ok(Math.abs(after.due - after.left - 75) < 1, JSON.stringify(after));
        await flight.advance(73);
        assert.equal(await flight.ticks(), 40);
        await flight.advance(4);
        assert.equal(await flight.ticks(), 41);
        await flight.advance(145); // 2 ms before the next
        assert.equal(await flight.ticks(), 41);
        await flight.advance(4);
        assert.equal(await flight.ticks(), 42);
        await hold(flight, 2000, {press: () => flight.click('cmdPause')});
        await flight.runTo(rows[120]);
        expectLook(await flight.look(), rows[120]);
    });
    await t.test('on the table, at the landing\'s slower pace', async () => {
        const landing = firstRow((row) => row.interval === 600);
        await flight.runTo(rows[landing.tick + 1]);
        const after = await hold(flight, 3000);
        assert.ok(Math.abs(after.due - after.left - 525) < 1, JSON.stringify(after));
        await flight.runTo(rows[landing.tick + 3]);
        expectLook(await flight.look(), rows[landing.tick + 3]);
        const paced = await held(flight);
        assert.ok(Math.abs(paced.due - paced.left - 525) < 1, `still 600 ms apart: ${JSON.stringify(paced)}`);
    });
    await flight.page.close();
});

test('Start while the flight is held starts it again, flying', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[30]);
    await flight.page.keyboard.press('p');
    await flight.advance(1000);
    await flight.click('cmdStart');
    const started = await held(flight);
    assert.deepEqual([started.paused, started.ticks, started.caption], [0, 0, 'Pause']);
    await flight.restarted();
    await flight.runTo(rows[3]);
    expectLook(await flight.look(), rows[3]);
    await flight.page.close();
});

// P holds the flight wherever the focus is on the page (after a click in
// the margin it is on the page's body), but never while it is in a field
// that takes text, where a P is a letter.
test('P works wherever the focus is on the page, but not in a field that takes text', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[10]);
    await flight.page.evaluate(() => document.activeElement.blur());
    assert.equal(await flight.page.evaluate(() => document.activeElement.localName), 'body');
    await flight.page.keyboard.press('p');
    assert.equal((await held(flight)).paused, 1, 'P with the focus on the body');
    await flight.page.mouse.click(300, 200); // in the room
    await flight.page.keyboard.press('P');
    assert.equal((await held(flight)).paused, 0, 'P after a click in the room');
    // A field that takes text, as a learning platform around the page may add.
    await flight.page.evaluate(() => {
        const field = document.createElement('input');
        field.id = 'field';
        document.body.appendChild(field);
        field.focus();
    });
    await flight.page.keyboard.press('p');
    assert.deepEqual([(await held(flight)).paused, await flight.page.evaluate(() => document.getElementById('field').value)],
                     [0, 'p']);
    await flight.page.close();
});

// A screen reader hears of a change to the document's tree; the wing beat
// changes only the picture's pixels and its place.
test('the butterfly\'s frames change no element a screen reader follows', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[2]); // the butterfly is on show
    await flight.page.evaluate(() => {
        window.roomChanges = [];
        new MutationObserver((records) => window.roomChanges.push(...records.map((record) =>
            (record.type === 'attributes' ? `${record.target.id} ${record.attributeName}` : `${record.target.id} ${record.type}`))))
            .observe(document.getElementById('block-room'), {attributes: true, childList: true, subtree: true, characterData: true});
    });
    await flight.runTo(rows[100]);
    const changes = new Set(await flight.page.evaluate(() => window.roomChanges));
    assert.deepEqual([...changes], ['imgFly style']);
    await flight.page.close();
});

// Each event ends with one call from the program into the page: the record
// of all it changed. A tick that brings a new sentence changes the most (the
// message, the colours, the butterfly, the list's mark) and still makes one.
test('a tick that brings a new sentence makes one call into the page, its record', async () => {
    const flight = await FlightPage.open(browser);
    await flight.page.evaluate(() => {
        const program = sommerfugl.program;
        const bridge = program.page;
        window.intoPage = [];
        for (const [name, call] of Object.entries(bridge)) {
            bridge[name] = (...args) => {
                window.intoPage.push({name, record: name === 'news' ? args[0] : null});
                return call(...args);
            };
        }
        const tick = program._sommerfugl_timer;
        window.callsByTick = [];
        // (Emscripten's export puts the WebAssembly's own function in its
        // place on its first call: the count is put back after each.)
        const counted = (now) => {
            const from = window.intoPage.length;
            const due = tick(now);
            program._sommerfugl_timer = counted;
            window.callsByTick.push(window.intoPage.slice(from));
            return due;
        };
        program._sommerfugl_timer = counted;
    });
    await flight.runTo(firstRow((row) => row.message === lesson.zones[0].sentence));
    const byTick = await flight.page.evaluate(() => window.callsByTick);
    const bringing = byTick.filter((calls) => calls.some((call) => call.record?.message?.text === lesson.zones[0].sentence));
    assert.equal(bringing.length, 1, 'one tick brings the first sentence');
    assert.deepEqual(bringing[0].map((call) => call.name), ['news']);
    assert.equal(bringing[0][0].record.place, 1);
    assert.ok(byTick.every((calls) => calls.length === 1), `a tick with other than one call: ${JSON.stringify(byTick.find((calls) => calls.length !== 1))}`);
    await flight.page.close();
});
