// The browser build's sounds, which the page fetches after the first playable frame: the game
// starts and plays without them, is heard once they came, and plays on silent when they do not
// come or are not the sound package.

import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {openPhone, probe, serverAndBrowser, tapTutorialVehicle, until, waitReady, whyNotRunnable} from './harness.mjs';

const skip = whyNotRunnable();
const SOUNDS = /\/lumopark-sounds\.[0-9a-f]{12}\.data$/;

describe('the sounds after the first playable frame', {skip: skip || false}, () => {
    const web = serverAndBrowser();

    // How the sound package's requests are answered until the first vehicle has parked, and after.
    const cases = [
        {what: 'held back', before: (route) => null, after: (route) => route.continue(), arrives: true, said: null},
        {
            what: 'refused by the server',
            before: (route) => route.fulfill({status: 503, body: 'busy'}),
            after: (route) => route.continue(),
            arrives: true,
            said: /^the sounds are not here yet \(.*HTTP 503\); trying again$/,
        },
        {
            what: 'not the sound package',
            before: async (route) => {
                const whole = await (await route.fetch()).body();
                return route.fulfill({status: 200, contentType: 'application/octet-stream', body: whole.subarray(1)});
            },
            after: null,
            arrives: false,
            said: /^lumopark: the sounds cannot be played: the sound package has \d+ bytes, its table says \d+$/,
        },
    ];

    for (const c of cases) {
        test(`the game plays without its sounds while they are ${c.what}`, async () => {
            const {context, page} = await openPhone(web.browser);
            let parked = false;
            const held = [];
            try {
                await page.route(SOUNDS, async (route) => {
                    if (parked && c.after) return c.after(route);
                    const answered = await c.before(route);
                    if (answered === null) held.push(route);
                });
                await page.goto(`${web.server.url}?seed=7`);
                await waitReady(page);
                const sounds = async () => (await probe(page, 'state')).sounds;
                const before = await sounds();
                assert.ok(before.waiting > 0, `clips wait for their samples: ${JSON.stringify(before)}`);

                // Played without them: the first vehicle is let out and parks, and nothing is heard.
                await tapTutorialVehicle(page, 0);
                if (c.said)
                    await until(page, `the page to say ${c.said}`, async () => page.lines.some((l) => c.said.test(l)));
                assert.deepEqual(
                    await sounds(), {waiting: before.waiting, started: 0}, 'nothing played of the clips waiting');
                parked = true;
                for (const route of held) await c.after(route);

                if (c.arrives) {
                    await until(
                        page, 'the sounds to arrive',
                        async () => page.evaluate(() => window.lumoLoad.sounds.arrived !== null));
                    assert.equal((await sounds()).waiting, 0, 'every clip has its samples');
                }
                // The next vehicle's tap is heard once the sounds came, and silent when they did not.
                await tapTutorialVehicle(page, 1);
                if (c.arrives) {
                    await until(page, 'the tap\'s sounds to play', async () => (await sounds()).started > 0);
                } else {
                    assert.deepEqual(await sounds(), {waiting: before.waiting, started: 0});
                    assert.deepEqual(
                        await page.evaluate(
                            () => [window.lumoLoad.sounds.tries, window.lumoLoad.sounds.refused !== null]),
                        [1, true], 'refused bytes are not asked for again');
                }
                assert.equal(await page.evaluate(() => window.lumoError || null), null);
                assert.deepEqual(page.lines.filter((l) => l.startsWith('pageerror')), []);
            } finally {
                await context.close();
            }
        });
    }
});
