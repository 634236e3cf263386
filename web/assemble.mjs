// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the page together as one file: the shell, its style, the page's
// script, the compiled program, its WebAssembly, the program's icon (so
// that no browser asks a web server for one), and a
// Content-Security-Policy that allows exactly this script and this style
// by their hashes and nothing from anywhere else. The shell's words (its
// title, heading and the line for a browser without script) come from the
// program's own words, printed by WORDS_PROGRAM. The WebAssembly stands in
// a data block of its own, deflated and then in base64, rather than inside
// the script: a browser then compiles a script of a quarter the size at
// start-up, and never runs the data block. Deflated first, it takes half
// the page's bytes it took, and a seventh fewer gzipped: base64 hides the
// program's repeats from a server's gzip, not from deflate before it.
//   node assemble.mjs SHELL STYLE PAGE_MODULE PROGRAM_SCRIPT WORDS_PROGRAM ICON_PNG OUTPUT
// PAGE_MODULE is the page's own entry module (page.js): it and the modules it
// imports, the program's factory among them (as 'sommerfugl-program'), are
// joined into one script and made small by Debian's esbuild. Nothing of them
// stands on the page's global object but what they put there themselves.
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {deflateSync} from 'node:zlib';

const args = process.argv.slice(2);
if (args.length !== 7) {
    console.error('usage: node assemble.mjs SHELL STYLE PAGE_MODULE PROGRAM_SCRIPT WORDS_PROGRAM ICON_PNG OUTPUT');
    process.exit(2);
}
const [shellPath, stylePath, entryPath, programPath, wordsPath, iconPath, outputPath] = args;
const read = (path) => readFileSync(path, 'utf8');
const words = JSON.parse(execFileSync(process.execPath, [wordsPath], {encoding: 'utf8'}));
const cataloguesByCode = JSON.parse(words.catalogues);
// The window's sizes from the program's tables (in its pixels), for the
// style: custom properties of the root, ahead of the style's own rules.
const sizes = Object.entries(JSON.parse(words.styleSizes)).map(([name, value]) => `--${name}:${value}`);
const style = `:root{${sizes.join(';')}}\n${read(stylePath)}`;
// Emscripten puts the WebAssembly into the program as a data: URL; it is
// taken out, and the loader (wasm_pre.js) decodes it from the data block.
const dataUrl = /(wasmBinaryFile=)"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
const program = read(programPath);
const found = program.match(dataUrl);
if (!found || program.split(found[0]).length !== 2) {
    console.error('assemble: the program must hold its WebAssembly as a data: URL exactly once');
    process.exit(1);
}
// zlib's format, which every browser's DecompressionStream('deflate') reads.
const wasm = deflateSync(Buffer.from(found[2], 'base64'), {level: 9}).toString('base64');
// The program's factory without its WebAssembly, where the page's modules import it from.
const work = mkdtempSync(path.join(tmpdir(), 'sommerfugl-page-'));
let script;
try {
    const factory = path.join(work, 'program.mjs');
    writeFileSync(factory, program.replace(found[0], `${found[1]}"data:application/octet-stream;base64,"`));
    script = execFileSync('esbuild', [
        path.resolve(entryPath), '--bundle', '--format=iife', '--minify', '--target=es2020', '--charset=utf8',
        '--legal-comments=none', '--log-level=warning', `--alias:sommerfugl-program=${factory}`,
        // The factory finds no file beside itself: its WebAssembly comes from the page's data block.
        '--define:import.meta.url=undefined',
    ], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit']}).trimEnd();
} finally {
    rmSync(work, {recursive: true, force: true});
}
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
// The catalogues, a data block that no browser runs; "<" written as an
// escape, so that nothing in a translation can end the block.
const catalogues = JSON.stringify(cataloguesByCode).replace(/</g, '\\u003c');
const parts = {'@CSP@': policy, '@ICON@': icon, '@STYLE@': style, '@SCRIPT@': script, '@WASM@': wasm,
    '@CATALOGUES@': catalogues};
const escapeHtml = (text) => text.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
// @WORD:name@ is the program's word in Bokmål; @WORD:name:code@ the same
// word in the catalogue of standard `code`, for the lines shown before any
// script runs (where the page cannot yet choose a standard).
const shell = read(shellPath).replace(/@WORD:(\w+)(?::(\w+))?@/g, (marker, name, code) => {
    if (!(name in words)) {
        console.error(`assemble: no word ${name} for the shell`);
        process.exit(1);
    }
    if (code === undefined) return escapeHtml(words[name]);
    const text = cataloguesByCode[code]?.[words[name]];
    if (typeof text !== 'string') {
        console.error(`assemble: no word ${name} in ${code}`);
        process.exit(1);
    }
    return escapeHtml(text);
});
for (const key of Object.keys(parts)) {
    if (shell.split(key).length !== 2) {
        console.error(`assemble: the shell must hold ${key} exactly once`);
        process.exit(1);
    }
}
writeFileSync(outputPath, shell.replace(/@CSP@|@ICON@|@STYLE@|@SCRIPT@|@WASM@|@CATALOGUES@/g, (key) => parts[key]));
