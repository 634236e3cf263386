// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the learner's written standard, in every engine: Nynorsk with
// ?lang=nn and where the browser prefers nn, Bokmål otherwise; the choice
// "Bokmål | Nynorsk" switches in the middle of a flight without moving the
// butterfly, and the address and <html lang> follow it. The Nynorsk below is
// written out as a Nynorsk writer writes it, not read from the catalogues.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {describeEngine, selectedEngines} from './engines.mjs';
import {fileURLToPath} from 'node:url';
import {launch, pageUrl, started} from './support.mjs';

const nynorsk = {
    lang: 'nn-NO', title: 'Vekselspreposisjonane', start: 'Startar flyturen på nytt frå byrjinga.',
    accusative: 'Til staden ---> AKKUSATIV', butterfly: 'Sommarfugl', held: 'Pause', goingOn: 'Held fram',
    resume: 'Hald fram', list: 'Setningar', needsScript: 'Vekselspreposisjonane treng JavaScript.',
};
const bokmaal = {
    lang: 'nb-NO', title: 'Vekselspreposisjonene', start: 'Starter flyturen på nytt fra begynnelsen.',
    accusative: 'Til stedet ---> AKKUSATIV', butterfly: 'Sommerfugl', held: 'Pause', goingOn: 'Fortsetter',
    resume: 'Fortsett', list: 'Setninger', needsScript: 'Vekselspreposisjonene trenger JavaScript.',
};

// What the page shows and says in its words, read in the page.
const shown = () => ({
    lang: document.documentElement.lang,
    title: document.title,
    heading: document.getElementById('caption').textContent,
    start: document.getElementById('cmdStart').title,
    accusative: document.getElementById('lblAkkusativ').textContent,
    butterfly: document.getElementById('imgFly').getAttribute('aria-label'),
    list: document.getElementById('setningsliste').getAttribute('aria-label'),
    pressed: [...document.querySelectorAll('#maalform button')].map((b) => `${b.textContent}:${b.getAttribute('aria-checked')}`),
    address: new URLSearchParams(location.search).get('lang'),
    languages: [...navigator.languages],
});

// P twice, and what is heard each time; the pause button's caption while the flight is held.
const pressPTwice = async () => {
    const heard = [];
    const announcer = document.getElementById('kunngjoring');
    const key = () => document.dispatchEvent(new KeyboardEvent('keydown', {key: 'p', bubbles: true}));
    key();
    await new Promise((resolve) => setTimeout(resolve, 50));
    heard.push(announcer.textContent);
    const caption = document.getElementById('cmdPause').textContent;
    const lang = announcer.lang;
    key();
    await new Promise((resolve) => setTimeout(resolve, 50));
    heard.push(announcer.textContent);
    return {heard, caption, lang};
};

function expectShown(got, want, how) {
    assert.equal(got.lang, want.lang, `${how}: <html lang>`);
    for (const key of ['title', 'start', 'accusative', 'butterfly', 'list'])
        assert.equal(got[key], want[key], `${how}: ${key}`);
    assert.equal(got.heading, want.title, `${how}: the heading`);
    const pressed = want.lang === 'nn-NO' ? ['Bokmål:false', 'Nynorsk:true'] : ['Bokmål:true', 'Nynorsk:false'];
    assert.deepEqual(got.pressed, pressed, `${how}: the choice`);
}

async function openStarted(engine, url) {
    const view = await engine.open(url, {width: 1024, height: 768});
    await view.evaluate(started);
    return view;
}

const checks = [
    ['?lang=nn shows and speaks Nynorsk', async (engine) => {
        const view = await openStarted(engine, `${pageUrl}?lang=nn`);
        try {
            expectShown(await view.evaluate(shown), nynorsk, '?lang=nn');
            const p = await view.evaluate(pressPTwice);
            assert.deepEqual(p.heard, [nynorsk.held, nynorsk.goingOn]);
            assert.equal(p.caption, nynorsk.resume);
            assert.equal(p.lang, 'nn-NO');
        } finally {
            await view.close();
        }
    }],
    ['without ?lang= a browser that prefers no other standard shows Bokmål', async (engine) => {
        const view = await openStarted(engine, pageUrl);
        try {
            const got = await view.evaluate(shown);
            if (got.languages.some((tag) => /^nn\b/i.test(tag))) return; // the engine's own language is Nynorsk
            expectShown(got, bokmaal, 'no ?lang=');
            const p = await view.evaluate(pressPTwice);
            assert.deepEqual(p.heard, [bokmaal.held, bokmaal.goingOn]);
        } finally {
            await view.close();
        }
    }],
    ['the choice switches mid-flight without moving the butterfly; the address and <html lang> follow',
     async (engine) => {
         const view = await openStarted(engine, `${pageUrl}?lang=nb`);
         try {
             expectShown(await view.evaluate(shown), bokmaal, '?lang=nb');
             // Let the butterfly fly a while, then switch between two readings of its place.
             await view.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1500)));
             const switched = await view.evaluate(() => {
                 const fly = document.getElementById('imgFly');
                 const place = () => [fly.style.getPropertyValue('--left'), fly.style.getPropertyValue('--top')];
                 const before = place();
                 document.querySelector('#maalform button[data-lang="nn"]').click();
                 return {before, after: place()};
             });
             assert.ok(switched.before[0] !== '', 'the butterfly has a place');
             assert.deepEqual(switched.after, switched.before, 'the butterfly stayed where it was');
             const got = await view.evaluate(shown);
             expectShown(got, nynorsk, 'after choosing Nynorsk');
             assert.equal(got.address, 'nn', 'the address carries the choice');
             const p = await view.evaluate(pressPTwice);
             assert.deepEqual(p.heard, [nynorsk.held, nynorsk.goingOn]);
             await view.evaluate(() => document.querySelector('#maalform button[data-lang="nb"]').click());
             expectShown(await view.evaluate(shown), bokmaal, 'back to Bokmål');
         } finally {
             await view.close();
         }
     }],
    ['a lit gender heading still says its case after the choice, and so does the next one lit',
     async (engine) => {
         const view = await openStarted(engine, `${pageUrl}?lang=nb`);
         try {
             // The gender headings in a case's colour, as a screen reader reads them: caption and case.
             const litHeadings = () => ['lblM', 'lblF', 'lblN', 'lblPl'].map((id) => document.getElementById(id))
                 .filter((heading) => heading.dataset.case).map((heading) => heading.textContent);
             const neste = () => document.getElementById('cmdNeste').click();
             await view.evaluate(() => document.getElementById('cmdPause').click());
             let lit = [];
             for (let sentence = 1; sentence <= 15 && !lit.length; sentence++) {
                 await view.evaluate(neste);
                 lit = await view.evaluate(litHeadings);
             }
             assert.equal(lit.length, 1, 'a sentence lights one gender heading');
             assert.match(lit[0], /^\S+, (Dativ|Akkusativ)$/);
             // Dativ and Akkusativ are the same words in Nynorsk.
             for (const code of ['nn', 'nb']) {
                 await view.evaluate((c) => document.querySelector(`#maalform button[data-lang="${c}"]`).click(), code);
                 assert.deepEqual(await view.evaluate(litHeadings), lit, `after choosing ${code}`);
             }
             // On to the next sentence that lights a gender heading.
             let next = [];
             for (let sentence = 1; sentence <= 15 && !next.length; sentence++) {
                 await view.evaluate(neste);
                 next = await view.evaluate(litHeadings);
             }
             assert.equal(next.length, 1, 'a later sentence lights one gender heading');
             assert.match(next[0], /^\S+, (Dativ|Akkusativ)$/);
         } finally {
             await view.close();
         }
     }],
];

for (const name of selectedEngines()) {
    describeEngine(name, checks);
}

// A browser whose preferred language is Nynorsk: Chromium told so by --lang,
// Firefox by its preference for the languages of pages.
for (const name of selectedEngines().filter((engine) => engine !== 'webkit')) {
    describeEngine(name, [['the page shows and speaks Nynorsk without ?lang=', async (engine) => {
        const view = await openStarted(engine, pageUrl);
        try {
            const got = await view.evaluate(shown);
            assert.equal(got.languages[0].toLowerCase().split('-')[0], 'nn', `navigator.languages: ${got.languages}`);
            expectShown(got, nynorsk, 'a browser preferring nn');
            const p = await view.evaluate(pressPTwice);
            assert.deepEqual(p.heard, [nynorsk.held, nynorsk.goingOn]);
        } finally {
            await view.close();
        }
    }]], {title: `${name} preferring nn`, launch: {languages: ['nn-NO', 'nn', 'nb']}});
}

// The standard a browser's languages ask for, as the program's one rule
// chooses it: every case of tests/languages.json, the page told its
// navigator.languages before its script runs (and no ?lang=), in Chromium. Shown in the
// page's own words: <html lang> and the choice's checked standard.
if (selectedEngines().includes('chromium')) describeLanguageCases();
function describeLanguageCases() {
    const root = fileURLToPath(new URL('../..', import.meta.url));
    const {cases} = JSON.parse(readFileSync(path.join(root, 'tests', 'languages.json'), 'utf8'));
    let browser;
    before(async () => {
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
    });
    // A page with its scripts turned off can never switch standard: it says
    // what it needs in both, each marked with its language.
    test('with JavaScript off, the page says it needs it in Bokmål and in Nynorsk', async () => {
        const page = await browser.newPage();
        try {
            await page.setJavaScriptEnabled(false);
            await page.goto(pageUrl);
            const lines = await page.evaluate(() => [...document.querySelectorAll('body p')]
                .filter((line) => line.offsetParent !== null)
                .map((line) => ({lang: line.lang, text: line.textContent})));
            assert.deepEqual(lines, [{lang: 'nb', text: bokmaal.needsScript}, {lang: 'nn', text: nynorsk.needsScript}]);
        } finally {
            await page.close();
        }
    });
    test('the standard a browser\'s languages ask for, in every case of the rule', async (t) => {
        for (const {tags, standard} of cases) {
            await t.test(`[${tags.join(', ')}]: ${standard}`, async () => {
                const page = await browser.newPage();
                await page.evaluateOnNewDocument((given) => {
                    Object.defineProperty(Navigator.prototype, 'languages', {get: () => Object.freeze([...given])});
                    Object.defineProperty(Navigator.prototype, 'language', {get: () => given[0]});
                }, tags);
                await page.goto(pageUrl);
                await page.evaluate(started);
                const got = await page.evaluate(() => ({
                    languages: [...navigator.languages],
                    checked: document.querySelector('#maalform [aria-checked="true"]')?.dataset.lang,
                    lang: document.documentElement.lang,
                }));
                await page.close();
                assert.deepEqual(got.languages, tags, 'the page saw the languages given');
                assert.equal(got.checked, standard);
                assert.equal(got.lang, `${standard}-NO`);
            });
        }
    });
}
