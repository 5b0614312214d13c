// The browser build in headless Chromium: the tutorial level won by touch, its saved counter
// read back after a reload, damaged saved settings, and the canvas following the viewport.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  buildDir, canvasBox, dumpOne, openPhone, probe, rgb, screenshot, screenUi, serverAndBrowser, shareNear,
  tapTutorialVehicle, until, untilTapHandled, waitReady, WAIT, whyNotRunnable,
} from './harness.mjs';

const skip = whyNotRunnable();
// The last run's screenshots stay beside the build for a person to look at.
const shots = path.join(buildDir, 'browser-test');
if (!skip) fs.mkdirSync(shots, { recursive: true });

describe('the browser build', { skip: skip || false }, () => {
  const web = serverAndBrowser();

  test('the tutorial is won by tapping its vehicles, and the counter survives a reload', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      await page.goto(`${web.server.url}?seed=7`);
      await waitReady(page);
      assert.equal((await probe(page, 'scene')).name, 'Level_01');
      assert.ok(page.lines.some((line) => line.startsWith('lumopark: drawing with WebGL 2')), page.lines.join('\n'));
      assert.ok(!page.lines.some((line) => line.includes('the game plays silent')), 'Web Audio opened');
      assert.equal(await page.evaluate(() => localStorage.getItem('LumoPark/LVLPRGRS')), null);

      // The level screen's UIManager names its win panel, next button and caption.
      const ui = await screenUi(page);
      const banner = (await probe(page, `dump ${ui.winPanel}`)).objects.find((o) => o.name === 'Banner').path;
      const next = ui.btnNext;
      const green = rgb('#2EAD5B');
      const box = await canvasBox(page);
      const place = (r) => ({ x: box.left + r.x, y: box.top + r.y, width: r.width, height: r.height });
      const start = await screenshot(page, path.join(shots, 'start.png'));

      const steps = (await dumpOne(page, 'Helper')).components.Helper.vehicleColliders.length;
      assert.equal(steps, 3);
      for (let step = 0; step < steps; ++step) await tapTutorialVehicle(page, step);

      // Frame figures of the last second of play, while the passengers board and the vehicles leave.
      const playing = (await probe(page, 'state')).frames;
      console.log(`frame figures in headless Chromium during play: ${JSON.stringify(playing)}`);
      assert.ok(playing.frames > 0, 'frames were counted');

      await until(page, 'the win panel', async () => (await dumpOne(page, ui.winPanel)).shown);
      // The counter is saved at the moment of the win, before the panel shows.
      assert.equal((await probe(page, 'prefs')).prefs.LVLPRGRS, 2);
      assert.equal(await page.evaluate(() => localStorage.getItem('LumoPark/LVLPRGRS')), '2');

      // The panel pops in, and the services' interstitial may cover it for a while: wait for the
      // pixels themselves.
      const rects = await until(page, 'the win panel to show on screen', async () => {
        const r = { banner: place(await probe(page, `rect ${banner}`)), next: place(await probe(page, `rect ${next}`)) };
        const shot = await screenshot(page, path.join(shots, 'win.png'));
        return shareNear(shot, r.banner, green) > 0.5 && shareNear(shot, r.next, green) > 0.5 && r;
      });
      // The same places showed none of the panel's green when the level started, so the pixels
      // above are the panel's own.
      assert.ok(shareNear(start, rects.banner, green) < 0.2, 'the banner\'s place was not green at the start');
      assert.ok(shareNear(start, rects.next, green) < 0.2, 'the button\'s place was not green at the start');

      await page.reload();
      await waitReady(page);
      const state = await probe(page, 'state');
      assert.equal(state.prefs.LVLPRGRS, 2, 'the game read the advanced counter back');
      // A relaunch at counter 2 opens the level after the counter (level 3).
      assert.equal(state.scene.name, 'Level_03');
      const caption = (await dumpOne(page, (await screenUi(page)).levelText)).components.Text.text;
      assert.equal(caption, '关卡 2');
    } finally {
      await context.close();
    }
  });

  test('a damaged saved entry is set aside with one warning and the rest is kept', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      await page.goto(web.server.url);
      await waitReady(page);
      await page.evaluate(() => {
        localStorage.setItem('LumoPark/TotalCoins', '{oops');
        localStorage.setItem('LumoPark/LoadedLevels', '"20,21"');
        localStorage.setItem('LumoPark/RoadLevel', '3');
        localStorage.setItem('SomeoneElse', 'untouched');
      });
      page.lines.length = 0;
      await page.reload();
      await waitReady(page);
      const warning = 'Settings in the browser\'s local storage are damaged (TotalCoins is not valid JSON); moved the ' +
        'entry aside to its "LumoPark.damaged/" entries; keeping the entries that could be read';
      assert.ok(page.lines.includes(warning), `the page said:\n${page.lines.join('\n')}`);
      const prefs = (await probe(page, 'prefs')).prefs;
      assert.equal(prefs.LoadedLevels, '20,21');
      assert.equal(prefs.RoadLevel, 3);
      const stored = await page.evaluate(() => ({
        aside: localStorage.getItem('LumoPark.damaged/TotalCoins'),
        other: localStorage.getItem('SomeoneElse'),
      }));
      assert.deepEqual(stored, { aside: '{oops', other: 'untouched' });
    } finally {
      await context.close();
    }
  });

  test('on a screen of pixel ratio 3 the drawing buffer has twice the CSS pixels and taps land', async () => {
    const context = await web.browser.newContext({
      viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3,
    });
    try {
      const page = await context.newPage();
      page.lines = [];
      await page.goto(`${web.server.url}?seed=7`);
      await waitReady(page);
      const state = await probe(page, 'state');
      assert.deepEqual(state.canvas, { css: [390, 844], pixels: [780, 1688] });
      const car = (await dumpOne(page, 'Helper')).components.Helper.vehicleColliders[0];
      await until(page, 'the tutorial to let the car be tapped', async () =>
        (await dumpOne(page, car)).components.BoxCollider.enabled);
      const at = await probe(page, `point ${car}`);
      const box = await canvasBox(page);
      await page.touchscreen.tap(box.left + at.x, box.top + at.y);
      const tapped = await untilTapHandled(page, state);
      assert.equal(tapped.hit, car);
    } finally {
      await context.close();
    }
  });

  test('a bad page option stops the start and says why on the page', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      await page.goto(`${web.server.url}?seed=7&colour=blue`);
      await page.waitForFunction(() => Boolean(window.lumoError), null, { timeout: WAIT });
      const shown = await page.evaluate(() => ({
        error: window.lumoError,
        ready: window.lumoReady,
        status: document.getElementById('status').textContent,
      }));
      const why = 'unknown option "--colour" (with "blue")';
      assert.deepEqual(shown, { error: why, ready: false, status: why });
    } finally {
      await context.close();
    }
  });

  test('the canvas follows the viewport as a portrait column, and a click or a tap is one press', async () => {
    const { context, page } = await openPhone(web.browser, { width: 1280, height: 720 });
    try {
      await page.goto(web.server.url);
      await waitReady(page);
      const cases = [
        { viewport: { width: 1280, height: 720 }, css: [540, 720], left: 370 },
        { viewport: { width: 390, height: 844 }, css: [390, 844], left: 0 },
        { viewport: { width: 600, height: 700 }, css: [525, 700], left: 37.5 },
      ];
      for (const c of cases) {
        await page.setViewportSize(c.viewport);
        const state = await until(page, `the canvas to fit ${c.viewport.width}x${c.viewport.height}`, async () => {
          const s = await probe(page, 'state');
          return s.canvas.pixels[0] === c.css[0] && s.canvas.pixels[1] === c.css[1] && s;
        });
        assert.deepEqual(state.canvas.css, c.css);
        assert.equal((await canvasBox(page)).left, c.left);
      }
      const before = await probe(page, 'state');
      const box = await canvasBox(page);
      await page.mouse.click(box.left + box.width / 2, box.top + box.height * 0.2);
      const after = await until(page, 'the click to reach the game', async () => {
        const s = await probe(page, 'state');
        return s.releases > before.releases && s;
      });
      assert.equal(after.presses, before.presses + 1);
      assert.equal(after.releases, before.releases + 1);

      // Mouse events a browser might make up from a tap come just after it; they are not a
      // second press.
      await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height * 0.2);
      await page.mouse.click(box.left + box.width / 2, box.top + box.height * 0.2);
      const tapped = await until(page, 'the tap to reach the game', async () => {
        const s = await probe(page, 'state');
        return s.releases > after.releases && s;
      });
      assert.equal(tapped.presses, after.presses + 1, 'a tap with a mouse click on its heels is one press');
      assert.equal(tapped.releases, after.releases + 1);
    } finally {
      await context.close();
    }
  });
});
