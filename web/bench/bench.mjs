// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the browser edition in the system's Chromium (headless):
//   - the page's size, as built and gzipped;
//   - navigation to the first painted frame;
//   - main-thread time of each tick over a whole flight (virtual time, traced);
//   - lateness of 400 real-time ticks and drift at the end, beside a bare
//     absolute-deadline setTimeout probe and a chained setTimeout in the same page.
//   - main-thread time per tick in real time, rendering included (Chromium's counters).
// Environment: SOMMERFUGL_PAGE (build-web/sommerfugl.html), CHROMIUM, NAVIGATIONS (10), REAL_TICKS (400).
import {readFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {FlightPage, launch, pageUrl, paths} from '../tests/support.mjs';

const navigations = Number(process.env.NAVIGATIONS || 10);
const realTicks = Number(process.env.REAL_TICKS || 400);

const sorted = (values) => [...values].sort((a, b) => a - b);
function quantile(values, q) {
    const s = sorted(values);
    return s[Math.min(s.length - 1, Math.max(0, Math.ceil(q * s.length) - 1))];
}
const median = (values) => quantile(values, 0.5);
const ms = (value, digits = 3) => `${value.toFixed(digits)} ms`;
const us = (value) => `${(value * 1000).toFixed(1)} µs`;

const traceCategories = 'toplevel,devtools.timeline,disabled-by-default-devtools.timeline';

// Ends a trace and returns the complete events of the page's main thread.
async function stopTracing(cdp) {
    const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    const {stream} = await complete;
    const chunks = [];
    for (;;) {
        const chunk = await cdp.send('IO.read', {handle: stream});
        chunks.push(chunk.base64Encoded ? Buffer.from(chunk.data, 'base64').toString() : chunk.data);
        if (chunk.eof) break;
    }
    await cdp.send('IO.close', {handle: stream});
    const parsed = JSON.parse(chunks.join(''));
    const events = parsed.traceEvents ?? parsed;
    // The page's main thread: the one its timer fires on.
    const fires = new Map();
    for (const e of events)
        if (e.name === 'TimerFire') fires.set(`${e.pid}:${e.tid}`, (fires.get(`${e.pid}:${e.tid}`) ?? 0) + 1);
    const main = [...fires].sort((a, b) => b[1] - a[1])[0]?.[0];
    return events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X');
}

// ---- Size.
const bytes = readFileSync(paths.page);
console.log(`page: ${paths.page}`);
console.log(`size: ${bytes.length} bytes, gzipped (level 9) ${gzipSync(bytes, {level: 9}).length} bytes`);

const browser = await launch();
try {
    // ---- Navigation to the first painted frame, each time in a fresh tab.
    const paints = [];
    const starts = [];
    for (let i = 0; i < navigations; i++) {
        const page = await browser.newPage();
        await page.setViewport({width: 1024, height: 768});
        await page.goto(pageUrl, {waitUntil: 'load'});
        await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
        const [paint, started] = await page.evaluate(() => [
            performance.getEntriesByName('first-contentful-paint')[0].startTime,
            Module._sommerfugl_due() - 150 - Module._sommerfugl_ticks() * 150,
        ]);
        paints.push(paint);
        starts.push(started);
        await page.close();
    }
    console.log(`navigation to first contentful paint (${navigations} runs): median ${ms(median(paints), 1)}, `
                + `max ${ms(Math.max(...paints), 1)}; the program had started by median ${ms(median(starts), 1)}`);

    // ---- Main-thread time per tick over a whole flight, on virtual time, traced.
    {
        const flight = await FlightPage.open(browser, {width: 1024, height: 768});
        await flight.cdp.send('Tracing.start', {categories: traceCategories, transferMode: 'ReturnAsStream'});
        const wall = performance.now();
        // The whole flight to its farewell and a little beyond: 1600 ticks.
        while (await flight.ticks() < 1600) await flight.advance(10_000);
        const wallSeconds = (performance.now() - wall) / 1000;
        const ticks = await flight.ticks();
        const onMain = await stopTracing(flight.cdp);
        // On virtual time the timers run back to back inside one long task,
        // so each tick is measured by its own timer event: the program's
        // tick and the page's updates, without the rendering that follows.
        const tickTimes = onMain.filter((e) => e.name === 'TimerFire').map((e) => e.dur / 1000);
        console.log(`whole flight on virtual time: ${ticks} ticks in ${wallSeconds.toFixed(1)} s of real time`);
        console.log(`  per tick, main-thread time of the timer event (program + page updates, ${tickTimes.length} ticks): `
                    + `median ${us(median(tickTimes))}, p99 ${us(quantile(tickTimes, 0.99))}, `
                    + `max ${us(Math.max(...tickTimes))}`);
        await flight.page.close();
    }

    // ---- Lateness of real-time ticks: the page's, and two probes in the same page.
    {
        const page = await browser.newPage();
        await page.setViewport({width: 1024, height: 768});
        // Before each of the page's ticks: how late it is against its deadline.
        await page.evaluateOnNewDocument(() => {
            const setTimeoutOfPage = window.setTimeout;
            window.probeSetTimeout = setTimeoutOfPage.bind(window);
            window.pageLateness = [];
            window.setTimeout = function (callback, delay, ...rest) {
                return setTimeoutOfPage.call(window, (...args) => {
                    const due = Module._sommerfugl_due();
                    if (due >= 0) window.pageLateness.push(performance.now() - due);
                    return callback(...args);
                }, delay, ...rest);
            };
        });
        await page.goto(pageUrl, {waitUntil: 'load'});
        // The page's main-thread work over the run, from Chromium's own counters.
        const cdp = await page.createCDPSession();
        await cdp.send('Performance.enable');
        const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
            .map(({name, value}) => [name, value]));
        const before = await metrics();
        const results = await page.evaluate(async (count) => {
            const period = 150;
            const absolute = [];
            const chained = [];
            // A bare absolute-deadline timer: tick k is due at start + k * period.
            // Each probe starts between the page's ticks, so that none waits for another.
            const run = (lateness, absoluteDeadlines, offset) => new Promise((resolve) => {
                const start = performance.now() + offset;
                let k = 1;
                let last = start;
                const step = () => {
                    const now = performance.now();
                    lateness.push(absoluteDeadlines ? now - (start + k * period) : now - (last + period));
                    if (!absoluteDeadlines) window.chainedEnd = now - (start + k * period);
                    last = now;
                    if (++k > count) return resolve();
                    const wait = absoluteDeadlines ? Math.ceil(start + k * period - performance.now()) : period;
                    window.probeSetTimeout(step, Math.max(0, wait));
                };
                window.probeSetTimeout(step, period + offset);
            });
            document.getElementById('cmdStart').click(); // the flight from its start, on 150 ms ticks
            window.pageLateness.length = 0;
            await Promise.all([run(absolute, true, 50), run(chained, false, 100)]);
            return {page: window.pageLateness.slice(0, count), absolute, chained, chainedEnd: window.chainedEnd};
        }, realTicks);
        const line = (name, values, drift) => console.log(
            `  ${name.padEnd(34)} median ${ms(median(values))}, p99 ${ms(quantile(values, 0.99))}, `
            + `max ${ms(Math.max(...values))}, drift at the end ${ms(drift)}`);
        const after = await metrics();
        const perTick = (name) => us((after[name] - before[name]) * 1000 / realTicks);
        console.log(`real time, ${realTicks} ticks: main-thread time per tick (the page's tasks, rendering included, `
                    + `and the two probes): ${perTick('TaskDuration')}; of it script ${perTick('ScriptDuration')}, `
                    + `style ${perTick('RecalcStyleDuration')}, layout ${perTick('LayoutDuration')}`);
        console.log(`lateness over ${realTicks} real-time ticks of 150 ms (performance.now() to its deadline):`);
        line('the page\'s ticks', results.page, results.page[results.page.length - 1]);
        line('bare absolute-deadline setTimeout', results.absolute, results.absolute[results.absolute.length - 1]);
        line('chained setTimeout(150), per step', results.chained, results.chainedEnd);
        await page.close();
    }
} finally {
    await browser.close();
}
