// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the page together as one file: the shell, its style, the page's
// script, the compiled program, its WebAssembly, the program's icon (so
// that no browser asks a web server for one), and a
// Content-Security-Policy that allows exactly this script and this style
// by their hashes and nothing from anywhere else. The shell's words (its
// title, heading and the line for a browser without script) come from the
// program's own words, printed by WORDS_PROGRAM. The WebAssembly stands in
// a data block of its own, in base64, rather than inside the script: a
// browser then compiles a script of a quarter the size at start-up, and
// never runs the data block.
//   node assemble.mjs SHELL STYLE PAGE_SCRIPT... PROGRAM_SCRIPT WORDS_PROGRAM ICON_PNG OUTPUT
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';

// The page's own scripts are made small by Debian's terser (the package
// terser, in /usr/share/nodejs), as the program's own script already is by
// Emscripten: names the scripts share at their top level stay as they are.
const require = createRequire(import.meta.url);
const {minify} = require(require.resolve('terser', {paths: ['/usr/share/nodejs', ...(process.env.NODE_PATH || '').split(':')]}));

const [shellPath, stylePath, ...scriptPaths] = process.argv.slice(2);
const outputPath = scriptPaths.pop();
const iconPath = scriptPaths.pop();
const wordsPath = scriptPaths.pop();
if (scriptPaths.length < 2) {
    console.error('usage: node assemble.mjs SHELL STYLE PAGE_SCRIPT... PROGRAM_SCRIPT WORDS_PROGRAM ICON_PNG OUTPUT');
    process.exit(2);
}
const read = (path) => readFileSync(path, 'utf8');
const style = read(stylePath);
// Emscripten puts the WebAssembly into the program as a data: URL; it is
// taken out, and the loader (wasm_pre.js) decodes it from the data block.
const dataUrl = /(wasmBinaryFile=)"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
const program = read(scriptPaths.pop());
const found = program.match(dataUrl);
if (!found || program.split(found[0]).length !== 2) {
    console.error('assemble: the program must hold its WebAssembly as a data: URL exactly once');
    process.exit(1);
}
const wasm = found[2];
const pageScripts = (await minify(scriptPaths.map(read).join('\n'), {ecma: 2020, compress: true, mangle: true})).code;
const script = [pageScripts, program.replace(found[0], `${found[1]}"data:application/octet-stream;base64,"`)].join('\n');
for (const [what, text, closing] of [['style', style, '</style'], ['script', script, '</script']]) {
    if (text.toLowerCase().includes(closing)) {
        console.error(`assemble: the ${what} contains ${closing} and cannot be inlined`);
        process.exit(1);
    }
}
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
    "default-src 'none'",
    `script-src ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    'img-src data: blob:',
    "base-uri 'none'",
    "form-action 'none'",
].join('; ');

const icon = `data:image/png;base64,${readFileSync(iconPath).toString('base64')}`;
const words = JSON.parse(execFileSync(process.execPath, [wordsPath], {encoding: 'utf8'}));
// The catalogues, a data block that no browser runs; "<" written as an
// escape, so that nothing in a translation can end the block.
const catalogues = JSON.stringify(JSON.parse(words.catalogues)).replace(/</g, '\\u003c');
const parts = {'@CSP@': policy, '@ICON@': icon, '@STYLE@': style, '@SCRIPT@': script, '@WASM@': wasm,
    '@CATALOGUES@': catalogues};
const escapeHtml = (text) => text.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const shell = read(shellPath).replace(/@WORD:(\w+)@/g, (marker, name) => {
    if (!(name in words)) {
        console.error(`assemble: no word ${name} for the shell`);
        process.exit(1);
    }
    return escapeHtml(words[name]);
});
for (const key of Object.keys(parts)) {
    if (shell.split(key).length !== 2) {
        console.error(`assemble: the shell must hold ${key} exactly once`);
        process.exit(1);
    }
}
writeFileSync(outputPath, shell.replace(/@CSP@|@ICON@|@STYLE@|@SCRIPT@|@WASM@|@CATALOGUES@/g, (key) => parts[key]));
