// SPDX-License-Identifier: GPL-3.0-or-later
// The three browser engines behind one small interface, for the checks that
// every engine must pass:
//   const engine = await launchEngine('chromium' | 'firefox' | 'webkit');
//   const view = await engine.open(url, {width, height, ratio, touch, frame});
//   await view.evaluate(fn, ...args); await view.screenshot();    // a PNG
//   await view.click(x, y); await view.press('Tab'); await view.isClosed();
//   await view.close(); await engine.loadErrors(url); await engine.close();
// Chromium and Firefox ESR are driven by puppeteer-core (Firefox over
// WebDriver BiDi), WebKitGTK by WebKitWebDriver with MiniBrowser on a
// virtual display of its own, spoken to in plain HTTP.
// ENGINES=firefox (or a comma-separated list) chooses the engines to run.
import {spawn} from 'node:child_process';
import {accessSync, constants} from 'node:fs';
import {createServer} from 'node:net';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import puppeteer from 'puppeteer-core';
import {paths, requireFile, started} from './support.mjs';

export const engineNames = ['chromium', 'firefox', 'webkit'];

export function selectedEngines() {
    const wanted = (process.env.ENGINES || process.env.ENGINE || '').split(/[ ,]+/).filter(Boolean);
    for (const name of wanted)
        if (!engineNames.includes(name)) throw new Error(`ENGINES: unknown engine ${name} (${engineNames.join(', ')})`);
    return wanted.length ? engineNames.filter((name) => wanted.includes(name)) : engineNames;
}

// A program as the shell finds it on PATH; null where it is not there.
function onPath(command) {
    for (const folder of (process.env.PATH || '').split(path.delimiter).filter(Boolean)) {
        const candidate = path.join(folder, command);
        try {
            accessSync(candidate, constants.X_OK);
            return candidate;
        } catch {
            // not in this folder
        }
    }
    return null;
}

const runnable = (file) => {
    try {
        accessSync(file, constants.X_OK);
        return true;
    } catch {
        return false;
    }
};

const firefoxPath = process.env.FIREFOX || onPath('firefox-esr');
const webkitDriverPath = process.env.WEBKIT_DRIVER || onPath('WebKitWebDriver');
const miniBrowserPath = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// One engine's suite: the engine launched once for its checks (each
// [name, run(engine, t)]) and closed after them; skipped with the reason
// where the engine is not installed.
export function describeEngine(name, checks, {title = name, launch = {}} = {}) {
    describe(title, {skip: missingEngine(name) ?? false}, () => {
        let engine;
        before(async () => {
            engine = await launchEngine(name, launch);
        });
        after(async () => {
            await engine?.close();
        });
        for (const [check, run] of checks) test(check, (t) => run(engine, t));
    });
}

// Why an engine cannot run on this machine, or null where it can: its tests
// are then skipped with that reason rather than failed.
export function missingEngine(name) {
    const missing = {
        chromium: runnable(paths.chromium) ? [] : [`${paths.chromium} (Debian's chromium)`],
        firefox: firefoxPath && runnable(firefoxPath) ? [] : ['firefox-esr (Debian\'s firefox-esr)'],
        webkit: [
            ...(webkitDriverPath && runnable(webkitDriverPath) ? [] : ['WebKitWebDriver (Debian\'s webkit2gtk-driver)']),
            ...(runnable(miniBrowserPath) ? [] : [`${miniBrowserPath} (Debian's webkit2gtk-driver)`]),
            ...(onPath('Xvfb') ? [] : ['Xvfb (Debian\'s xvfb)']),
        ],
    }[name];
    return missing.length ? `not installed here: ${missing.join(', ')}; tools/setup.sh --tests installs it` : null;
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// How long the console is watched after a page has started, for what comes
// late (the browser's own requests, such as an icon).
const settleMilliseconds = 1000;

// A limit for waiting only, far beyond a start on a loaded machine: a page
// that has not started by then never will.
const startLimitMilliseconds = 60000;

// Resolves to null once the page in view has started, or to why it gave no
// sign of it: a page that does not start is a load error of its own.
async function notStarted(view) {
    let timer;
    const limit = new Promise((resolve) => {
        timer = setTimeout(() => resolve(`within ${startLimitMilliseconds / 1000} s`), startLimitMilliseconds);
    });
    try {
        // A driver may give up first (WebKitWebDriver after 30 s): that too is a page that did not start.
        const why = await Promise.race([view.evaluate(started).then(() => null, (error) => error.message), limit]);
        return why === null ? null : `the page gave no sign that it started (${why})`;
    } finally {
        clearTimeout(timer);
    }
}

// languages: the browser's preferred languages (navigator.languages), where
// its driver can set them (Chromium's and Firefox's).
export async function launchEngine(name, {languages = null} = {}) {
    switch (name) {
    case 'chromium': return PuppeteerEngine.launch(name, {
        executablePath: requireFile(paths.chromium),
        headless: true,
        args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
            ...(languages ? [`--lang=${languages[0]}`, `--accept-lang=${languages.join(',')}`] : [])],
        ...(languages ? {env: {...process.env, LANGUAGE: languages[0].replace('-', '_')}} : {}),
    });
    case 'firefox': return PuppeteerEngine.launch(name, {
        browser: 'firefox', executablePath: requireFile(firefoxPath), headless: true,
        ...(languages ? {extraPrefsFirefox: {'intl.accept_languages': languages.join(',')}} : {}),
    });
    case 'webkit': return WebKitEngine.launch();
    default: throw new Error(`unknown engine ${name}`);
    }
}

// A function (or a function's source) called in the page with arguments
// that JSON carries; a promise it returns is awaited.
const call = (fn, args) => `(${fn})(...${JSON.stringify(args)})`;

// ---- Chromium and Firefox, through puppeteer-core.

class PuppeteerEngine {
    static async launch(name, options) {
        return new PuppeteerEngine(name, await puppeteer.launch(options));
    }

    constructor(name, browser) {
        this.name = name;
        this.browser = browser;
        this.ratios = [1, 2, 3];
        this.minWidth = 0;
    }

    // touch: a touch screen, where the engine's driver can make one (Chromium's).
    async open(url, {width, height, ratio = 1, touch = false}) {
        const page = await this.browser.newPage();
        const view = new PuppeteerView(page);
        const mobile = touch && this.name === 'chromium';
        await page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile});
        await page.goto(url, {waitUntil: 'load'});
        return view;
    }

    async loadErrors(url) {
        const view = await this.open(url, {width: 1024, height: 768});
        const failed = await notStarted(view);
        if (!failed) await sleep(settleMilliseconds);
        await view.close();
        return failed ? [...view.errors, failed] : view.errors;
    }

    async close() {
        await this.browser.close();
    }
}

class PuppeteerView {
    constructor(page) {
        this.page = page;
        this.errors = []; // console errors, uncaught exceptions and requests that failed
        page.on('console', (message) => {
            if (message.type() === 'error') this.errors.push(`console: ${message.text()}`);
        });
        page.on('pageerror', (error) => this.errors.push(`exception: ${error.message}`));
        page.on('requestfailed', (request) => this.errors.push(
            `refused: ${request.url()} (${request.failure()?.errorText})`));
    }

    evaluate(fn, ...args) {
        return this.page.evaluate(call(fn, args));
    }

    screenshot() {
        return this.page.screenshot();
    }

    async click(x, y) {
        await this.page.mouse.click(x, y);
    }

    async press(key) {
        // Puppeteer's WebDriver BiDi keyboard knows the space bar only as ' '.
        await this.page.keyboard.press(key === 'Space' ? ' ' : key);
    }

    // Whether the page closed its window (Slutt may).
    async isClosed() {
        if (!this.page.isClosed())
            await Promise.race([new Promise((resolve) => this.page.once('close', resolve)), sleep(2000)]);
        return this.page.isClosed();
    }

    async close() {
        if (!this.page.isClosed()) await this.page.close();
    }
}

// A page that shows `src` in a frame of width x height at its top left, as
// a learning platform shows the page: what the page inside sees is a screen
// of exactly that size.
export function framePage(src, width, height) {
    return `<!DOCTYPE html><html lang="nb"><head><meta charset="utf-8"><title>Ramme</title></head>`
        + `<body style="margin:0"><iframe src="${src}" width="${width}" height="${height}" title="Sommerfugl"`
        + ` style="border:0;display:block"></iframe></body></html>`;
}

// ---- WebKitGTK: WebKitWebDriver and MiniBrowser on a virtual display.

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const {port} = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// A virtual display of its own: Xvfb picks a free display number and says
// which, the number and its newline in two writes. The pipe is read up to
// the newline and only then let go: an Xvfb whose second write finds the
// pipe closed ends at once ("Cannot write display number"), and a browser
// sent to its display waits for it forever.
async function startDisplay() {
    const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '2560x1600x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'pipe', 'ignore']});
    const display = await new Promise((resolve, reject) => {
        let said = '';
        xvfb.once('error', reject);
        xvfb.once('exit', (code) => reject(new Error(`Xvfb exited (${code})`)));
        xvfb.stdout.on('data', (data) => {
            said += data;
            if (said.includes('\n')) resolve(`:${said.trim()}`);
        });
    });
    xvfb.stdout.destroy();
    return {xvfb, display};
}

function stop(child) {
    if (child && child.exitCode === null && child.signalCode === null) child.kill();
}

// Unicode code points of the WebDriver keys that the checks press.
const webDriverKeys = {Tab: '\uE004', Enter: '\uE007', Space: ' '};

class WebKitEngine {
    // A browser that does not come up within a minute (the session request
    // never answered: the stack under the checks failing) is started afresh,
    // up to three times.
    static async launch() {
        requireFile(webkitDriverPath);
        requireFile(miniBrowserPath);
        for (let attempt = 1; ; attempt++) {
            const {xvfb, display} = await startDisplay();
            // No accessibility bus to look for: the checks do not listen on one.
            const env = {...process.env, DISPLAY: display, NO_AT_BRIDGE: '1', GTK_A11Y: 'none'};
            delete env.WAYLAND_DISPLAY;
            const port = await freePort();
            const driver = spawn(webkitDriverPath, [`--port=${port}`], {env, stdio: 'ignore'});
            const engine = new WebKitEngine(xvfb, driver, env, `http://127.0.0.1:${port}`);
            try {
                await engine.connect();
                return engine;
            } catch (error) {
                await engine.close();
                if (attempt >= 3) throw error;
                console.log(`# WebKit did not start (${error.message}); starting it again`);
            }
        }
    }

    constructor(xvfb, driver, env, address) {
        this.name = 'webkit';
        this.xvfb = xvfb;
        this.driver = driver;
        this.env = env;
        this.address = address;
        // Its window is at least about 447 pixels wide, and its pixel ratio is
        // the display's.
        this.ratios = [1];
        this.minWidth = 447;
    }

    async call(method, path, body, {timeout} = {}) {
        const response = await fetch(`${this.address}${path}`, {
            method, headers: {'content-type': 'application/json'}, body: body && JSON.stringify(body),
            signal: timeout ? AbortSignal.timeout(timeout) : undefined,
        });
        const {value} = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
        return value;
    }

    session(path, body, method = body === undefined ? 'GET' : 'POST') {
        return this.call(method, `/session/${this.id}${path}`, body);
    }

    async connect() {
        for (let attempt = 0; ; attempt++) {
            try {
                await this.call('GET', '/status');
                break;
            } catch (error) {
                if (attempt >= 100 || this.driver.exitCode !== null) throw error;
                await sleep(50);
            }
        }
        await this.startSession();
    }

    // A browser of the driver's, with its window; the window's frame measured.
    async startSession() {
        const {sessionId} = await this.call('POST', '/session', {capabilities: {alwaysMatch: {
            'webkitgtk:browserOptions': {binary: miniBrowserPath, args: ['--automation']},
        }}}, {timeout: 60000});
        this.id = sessionId;
        // What the window adds around its view (MiniBrowser's bar).
        const rect = await this.session('/window/rect');
        const [innerWidth, innerHeight] = await this.run('return [innerWidth, innerHeight];');
        this.frame = {width: rect.width - innerWidth, height: rect.height - innerHeight};
    }

    run(script, args = []) {
        return this.session('/execute/sync', {script, args});
    }

    // frame: a page that shows the page in a frame of width x height (see
    // framePage), through which a screen narrower than the window is shown.
    // A browser whose web process went away (now and then on a loaded
    // machine: the driver answers "invalid session id", or an unknown error
    // with no message) is started afresh in a new session, once, for the
    // page that was to be opened.
    async open(url, size) {
        try {
            return await this.openOnce(url, size);
        } catch (error) {
            if (!/invalid session id|session deleted|unknown error: (undefined)?$/.test(error.message)) throw error;
            console.log(`# WebKit's browser went away (${error.message}); a new session`);
            await this.call('DELETE', `/session/${this.id}`).catch(() => {});
            await this.startSession();
            return this.openOnce(url, size);
        }
    }

    async openOnce(url, {width, height, ratio = 1, frame = null}) {
        if (ratio !== 1 || (width < this.minWidth && !frame))
            throw new Error(`WebKit cannot show ${width} x ${height} at ${ratio}x`);
        if (width < this.minWidth) {
            const view = await this.openOnce(frame, {width: this.minWidth, height});
            const element = await this.session('/element', {using: 'css selector', value: 'iframe'});
            await this.session('/frame', {id: element});
            const [innerWidth, innerHeight] = await this.run('return [innerWidth, innerHeight];');
            if (innerWidth !== width || innerHeight !== height)
                throw new Error(`WebKit's frame is ${innerWidth} x ${innerHeight}, not ${width} x ${height}`);
            return view;
        }
        // Slutt may have closed the window: then a new one.
        const handles = await this.session('/window/handles');
        if (handles.length === 0) {
            const {handle} = await this.session('/window/new', {type: 'window'});
            await this.session('/window', {handle});
        } else {
            await this.session('/window', {handle: handles[0]});
        }
        await this.session('/url', {url: 'about:blank'});
        // The window takes its new size in its own time, later on a busy
        // machine: asked again until its view has it, for up to five seconds.
        let view = [];
        for (let attempt = 0; attempt < 50; attempt++) {
            if (attempt % 10 === 0)
                await this.session('/window/rect', {width: width + this.frame.width, height: height + this.frame.height});
            view = await this.run('return [innerWidth, innerHeight];');
            if (view[0] === width && view[1] === height) break;
            await sleep(100);
        }
        if (view[0] !== width || view[1] !== height)
            throw new Error(`WebKit's view is ${view[0]} x ${view[1]}, not ${width} x ${height}`);
        await this.session('/url', {url});
        return new WebKitView(this);
    }

    // The page must start: the driver's window is waited on for the page's
    // sign. WebKitWebDriver cannot read the console, so the page is then
    // loaded once more in a MiniBrowser of its own that writes its console to
    // a terminal, and watched as long as the start took here and the settling after.
    async loadErrors(url) {
        const view = await this.open(url, {width: 1024, height: 768});
        const opened = performance.now();
        const failed = await notStarted(view);
        if (failed) return [failed];
        const startMilliseconds = performance.now() - opened;
        const command = [miniBrowserPath, '--enable-write-console-messages-to-stdout=true', url]
            .map((word) => `'${word.replaceAll("'", "'\\''")}'`).join(' ');
        // `script` gives it a terminal, so that nothing waits in a buffer.
        const browser = spawn('script', ['-qfec', command, '/dev/null'], {env: this.env, stdio: ['ignore', 'pipe', 'ignore']});
        let output = '';
        browser.stdout.on('data', (chunk) => {
            output += chunk;
        });
        try {
            // A browser of its own starts first: three seconds, or twice the start seen here if longer.
            await sleep(Math.max(3000, 2 * startMilliseconds) + settleMilliseconds);
        } finally {
            stop(browser);
        }
        await new Promise((resolve) => (browser.exitCode !== null ? resolve() : browser.once('exit', resolve)));
        return output.split(/\r?\n/).filter((line) => /CONSOLE .*ERROR/.test(line)).map((line) => `console: ${line}`);
    }

    async close() {
        try {
            if (this.id) await this.call('DELETE', `/session/${this.id}`);
        } catch {
            // The browser is stopped with the driver below.
        }
        stop(this.driver);
        stop(this.xvfb);
    }
}

class WebKitView {
    constructor(engine) {
        this.engine = engine;
        this.errors = null; // WebKitWebDriver cannot read the console: see loadErrors
    }

    evaluate(fn, ...args) {
        return this.engine.run(`return ${call(fn, args)};`);
    }

    // WebKit's capture is of what it last put on the screen, which on a
    // loaded machine can be a frame from before the page's latest changes
    // (the window still transparent, just before it is shown): the capture
    // waits for a frame drawn after them.
    async screenshot() {
        await this.engine.run('return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));');
        return Buffer.from(await this.engine.session('/screenshot'), 'base64');
    }

    async click(x, y) {
        await this.engine.session('/actions', {actions: [{
            type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
            actions: [
                {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
                {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0},
            ],
        }]});
    }

    async press(key) {
        const value = webDriverKeys[key] ?? key;
        await this.engine.session('/actions', {actions: [{
            type: 'key', id: 'keyboard', actions: [{type: 'keyDown', value}, {type: 'keyUp', value}],
        }]});
    }

    async isClosed() {
        return (await this.engine.session('/window/handles')).length === 0;
    }

    async close() {
        await this.engine.session('/actions', undefined, 'DELETE').catch(() => {});
    }
}
