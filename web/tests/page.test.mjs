// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the system's Chromium, on virtual time: it flies the flight of
// the desktop's trace tick for tick, Start and Slutt work from the mouse and
// the keyboard, nothing leaves the page, a screen reader hears each sentence
// with its case, and the window fits the screen.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {
    FlightPage, announcementProblem, caseOfColour, chartLabels, launch, nativeTraceText, neutral, pageUrl, pixelEdge,
    traceRows,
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
    const akkusativ = firstRow((row) => row.messageColour === 'C0C0FF');
    const dativ = firstRow((row) => row.messageColour === 'C0FFC0');
    const clear = firstRow((row) => row.message === '' && rows[row.tick - 1].message !== '', dativ.tick);
    const landing = firstRow((row) => row.interval === 600);
    const takeOff = firstRow((row) => row.interval === 300);
    const farewell = firstRow((row) => row.message === 'Auf Wiedersehen ...');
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
    assert.equal(look.height, row.frame === 1 || row.frame === 4 ? 59 : 45, 'frame height');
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
    const zone = rows[firstRow((row) => row.messageColour === 'C0C0FF').tick + 10];
    await flight.runTo(zone);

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
    assert.equal(announcementProblem(textUnder(status[0]), zone.message, 'Akkusativ'), null);
    // The sentence on screen is not read besides the live region.
    assert.equal(nodes.filter((node) => !node.ignored && node.role?.value === 'StaticText' &&
                              node.name?.value === zone.message).length, 0);
    const buttons = nodes.filter((node) => node.role?.value === 'button' && !node.ignored)
        .map((node) => node.name.value);
    assert.deepEqual(buttons.sort(), ['Les opp', 'Slutt', 'Start']);
    // Each article says its gender and case, as on the desktop.
    const named = new Set(nodes.filter((node) => !node.ignored).map((node) => node.name?.value));
    for (const name of ['der, maskulin, Nominativ', 'den, maskulin, Akkusativ', 'den -n, Plural, Dativ'])
        assert.ok(named.has(name), `an article named "${name}"`);
    assert.deepEqual(await flight.page.evaluate(() => [
        document.documentElement.lang, document.querySelector('#lblMelding [lang]').lang,
        document.getElementById('lblTisch').lang, document.getElementById('lblDativ').lang,
    ]), ['nb', 'de', 'de', '']);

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
    const zone = rows[firstRow((row) => row.messageColour === 'C0C0FF').tick + 10];
    await flight.runTo(zone);
    await flight.click('cmdStart');
    const look = await flight.look();
    assert.equal(look.ticks, 0);
    assert.equal(look.message, '');
    assert.equal(look.messageColour, neutral);
    assert.deepEqual(Object.values(look.colours), [...Array(chartLabels.length)].map(() => neutral));
    assert.deepEqual([look.left, look.top], [pixelEdge(0), pixelEdge(4500)]);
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
    const frame = {frame: zone.frame, height: zone.frame === 1 || zone.frame === 4 ? 59 : 45};
    expectLook({...again, ...frame}, zone);
    await flight.page.close();
});

// A hidden tab's timers are throttled or frozen; when it is shown again the
// flight carries on at its pace from there instead of racing through the
// ticks it missed.
test('after five seconds frozen in a hidden tab, one tick and then the normal pace', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[40]);
    const state = () => flight.page.evaluate(() => ({ticks: Module._sommerfugl_ticks(), now: performance.now(),
                                                     due: Module._sommerfugl_due()}));
    await flight.cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
    await flight.advance(5000);
    assert.equal((await state()).ticks, 40, 'nothing runs while frozen');
    await flight.cdp.send('Page.setWebLifecycleState', {state: 'active'});
    await flight.advance(20);
    const thawed = await state();
    assert.equal(thawed.ticks, 41, 'one tick for all the missed ones');
    assert.ok(thawed.due > thawed.now + 100 && thawed.due <= thawed.now + 150, JSON.stringify(thawed));
    await flight.advance(thawed.due - thawed.now + 10);
    assert.equal((await state()).ticks, 42);
    await flight.page.close();
});

test('the keyboard reaches both buttons; Enter starts again, Space ends', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[40]);
    const focus = () => flight.page.evaluate(() => {
        const element = document.activeElement;
        return {id: element.id, focusVisible: element.matches(':focus-visible'),
                outline: getComputedStyle(element).outlineStyle};
    });
    await flight.page.keyboard.press('Tab');
    assert.deepEqual(await focus(), {id: 'cmdStart', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.press('Enter');
    assert.equal((await flight.look()).ticks, 0);
    assert.equal((await flight.look()).message, '');
    await flight.page.keyboard.press('Tab');
    assert.deepEqual(await focus(), {id: 'cmdAvslutt', focusVisible: true, outline: 'solid'});
    await flight.page.keyboard.press('Space');
    assert.equal(await flight.page.evaluate(() => document.body.innerText.trim()), 'Programmet er avsluttet.');
    await flight.page.close();
});

// A window that the browser opened for the user may not be closed by the
// page (here: one that has been somewhere before), so the line takes its place.
test('Slutt ends the program for good; where the window stays open, one line says so', async () => {
    const flight = await FlightPage.open(browser);
    await flight.runTo(rows[60]);
    await flight.click('cmdAvslutt');
    const ended = () => flight.page.evaluate(() => ({
        text: document.body.innerText.trim(),
        elements: document.body.querySelectorAll('*').length,
        focused: document.activeElement.id,
        due: Module._sommerfugl_due(),
        ticks: Module._sommerfugl_ticks(),
    }));
    const first = await ended();
    assert.deepEqual(first, {text: 'Programmet er avsluttet.', elements: 1, focused: 'avsluttet', due: -1, ticks: 60});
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
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module._sommerfugl_due() > 0);
    const closed = new Promise((resolve) => page.once('close', resolve));
    // The window may close before the click has been acknowledged.
    await page.click('#cmdAvslutt').catch((error) => {
        if (!page.isClosed() && !/closed/i.test(error.message)) throw error;
    });
    await closed;
    assert.equal(page.isClosed(), true);
    await opener.close();
});

test('where more contrast is asked for, lit labels carry a frame as well as a colour', async () => {
    const flight = await FlightPage.open(browser);
    const outlines = () => flight.page.evaluate(() => Object.fromEntries(
        ['lblMelding', 'lblIn', 'lblZimmer', 'lblAuf', 'lblTisch', 'lblAkkusativ', 'lblDativ', 'lblMN']
            .map((id) => [id, getComputedStyle(document.getElementById(id)).outlineStyle])));
    const akkusativ = rows[firstRow((row) => row.messageColour === 'C0C0FF').tick + 10];
    const dativ = rows[firstRow((row) => row.message.startsWith('Auf dem Tisch')).tick + 10];
    await flight.runTo(akkusativ);
    // The default look is the desktop's: colour alone.
    assert.ok(Object.values(await outlines()).every((style) => style === 'none'));
    await flight.cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'prefers-contrast', value: 'more'}]});
    assert.deepEqual(await outlines(), {
        lblMelding: 'dashed', lblIn: 'dashed', lblZimmer: 'dashed', lblAuf: 'none', lblTisch: 'none',
        lblAkkusativ: 'dashed', lblDativ: 'solid', lblMN: 'none',
    });
    await flight.runTo(dativ);
    assert.deepEqual(await outlines(), {
        lblMelding: 'solid', lblIn: 'none', lblZimmer: 'none', lblAuf: 'solid', lblTisch: 'solid',
        lblAkkusativ: 'dashed', lblDativ: 'solid', lblMN: 'none',
    });
    await flight.page.close();
});
