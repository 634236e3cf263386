// SPDX-License-Identifier: GPL-3.0-or-later
// The trace tool compiled for node flies the very flight of the desktop's:
// the same rows byte for byte, at the start and far out in the endless
// tail, and the same answers to bad arguments.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {test} from 'node:test';
import {paths, requireFile} from './support.mjs';

function run(command, args) {
    const result = spawnSync(command, args, {maxBuffer: 1 << 30});
    return {status: result.status, stdout: result.stdout, stderr: result.stderr.toString()};
}
const native = (...args) => run(requireFile(paths.nativeTrace), args);
const inNode = (...args) => run(process.execPath, [requireFile(paths.nodeTrace), ...args]);

test('the node trace equals the native trace byte for byte', async (t) => {
    for (const ticks of [[], ['0'], ['1600'], ['20000']]) {
        await t.test(`ticks: ${ticks[0] ?? 'default'}`, () => {
            const expected = native(...ticks);
            const actual = inNode(...ticks);
            assert.equal(expected.status, 0);
            assert.equal(actual.status, 0, actual.stderr.slice(0, 300));
            assert.ok(expected.stdout.length > 0);
            // Compared as bytes; on a difference, the first row that differs is shown.
            if (!actual.stdout.equals(expected.stdout)) {
                const a = actual.stdout.toString().split('\n');
                const e = expected.stdout.toString().split('\n');
                const at = e.findIndex((line, i) => line !== a[i]);
                assert.equal(a[at], e[at], `row ${at} differs`);
                assert.equal(a.length, e.length);
            }
        });
    }
});

test('the node trace refuses bad arguments as the native one does', () => {
    for (const args of [['x'], ['-1'], ['10000001'], ['1', '2'], ['']]) {
        const expected = native(...args);
        const actual = inNode(...args);
        assert.equal(expected.status, 2, `native ${args}`);
        assert.deepEqual({status: actual.status, stdout: actual.stdout.toString(), stderr: actual.stderr},
                         {status: 2, stdout: '', stderr: expected.stderr}, `arguments ${JSON.stringify(args)}`);
    }
});
