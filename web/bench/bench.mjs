// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the browser edition in the system's Chromium (headless):
//   - the page's size, as built and gzipped;
//   - navigation to the first painted frame;
//   - main-thread time of each tick over a whole flight (virtual time, traced);
//   - lateness of 400 real-time ticks and drift at the end, beside a bare
//     absolute-deadline setTimeout probe and a chained setTimeout in the same page.
//   - main-thread time per tick in real time, rendering included (Chromium's counters).
//   - the start-up, at full speed and with the processor slowed 4 times (a
//     low-end Chromebook): the main thread's long tasks (over 50 ms), the
//     total blocking time and the first contentful paint, traced, beside a
//     bare page that moves one canvas every 150 ms, each long task with what
//     it was (the navigation, the script, a step of it, rendering) and the
//     thread's own processor time in it (the rest is waiting: on a loaded
//     machine, for a processor); and main-thread time per tick as a ratio to
//     that bare page's per step, the two taking turns for a few rounds;
//   - going to a sentence with the processor slowed 4 times: each press of
//     Neste and the frame after it.
//   - what the first two presses of a session do, counted: the functions
//     compiled on first use, the elements styled, the objects laid out.
// At the end, each figure the page is held to beside its budget, from this
// run: the page's size and gzipped size, main-thread time per tick as a
// ratio to the bare page's per step, the worst start's own total blocking
// time slowed 4x, and the first and the longest press of Neste slowed 4x
// (each press the median of its sessions), with each session's median press.
// Environment: SOMMERFUGL_PAGE (build-web/sommerfugl.html), CHROMIUM, NAVIGATIONS (10), REAL_TICKS (400),
// STARTS (5, per page and speed), RATIO_SECONDS (15), RATIO_ROUNDS (3), FLIGHT_TICKS (1600), JUMP_SESSIONS (3);
// START_UP_ONLY=1 measures the start-up, the ratio and going to a sentence alone; JUMPS_ONLY=1 going to a
// sentence alone. SHORT=1 runs every part briefly (a few starts, a short flight), to show that
// the benchmark still completes; its figures are too few to go by.
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';
import {FlightPage, launch, layout, pageUrl, paths, started} from '../tests/support.mjs';

const short = Boolean(Number(process.env.SHORT || 0));
const setting = (name, full, brief) => Number(process.env[name] || (short ? brief : full));
const navigations = setting('NAVIGATIONS', 10, 2);
const realTicks = setting('REAL_TICKS', 400, 20);
const startCount = setting('STARTS', 5, 1);
const ratioSeconds = setting('RATIO_SECONDS', 15, 3);
const ratioRounds = setting('RATIO_ROUNDS', 3, 1);
const flightTicks = setting('FLIGHT_TICKS', 1600, 200);
const jumpSessions = setting('JUMP_SESSIONS', 3, 1);
const jumpsOnly = Boolean(Number(process.env.JUMPS_ONLY || 0));

const sorted = (values) => [...values].sort((a, b) => a - b);
function quantile(values, q) {
    const s = sorted(values);
    return s[Math.min(s.length - 1, Math.max(0, Math.ceil(q * s.length) - 1))];
}
const median = (values) => quantile(values, 0.5);
const ms = (value, digits = 3) => `${value.toFixed(digits)} ms`;
const us = (value) => `${(value * 1000).toFixed(1)} µs`;

const traceCategories = 'toplevel,devtools.timeline,disabled-by-default-devtools.timeline,v8.wasm';

// Ends a trace and returns its events.
async function traceEvents(cdp) {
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
    return parsed.traceEvents ?? parsed;
}

// Ends a trace and returns the complete events of the page's main thread.
async function stopTracing(cdp) {
    const events = await traceEvents(cdp);
    // The page's main thread: the one its timer fires on.
    const fires = new Map();
    for (const e of events)
        if (e.name === 'TimerFire') fires.set(`${e.pid}:${e.tid}`, (fires.get(`${e.pid}:${e.tid}`) ?? 0) + 1);
    const main = [...fires].sort((a, b) => b[1] - a[1])[0]?.[0];
    return events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X');
}

// A bare page beside the program: one canvas of a butterfly frame's size
// moved every 150 ms on absolute deadlines.
const frame = layout().frames[2];
const barePage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head><body>
<canvas id="c" width="${frame.width}" height="${frame.height}" style="position:absolute;left:0;top:0"></canvas>
<script>
const canvas = document.getElementById('c');
canvas.getContext('2d').fillRect(0, 0, ${frame.width}, ${frame.height});
window.steps = 0;
const start = performance.now();
const step = () => {
    window.steps++;
    canvas.style.left = (window.steps * 7 % 700) + 'px';
    canvas.style.top = (window.steps * 3 % 400) + 'px';
    setTimeout(step, Math.max(0, Math.ceil(start + (window.steps + 1) * 150 - performance.now())));
};
setTimeout(step, 150);
</script></body></html>`;
// Resolves at the bare page's first step, as started does at the program's start.
const bareStarted = () => new Promise((resolve) => {
    const watch = setInterval(() => {
        if (!(window.steps > 0)) return;
        clearInterval(watch);
        resolve(true);
    }, 20);
});

// One start of a page, traced: its main thread's tasks from the navigation
// until the page has started and ticked twice. The bench does not reach
// into the page while it starts (puppeteer's own script, compiled in the
// page at its first use, is a long task of its own when slowed): a small
// watcher, put into the page before its own script, passes on its sign.
async function startUp(browser, url, ready, rate) {
    const page = await browser.newPage();
    await page.setViewport({width: 1024, height: 768});
    const cdp = await page.createCDPSession();
    await cdp.send('Page.enable');
    await cdp.send('Runtime.enable');
    await cdp.send('Runtime.addBinding', {name: 'benchReady'});
    await cdp.send('Page.addScriptToEvaluateOnNewDocument', {source: `(${ready})().then(() => benchReady(''));`});
    const isReady = new Promise((resolve) => cdp.on('Runtime.bindingCalled', resolve));
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await cdp.send('Tracing.start', {categories: traceCategories, transferMode: 'ReturnAsStream'});
    await cdp.send('Page.navigate', {url});
    await isReady;
    await new Promise((resolve) => setTimeout(resolve, 2 * 150 * rate));
    const events = await traceEvents(cdp);
    const paint = await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);
    await page.close();
    // The renderer's main thread that parsed this page.
    const parse = events.find((e) => e.name === 'ParseHTML' && e.args?.beginData?.url === url);
    const onMain = events.filter((e) => e.pid === parse.pid && e.tid === parse.tid && e.ph === 'X');
    const isTask = (e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask';
    const tasks = onMain.filter(isTask)
        .filter((task) => !onMain.some((outer) => outer !== task && isTask(outer) && outer.ts <= task.ts
                                                  && outer.ts + outer.dur >= task.ts + task.dur));
    const within = (task) => onMain.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur);
    // What a long task did: what kind of work, and the biggest pieces inside.
    const kind = (inside) => {
        const has = (...names) => inside.some((e) => names.includes(e.name));
        if (has('CommitLoad')) return 'the navigation';
        if (has('EvaluateScript')) return 'the script';
        if (has('TimerFire')) return 'a step of the script';
        if (has('Layout', 'UpdateLayoutTree', 'PrePaint', 'Paint', 'Layerize')) return 'rendering';
        if (has('BlinkScheduler_PerformMicrotaskCheckpoint', 'RunMicrotasks')) return 'promises';
        return 'other';
    };
    const long = tasks.filter((task) => task.dur > 50_000).map((task) => {
        const inside = within(task);
        const biggest = inside
            .filter((e) => !isTask(e) && e.dur >= 1000 && !/Receive mojo|v8\.(run|callFunction)|EvaluateScript|ParseHTML|FunctionCall|TimerFire|AsyncTask|TimerBase|BeginMainFrame|UpdateLifecycle|PumpTokenizer|RunScripts|ExecuteScript|execute$/.test(e.name))
            .sort((a, b) => b.dur - a.dur).slice(0, 2)
            .map((e) => `${e.name} ${(e.dur / 1000).toFixed(0)}`).join(', ');
        return {ts: task.ts, ms: task.dur / 1000, cpu: (task.tdur ?? NaN) / 1000, what: `${kind(inside)}: ${biggest}`};
    });
    const blocking = long.reduce((sum, task) => sum + task.ms - 50, 0);
    // The browser's own navigation comes before the page is parsed; from the
    // parse on, the tasks are the page's.
    const parsed = tasks.find((task) => task.ts <= parse.ts && task.ts + task.dur >= parse.ts)?.ts ?? parse.ts;
    const own = long.filter((task) => task.ts >= parsed);
    return {long, blocking, paint, own, ownBlocking: own.reduce((sum, task) => sum + task.ms - 50, 0)};
}

// ---- Size.
const bytes = readFileSync(paths.page);
const gzipped = gzipSync(bytes, {level: 9}).length;
console.log(`page: ${paths.page}`);
console.log(`size: ${bytes.length} bytes, gzipped (level 9) ${gzipped} bytes`);

// The budgets the page is held to, each beside this run's figure.
const budgets = {size: 160 * 1024, gzipped: 64 * 1024, ratio: 1.5, blocking: 50, press: 16};
const against = (value, budget, unit = '') =>
    `${value}${unit} (budget ${budget}${unit}: ${Number.parseFloat(value) <= budget ? 'within' : 'OVER'})`;

const browser = await launch();
try {
    if (!process.env.START_UP_ONLY && !jumpsOnly) await flightBenchmarks(browser);

    // ---- The start-up, at full speed and slowed 4 times, beside the bare page.
    const {ratio, worstStarts} = jumpsOnly ? {} : await startUpBenchmarks(browser);
    const {each: jumps, all: jumpRuns} = await jumpBenchmarks(browser);
    const slowed = worstStarts?.find(({rate}) => rate === 4);
    console.log(`against the budgets (this run${short ? '; SHORT=1: too few runs to go by' : ''}):`);
    console.log(`  the page: ${against(bytes.length, budgets.size, ' bytes')}; gzipped ${against(gzipped, budgets.gzipped, ' bytes')}`);
    if (!jumpsOnly) {
        console.log(`  main-thread time per tick, as a ratio to the bare page's per step: ${against(ratio.toFixed(2), budgets.ratio)}`);
        console.log(`  the worst of ${startCount} start${startCount === 1 ? '' : 's'} slowed 4x, the page's own total blocking time `
                    + `from its parse on: ${against(slowed.ownBlocking.toFixed(0), budgets.blocking, ' ms')}`);
    }
    console.log(`  a press of Neste slowed 4x, each press the median of ${jumpSessions} session${jumpSessions === 1 ? '' : 's'}: `
                + `the first ${against(jumps[0].toFixed(1), budgets.press, ' ms')}, the longest `
                + `${against(Math.max(...jumps).toFixed(1), budgets.press, ' ms')}; the median press of each session `
                + `${jumpRuns.map((times) => median(times).toFixed(1)).join(', ')} ms`);
} finally {
    await browser.close();
}

async function flightBenchmarks(browser) {
    // ---- Navigation to the first painted frame, each time in a fresh tab.
    const paints = [];
    const starts = [];
    for (let i = 0; i < navigations; i++) {
        const page = await browser.newPage();
        await page.setViewport({width: 1024, height: 768});
        await page.goto(pageUrl, {waitUntil: 'load'});
        await page.evaluate(started);
        await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
        const [paint, startedBy] = await page.evaluate(() => [
            performance.getEntriesByName('first-contentful-paint')[0].startTime,
            sommerfugl.program._sommerfugl_due() - 150 - sommerfugl.program._sommerfugl_ticks() * 150,
        ]);
        paints.push(paint);
        starts.push(startedBy);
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
        while (await flight.ticks() < flightTicks) await flight.advance(Math.min(10_000, flightTicks * 150));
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
        // Until the page has started its program cannot be asked (its
        // WebAssembly may not be there yet), and no tick is due.
        await page.evaluateOnNewDocument(() => {
            const setTimeoutOfPage = window.setTimeout;
            window.probeSetTimeout = setTimeoutOfPage.bind(window);
            window.pageLateness = [];
            let up = false;
            document.addEventListener('sommerfugl:ready', () => {
                up = true;
            }, {once: true});
            window.setTimeout = function (callback, delay, ...rest) {
                return setTimeoutOfPage.call(window, (...args) => {
                    const due = up ? sommerfugl.program._sommerfugl_due() : -1;
                    if (due >= 0) window.pageLateness.push(performance.now() - due);
                    return callback(...args);
                }, delay, ...rest);
            };
        });
        await page.goto(pageUrl, {waitUntil: 'load'});
        await page.evaluate(started); // Start is there to click once the page has started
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
}

async function startUpBenchmarks(browser) {
    const scratch = mkdtempSync(path.join(tmpdir(), 'sommerfugl-bench-'));
    try {
        const bareUrl = pathToFileURL(path.join(scratch, 'bare.html')).href;
        writeFileSync(path.join(scratch, 'bare.html'), barePage);
        console.log(`start-up, ${startCount} starts each, 1024 x 768: long tasks (over 50 ms) of the main thread from the `
                    + 'navigation until two ticks have run, total blocking time (the sum of what each is over 50 ms), '
                    + 'first contentful paint');
        const worstStarts = [];
        for (const rate of [1, 4]) {
            for (const [name, url, ready] of [['the page', pageUrl, started], ['a bare page', bareUrl, bareStarted]]) {
                const runs = [];
                for (let i = 0; i < startCount; i++) runs.push(await startUp(browser, url, ready, rate));
                const worst = [...runs].sort((a, b) => b.blocking - a.blocking)[0];
                if (url === pageUrl) worstStarts.push({rate, ownBlocking: Math.max(...runs.map((run) => run.ownBlocking))});
                console.log(`  ${rate === 1 ? 'full speed' : `processor slowed ${rate}x`}, ${name}: `
                            + `total blocking time median ${ms(median(runs.map((run) => run.blocking)), 0)}, `
                            + `max ${ms(worst.blocking, 0)}; first contentful paint median `
                            + `${ms(median(runs.map((run) => run.paint)), 0)}; long tasks per start median `
                            + `${median(runs.map((run) => run.long.length))}; from the page's parse on: total blocking `
                            + `time median ${ms(median(runs.map((run) => run.ownBlocking)), 0)}, long tasks median `
                            + `${median(runs.map((run) => run.own.length))}, the longest `
                            + `${ms(Math.max(0, ...runs.flatMap((run) => run.own.map((task) => task.ms))), 0)}`);
                if (worst.long.length)
                    console.log(`    the worst start's long tasks (wall, of it the thread's own processor time): `
                                + `${worst.long.map((task) => `${task.ms.toFixed(0)} ms, ${task.cpu.toFixed(0)} ms `
                                                     + `(${task.what})`).join('; ')}`);
            }
        }

        // ---- Main-thread time per tick, as a ratio to the bare page's per step.
        // Each page is measured once it runs steadily (from its third tick or
        // step: what the start-up leaves is the start-up's figure), and the
        // two take turns, a few rounds, so that a busy spell of a shared
        // machine falls on both alike; the ratio is the median of the rounds'.
        const steady = (count) => new Promise((resolve) => {
            const watch = setInterval(() => {
                if (count() < 3) return;
                clearInterval(watch);
                resolve(true);
            }, 20);
        });
        const perStep = async (url, ready, count) => {
            const page = await browser.newPage();
            await page.setViewport({width: 1024, height: 768});
            await page.goto(url, {waitUntil: 'load'});
            await page.evaluate(ready);
            await page.evaluate(`(${steady})(${count})`);
            const cdp = await page.createCDPSession();
            await cdp.send('Performance.enable');
            // The page's own tasks: the protocol's commands (the bench's
            // questions) are left out.
            const taskTime = async () => {
                const {metrics} = await cdp.send('Performance.getMetrics');
                const value = (name) => metrics.find((metric) => metric.name === name).value;
                return {wall: value('TaskDuration') - value('DevToolsCommandDuration'), cpu: value('ThreadTime')};
            };
            const [time, steps] = [await taskTime(), await page.evaluate(count)];
            await new Promise((resolve) => setTimeout(resolve, ratioSeconds * 1000));
            const [timeAfter, stepsAfter] = [await taskTime(), await page.evaluate(count)];
            await page.close();
            const per = (key) => (timeAfter[key] - time[key]) * 1000 / (stepsAfter - steps);
            return {wall: per('wall'), cpu: per('cpu')};
        };
        const rounds = [];
        for (let round = 0; round < ratioRounds; round++) {
            const pageTick = await perStep(pageUrl, started, () => sommerfugl.program._sommerfugl_ticks());
            const bareStep = await perStep(bareUrl, bareStarted, () => window.steps);
            rounds.push({pageTick, bareStep, ratio: pageTick.wall / bareStep.wall, cpuRatio: pageTick.cpu / bareStep.cpu});
            console.log(`main-thread time per tick over ${ratioSeconds} s of real time, round ${round + 1}: the page `
                        + `${ms(pageTick.wall)}, a bare page moving one canvas ${ms(bareStep.wall)} per step: ratio `
                        + `${(pageTick.wall / bareStep.wall).toFixed(2)} (the thread's own processor time: `
                        + `${ms(pageTick.cpu)} and ${ms(bareStep.cpu)}, ratio ${(pageTick.cpu / bareStep.cpu).toFixed(2)})`);
        }
        const ratio = median(rounds.map((round) => round.ratio));
        const spread = (values) => `${Math.min(...values).toFixed(2)} to ${Math.max(...values).toFixed(2)}`;
        console.log(`main-thread time per tick as a ratio to the bare page's per step, ${ratioRounds} round${ratioRounds === 1 ? '' : 's'}: median `
                    + `${ratio.toFixed(2)} (${spread(rounds.map((round) => round.ratio))}); of the processor time `
                    + `${median(rounds.map((round) => round.cpuRatio)).toFixed(2)} `
                    + `(${spread(rounds.map((round) => round.cpuRatio))})`);
        return {ratio, worstStarts};
    } finally {
        rmSync(scratch, {recursive: true, force: true});
    }
}

// Going to a sentence with the processor slowed four times: the main thread's
// busy time for each press of Neste, from sentence 1 to the farewell (the
// farthest, whose flight is flown again unseen the longest), the page's
// updates and the frame after them included. The press comes in a task of
// its own, as the browser gives a learner's; the bench's own questions to
// the page (the protocol's commands, and the compiling of what the bench
// sends) are left out of each press's time. The learner has watched the
// flight for a moment first, as anyone opening the page does, so that the
// first ticks' own one-time work stays with the start-up; whatever the
// first press itself compiles for the first time stays in its time, as a
// learner waits for it. The flight is held, so that no tick falls among them.
// Then the same presses with the mouse, the pointer already over Neste: the
// browser's own handling of a press (finding the button under the pointer,
// its pressed look, a frame of its own) comes on top, as for any button.
async function jumpBenchmarks(browser) {
    const presses = async (press) => {
        const page = await browser.newPage();
        try {
            await page.setViewport({width: 1024, height: 768});
            await page.goto(pageUrl, {waitUntil: 'load'});
            await page.evaluate(started);
            await page.evaluate(() => new Promise((resolve) => {
                const watch = setInterval(() => {
                    if (sommerfugl.program._sommerfugl_ticks() < 3) return;
                    clearInterval(watch);
                    resolve();
                }, 20);
            }));
            await page.evaluate(() => document.getElementById('cmdPause').click());
            const before = await page.evaluate(() => sommerfugl.program._sommerfugl_sentence());
            const cdp = await page.createCDPSession();
            await cdp.send('Performance.enable');
            const taskTime = async () => {
                const {metrics} = await cdp.send('Performance.getMetrics');
                const value = (name) => metrics.find((metric) => metric.name === name).value;
                return value('TaskDuration') - value('DevToolsCommandDuration');
            };
            const pressNeste = await press(page);
            await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
            const times = [];
            const reached = [];
            for (let i = 0; i < 16; i++) {
                const start = await taskTime();
                await pressNeste();
                times.push((await taskTime() - start) * 1000);
                reached.push(await page.evaluate(() => sommerfugl.program._sommerfugl_sentence()));
            }
            const expected = Array.from({length: 16}, (_, i) => i + 1);
            if (before !== 0 || reached.join() !== expected.join())
                throw new Error(`Neste went from ${before} through ${reached.join(', ')}, not from before sentence 1 to the farewell`);
            return times;
        } finally {
            await page.close();
        }
    };
    // The bench's own callbacks in the page (the task that presses, the
    // frame's callback, the task after it) are put there once and run once
    // before any press is measured: sent anew with each press, each would
    // be compiled again inside the tasks that the press is measured by (a
    // third of a millisecond at full speed, counted four times over when
    // slowed), which is the bench's work, not the page's.
    const helpers = (page) => page.evaluate(() => {
        window.benchFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        window.benchPress = (press) => new Promise((resolve) => setTimeout(() => {
            if (press) document.getElementById('cmdNeste').click();
            window.benchFrame().then(resolve);
        }, 0));
        return window.benchPress(false);
    });
    // Pressed in a task of its own, resolved once the frame after it is over.
    const inTask = async (page) => {
        await helpers(page);
        return () => page.evaluate(() => window.benchPress(true));
    };
    const withMouse = async (page) => {
        await helpers(page);
        const nextFrame = () => page.evaluate(() => window.benchFrame());
        const [x, y] = await page.evaluate(() => {
            const box = document.getElementById('cmdNeste').getBoundingClientRect();
            return [box.x + box.width / 2, box.y + box.height / 2];
        });
        await page.mouse.move(x, y);
        await nextFrame();
        return async () => {
            await page.mouse.down();
            await page.mouse.up();
            await nextFrame();
        };
    };
    // What the first two presses of a session do, at full speed and
    // traced, in as many sessions, counted rather than timed so that the
    // figures hold on a loaded machine: the program's functions and the
    // page's scripts compiled on first use, the elements styled and the
    // objects laid out; and beside them the main thread's own processor
    // time for the press's task and the frame after it (which leaves out
    // its waiting for a processor, not the tracing's own cost).
    const firstPressWork = async (press) => {
        const page = await browser.newPage();
        try {
            await page.setViewport({width: 1024, height: 768});
            await page.goto(pageUrl, {waitUntil: 'load'});
            await page.evaluate(started);
            await page.evaluate(() => new Promise((resolve) => {
                const watch = setInterval(() => {
                    if (sommerfugl.program._sommerfugl_ticks() < 3) return;
                    clearInterval(watch);
                    resolve();
                }, 20);
            }));
            await page.evaluate(() => document.getElementById('cmdPause').click());
            const cdp = await page.createCDPSession();
            const pressNeste = await press(page);
            await cdp.send('Tracing.start', {categories: `${traceCategories},disabled-by-default-v8.compile`,
                                             transferMode: 'ReturnAsStream'});
            for (let i = 0; i < 3; i++) await pressNeste();
            const events = await traceEvents(cdp);
            // The page's main thread, where its clicks are handled; each
            // press from its click to the next one's, the frame after it
            // included. What is compiled is counted within the click's
            // handling alone, where nothing of the bench's own runs.
            const isClick = (e) => e.name === 'EventDispatch' && e.args?.data?.type === 'click';
            const click = events.find(isClick);
            const onMain = events.filter((e) => e.pid === click.pid && e.tid === click.tid && e.ph === 'X');
            const isTask = (e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask';
            const tasks = onMain.filter(isTask);
            const taskOf = (e) => e && tasks.filter((task) => task.ts <= e.ts && task.ts + task.dur >= e.ts + e.dur)
                .sort((a, b) => b.dur - a.dur)[0];
            const clicks = onMain.filter(isClick);
            return clicks.slice(0, 2).map((from, i) => {
                const to = clicks[i + 1]?.ts ?? Infinity;
                const inside = onMain.filter((e) => e.ts >= from.ts && e.ts < to);
                const handling = inside.filter((e) => e.ts < from.ts + from.dur);
                const count = (name) => handling.filter((e) => e.name === name).length;
                const sum = (name, field) => inside.filter((e) => e.name === name).reduce((total, e) => total + (field(e) ?? 0), 0);
                const frame = taskOf(inside.find((e) => e.ts > from.ts + from.dur && ['PrePaint', 'Paint'].includes(e.name)));
                return {wasm: count('wasm.CompileLazy'), js: count('V8.CompileCode'),
                        styled: sum('UpdateLayoutTree', (e) => e.args?.elementCount),
                        laidOut: sum('Layout', (e) => e.args?.beginData?.dirtyObjects),
                        cpu: ((taskOf(from)?.tdur ?? NaN) + (frame?.tdur ?? NaN)) / 1000};
            });
        } finally {
            await page.close();
        }
    };
    const pressWork = async (press) => {
        const runs = [];
        for (let session = 0; session < jumpSessions; session++) runs.push(await firstPressWork(press));
        const said = (i) => {
            const of = (key) => median(runs.map((run) => run[i][key]));
            return `${of('wasm')} of the program's functions and ${of('js')} of the page's compiled, ${of('styled')} `
                + `elements styled, ${of('laidOut')} objects laid out, the main thread's own processor time ${ms(of('cpu'), 2)}`;
        };
        console.log(`  the first press of a session at full speed, traced, the median of ${jumpSessions} session`
                    + `${jumpSessions === 1 ? '' : 's'}: ${said(0)}; the second: ${said(1)}`);
    };
    // Each press, the first of a session too, is the median of its own
    // over a few sessions, each in a fresh tab: a press that only the first
    // of a session pays for shows as itself, not hidden among the rest.
    const sessions = async (press) => {
        const all = [];
        for (let session = 0; session < jumpSessions; session++) all.push(await presses(press));
        return {all, each: all[0].map((_, i) => median(all.map((times) => times[i])))};
    };
    const each = (values) => values.map((time) => time.toFixed(1)).join(' ');
    const line = (all) => (all.length > 1 ? `; by session: ${all.map((times) => each(times)).join(' | ')}` : '');
    const {all, each: times} = await sessions(inTask);
    console.log(`going to a sentence, processor slowed 4x, main-thread time per press of Neste (1 to the farewell), `
                + `each press the median of ${jumpSessions} session${jumpSessions === 1 ? '' : 's'}: `
                + `median ${ms(median(times), 1)}, the longest ${ms(Math.max(...times), 1)} `
                + `(the first ${ms(times[0], 1)}; each: ${each(times)}${line(all)})`);

    await pressWork(inTask);
    const mouse = await sessions(withMouse);
    console.log(`  the same with the mouse, the browser's handling of the press included: median ${ms(median(mouse.each), 1)}, `
                + `the longest ${ms(Math.max(...mouse.each), 1)} (the first ${ms(mouse.each[0], 1)}; each: `
                + `${each(mouse.each)}${line(mouse.all)})`);
    return {each: times, all};
}
