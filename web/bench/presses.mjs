// SPDX-License-Identifier: GPL-3.0-or-later
// Two or more builds of the page, compared on the first presses of Neste:
// each page opened in turn, ROUNDS times (5), in a fresh tab; the learner
// watches three ticks, then the flight is held and Neste pressed four
// times, traced, at full speed (or slowed RATE times). For each press, the
// main thread's own processor time of the task that handles the click and
// of the frame after it, and what the frame spent styling, laying out and
// painting, each the median of the rounds. Processor time leaves out the
// thread's waiting for a processor, so the pages can be told apart on a
// machine that is busy with other work, as wall time cannot.
//   node web/bench/presses.mjs PAGE.html PAGE.html...
// A page may be followed by @ and CSS rules (joined by |) that are added
// to its style once it has started, to try a rule without building.
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {launch, started} from '../tests/support.mjs';

const pages = process.argv.slice(2);
if (pages.length === 0) {
    console.error('usage: node web/bench/presses.mjs PAGE.html[@CSS rules] ...');
    process.exit(2);
}
const rounds = Number(process.env.ROUNDS || 5);
const rate = Number(process.env.RATE || 1);
const pressCount = 4;
const phases = ['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize', 'Commit'];

async function session(browser, build) {
    const [file, css] = build.split('@');
    const page = await browser.newPage();
    try {
        await page.setViewport({width: 1024, height: 768});
        await page.goto(pathToFileURL(path.resolve(file)).href, {waitUntil: 'load'});
        await page.evaluate(started);
        if (css) {
            await page.evaluate((rules) => {
                const sheet = document.styleSheets[0];
                for (const rule of rules.split('|')) sheet.insertRule(rule, sheet.cssRules.length);
            }, css);
        }
        await page.evaluate(() => new Promise((resolve) => {
            const watch = setInterval(() => {
                if (sommerfugl.program._sommerfugl_ticks() < 3) return;
                clearInterval(watch);
                resolve();
            }, 20);
        }));
        await page.evaluate(() => document.getElementById('cmdPause').click());
        // The bench's own callbacks, put in the page and run once before
        // the trace, so that their compiling is not counted in a press.
        await page.evaluate(() => {
            window.benchPress = (press) => new Promise((resolve) => setTimeout(() => {
                if (press) document.getElementById('cmdNeste').click();
                requestAnimationFrame(() => setTimeout(resolve, 0));
            }, 0));
            return window.benchPress(false);
        });
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setCPUThrottlingRate', {rate});
        await cdp.send('Tracing.start', {categories: 'toplevel,devtools.timeline,disabled-by-default-devtools.timeline',
                                         transferMode: 'ReturnAsStream'});
        for (let i = 0; i < pressCount; i++) await page.evaluate(() => window.benchPress(true));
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
        const isClick = (e) => e.name === 'EventDispatch' && e.args?.data?.type === 'click';
        const first = events.find(isClick);
        const onMain = events.filter((e) => e.pid === first.pid && e.tid === first.tid && e.ph === 'X');
        const isTask = (e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask';
        const taskOf = (e) => e && onMain.filter((task) => isTask(task) && task.ts <= e.ts && task.ts + task.dur >= e.ts + e.dur)
            .sort((a, b) => b.dur - a.dur)[0];
        const clicks = onMain.filter(isClick);
        return clicks.map((click, i) => {
            const to = clicks[i + 1]?.ts ?? Infinity;
            const frame = taskOf(onMain.find((e) => ['PrePaint', 'Paint'].includes(e.name) && e.ts > click.ts + click.dur
                                                   && e.ts < to));
            const spent = Object.fromEntries(phases.map((name) => [name, onMain
                .filter((e) => e.name === name && frame && e.ts >= frame.ts && e.ts + e.dur <= frame.ts + frame.dur)
                .reduce((sum, e) => sum + (e.tdur ?? 0), 0) / 1000]));
            return {click: (taskOf(click)?.tdur ?? NaN) / 1000, frame: (frame?.tdur ?? NaN) / 1000, spent};
        });
    } finally {
        await page.close();
    }
}

const median = (values) => {
    const s = [...values].sort((a, b) => a - b);
    return s[Math.floor((s.length - 1) / 2)];
};
const browser = await launch();
const results = new Map(pages.map((build) => [build, []]));
try {
    for (let round = 0; round < rounds; round++)
        for (const build of pages) results.get(build).push(await session(browser, build));
} finally {
    await browser.close();
}
console.log(`the first ${pressCount} presses of Neste${rate === 1 ? '' : `, slowed ${rate}x`}, the main thread's own processor `
            + `time in ms, each the median of ${rounds} sessions: the click's task + the frame after it (styling, laying out, painting)`);
for (const [build, runs] of results) {
    console.log(build);
    for (let i = 0; i < pressCount; i++) {
        const of = (take) => median(runs.map((presses) => take(presses[i]))).toFixed(2);
        console.log(`  press ${i + 1}: ${of((p) => p.click)} + ${of((p) => p.frame)} = ${of((p) => p.click + p.frame)} `
                    + `(${of((p) => p.spent.UpdateLayoutTree)}, ${of((p) => p.spent.Layout)}, ${of((p) => p.spent.Paint)})`);
    }
}
