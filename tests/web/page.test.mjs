// The browser build as a phone's web app: the site's headers, the page (zoom, description, title,
// a quiet console), the loading bar and its retry, the manifest and icons, sound after the first
// touch, a lost GPU context survived, and offline play with a new build taking over.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import zlib from 'node:zlib';

import {
  buildDir, canvasBox, dumpOne, openPhone, probe, repoRoot, serverAndBrowser, siteDir, startServer,
  tapTutorialVehicle, until, waitReady, winTutorial, WAIT, whyNotRunnable,
} from './harness.mjs';

const skip = whyNotRunnable();

/** One request to the server with node's http; resolves to { status, headers, body }. */
function ask(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request(url, { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

/** The site's file whose name matches `pattern`. */
function siteFile(site, pattern) {
  const name = fs.readdirSync(site).find((n) => pattern.test(n));
  assert.ok(name, `the site has a file matching ${pattern}`);
  return name;
}

/** The cache name the site's service worker fills. */
function cacheOf(site) {
  return fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const CACHE = "(lumopark-[0-9a-f]{12})"/)[1];
}

describe('the browser build as a web app', { skip: skip || false }, () => {
  const web = serverAndBrowser();

  test('the site is sent compressed, with its types and the cache headers its service worker needs', async () => {
    const origin = new URL(web.server.url).origin;
    const year = 'public, max-age=31536000, immutable';
    const cases = [
      ['lumopark.html', 'text/html; charset=utf-8', 'no-cache'],
      ['lumopark.webmanifest', 'application/manifest+json', 'no-cache'],
      ['sw.js', 'text/javascript; charset=utf-8', 'no-cache'],
      [siteFile(siteDir, /^lumopark\.[0-9a-f]{12}\.js$/), 'text/javascript; charset=utf-8', year],
      [siteFile(siteDir, /^lumopark\.[0-9a-f]{12}\.wasm$/), 'application/wasm', year],
      [siteFile(siteDir, /^lumopark\.[0-9a-f]{12}\.data$/), 'application/octet-stream', year],
      [siteFile(siteDir, /^lumopark-sounds\.[0-9a-f]{12}\.data$/), 'application/octet-stream', year],
    ];
    for (const [name, type, cache] of cases) {
      const original = fs.readFileSync(path.join(siteDir, name));
      for (const [accept, encoding, decode] of [
        ['gzip, deflate, br', 'br', zlib.brotliDecompressSync],
        ['gzip', 'gzip', zlib.gunzipSync],
        ['identity', undefined, (b) => b],
      ]) {
        const answer = await ask(`${origin}/${name}`, { headers: { 'Accept-Encoding': accept } });
        assert.equal(answer.status, 200, name);
        assert.equal(answer.headers['content-type'], type, name);
        assert.equal(answer.headers['cache-control'], cache, name);
        assert.equal(answer.headers['content-encoding'], encoding, `${name} with ${accept}`);
        assert.equal(answer.headers.vary, 'Accept-Encoding', name);
        assert.ok(decode(answer.body).equals(original), `${name} sent with ${accept} decodes to the file`);
      }
    }
    // HEAD on the bare address answers as GET does.
    const get = await ask(`${origin}/?seed=7`);
    const head = await ask(`${origin}/?seed=7`, { method: 'HEAD' });
    assert.equal(get.status, 302);
    assert.deepEqual([head.status, head.headers.location], [get.status, get.headers.location]);
    // The build folder around the site is not served.
    assert.equal((await ask(`${origin}/../CMakeCache.txt`)).status, 404);
    assert.equal((await ask(`${origin}/compile_commands.json`)).status, 404);
  });

  test('the page leaves zoom to the player, paints its title at once, loads with a real bar and starts quietly', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      await page.goto(`${web.server.url}?seed=7`);
      await waitReady(page);
      const looks = await page.evaluate(() => {
        const title = document.getElementById('title');
        const style = getComputedStyle(title);
        return {
          viewport: document.querySelector('meta[name="viewport"]').content,
          description: document.querySelector('meta[name="description"]').content,
          title: title.textContent,
          titleShown: style.display !== 'none' && style.visibility !== 'hidden',
          titleBehind: Number(style.zIndex) < Number(getComputedStyle(document.getElementById('canvas')).zIndex),
          loadingShown: getComputedStyle(document.getElementById('loading')).display !== 'none',
          paints: performance.getEntriesByType('paint').map((e) => e.name),
          load: window.lumoLoad,
          resources: performance.getEntriesByType('resource').map((e) => ({
            name: e.name, encoded: e.encodedBodySize, decoded: e.decodedBodySize,
          })),
        };
      });
      assert.equal(looks.viewport, 'width=device-width, initial-scale=1, viewport-fit=cover');
      assert.ok(looks.description.length > 20, 'the page describes itself');
      assert.deepEqual([looks.title, looks.titleShown, looks.titleBehind, looks.loadingShown],
        ['Lumo Park', true, true, false], 'the title stays in the layout behind the canvas; the bar is gone');
      assert.ok(looks.paints.includes('first-contentful-paint'), 'the page has a contentful paint');

      // The game was built in its steps, one per animation frame, in this order: the programs'
      // link results asked for only after the world and its templates, the first frame's update,
      // lists, pictures and glyphs made ahead of it.
      const startup = (await probe(page, 'state')).startup.map((s) => s.step);
      const templates = startup.filter((name) => name.startsWith('template '));
      assert.ok(templates.length >= 10 && new Set(templates).size === templates.length, `templates: ${templates}`);
      const ahead = startup.filter((name) => name === 'first frame ahead');
      assert.ok(ahead.length >= 2, `the first frame's work was done ahead in steps: ${startup}`);
      const ends = startup.filter((name) => name === "first update's end");
      assert.ok(ends.length >= 3, `the first update's end (the level's load) came in parts: ${startup}`);
      assert.deepEqual(startup, ['context', 'renderer: font', 'renderer: programs', 'renderer: meshes',
        'renderer: glyph atlas', 'world', 'world: systems', 'asset tables', 'templates listed',
        ...templates, 'renderer: programs linked', 'sound', 'scene', 'first update', ...ends,
        "first frame's update", ...ahead, 'first frame']);

      // The bar showed the bytes received of the bytes expected, rising to 1.
      const fractions = looks.load.fractions;
      assert.ok(fractions.length >= 3, `the bar moved: ${fractions}`);
      for (let i = 1; i < fractions.length; ++i) assert.ok(fractions[i] > fractions[i - 1], `rising: ${fractions}`);
      assert.ok(fractions[0] > 0 && fractions[0] < 1);
      assert.equal(fractions.at(-1), 1);
      const sizes = ['js', 'wasm', 'data'].map((kind) => fs.statSync(path.join(siteDir,
        siteFile(siteDir, new RegExp(`^lumopark\\.[0-9a-f]{12}\\.${kind}$`)))).size);
      assert.equal(looks.load.expected, sizes.reduce((a, b) => a + b));

      // What a first visit moves: under 5 MB unpacked, about 0.75 MB as sent.
      const ours = looks.resources.filter((r) => r.name.startsWith(new URL(web.server.url).origin));
      const decoded = ours.reduce((sum, r) => sum + r.decoded, 0);
      const encoded = ours.reduce((sum, r) => sum + r.encoded, 0);
      assert.ok(decoded > 2_000_000 && decoded < 5_000_000, `${decoded} bytes unpacked`);
      assert.ok(encoded < 1_000_000, `${encoded} bytes sent`);

      // The sound package is asked for once the first frame is drawn, and every clip has its
      // samples when it came.
      await until(page, 'the sounds to arrive', async () => page.evaluate(() => window.lumoLoad.sounds.arrived !== null));
      const sounds = await page.evaluate(() => {
        const ready = performance.getEntriesByName('lumo-ready')[0].startTime;
        const fetched = performance.getEntriesByType('resource').filter((e) => /lumopark-sounds\.[0-9a-f]{12}\.data$/.test(e.name));
        return { ready, load: window.lumoLoad.sounds, fetched: fetched.map((e) => e.startTime) };
      });
      assert.equal(sounds.fetched.length, 1, 'the sound package is fetched once');
      assert.ok(sounds.fetched[0] >= sounds.ready && sounds.load.requested >= sounds.ready,
        `fetched after the first frame: ${JSON.stringify(sounds)}`);
      assert.equal(sounds.load.tries, 1);
      assert.equal((await probe(page, 'state')).sounds.waiting, 0, 'no clip waits for its samples');
      const started = (await probe(page, 'state')).sounds.started;

      // Sound waits for the first touch: the test tool's own calls count as gestures to the
      // browser, so the context is held here as a phone holds it, and the tap that lets out the
      // first vehicle starts it.
      const audio = async () => (await probe(page, 'state')).audio;
      await page.evaluate(() => window.Module.lumoAudio.context.suspend());
      await until(page, 'the audio context to be held', async () => (await audio()) === 'suspended');
      await tapTutorialVehicle(page, 0);
      await until(page, 'the audio context to run after the tap', async () => (await audio()) === 'running');
      await until(page, 'the tap\'s sounds to play', async () => (await probe(page, 'state')).sounds.started > started);
      // To the background and back: held while hidden, running again on return.
      const visibility = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await visibility(true);
      await until(page, 'the audio context to be held in the background', async () => (await audio()) === 'suspended');
      await visibility(false);
      await until(page, 'the audio context to run on return', async () => (await audio()) === 'running');

      // A normal start says nothing above the console's plain level. The one exception is
      // Chromium's own: with --disable-gpu it composites in software and reads the canvas back
      // every frame, and its GL driver says so; with GPU compositing (a phone, the page-load
      // benchmark) it never does.
      const browserOwn = /^\[\.WebGL-[0-9a-fx]+\]GL Driver Message \(OpenGL, Performance, GL_CLOSE_PATH_NV, High\): GPU stall due to ReadPixels/;
      const loud = page.messages.filter((m) => (m.type === 'error' || m.type === 'warning') && !browserOwn.test(m.text));
      assert.deepEqual(loud, [], 'no console error or warning');
    } finally {
      await context.close();
    }
  });

  test('on a phone with a notch the canvas fills the safe area, and its touches are the game\'s alone', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      // A notch above and a home bar below, as the browser reports them to env(safe-area-inset-*).
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
      await page.goto(`${web.server.url}?seed=7`);
      await waitReady(page);
      await page.evaluate(() => {
        window.lumoCancelled = [];
        for (const name of ['touchstart', 'touchend']) {
          document.addEventListener(name, (e) => window.lumoCancelled.push(`${name} ${e.defaultPrevented}`));
        }
      });
      const looks = async () => page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const r = canvas.getBoundingClientRect();
        const style = getComputedStyle(canvas);
        const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        return {
          box: [r.top, r.height, r.width],
          touchAction: style.touchAction,
          select: style.userSelect,
          menuOpens: canvas.dispatchEvent(menu),
        };
      });
      // Between the notch and the home bar, the full width of a portrait phone.
      assert.deepEqual(await looks(), { box: [47, 844 - 47 - 34, 390], touchAction: 'none', select: 'none', menuOpens: false });

      // The address bar slides away: the dynamic viewport height grows and the canvas with it.
      await page.setViewportSize({ width: 390, height: 900 });
      await until(page, 'the canvas to take the taller viewport', async () => (await looks()).box[1] === 900 - 47 - 34);

      // A double tap on the canvas is two presses of the game: the touch handlers cancel each
      // touch's default (scrolling, zoom, mouse events made up from it), and the page keeps its scale.
      const before = (await probe(page, 'state')).presses;
      const box = await canvasBox(page);
      const x = box.left + box.width / 2;
      const y = box.top + box.height * 0.9;
      await page.touchscreen.tap(x, y);
      await page.touchscreen.tap(x, y);
      await until(page, 'both taps to be presses', async () => (await probe(page, 'state')).presses === before + 2);
      assert.deepEqual(await page.evaluate(() => window.lumoCancelled),
        ['touchstart true', 'touchend true', 'touchstart true', 'touchend true']);
      assert.equal(await page.evaluate(() => window.visualViewport.scale), 1);
    } finally {
      await context.close();
    }
  });

  test('the manifest makes the game installable, with the generated icons', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      await page.goto(web.server.url);
      await waitReady(page);
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const answer = await fetch(link.href);
        const body = await answer.json();
        const icons = await Promise.all(body.icons.map((icon) => new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve({ sizes: icon.sizes, width: image.naturalWidth, height: image.naturalHeight });
          image.onerror = () => resolve({ sizes: icon.sizes, width: 0, height: 0 });
          image.src = new URL(icon.src, link.href).href;
        })));
        return { type: answer.headers.get('content-type'), body, icons };
      });
      assert.equal(manifest.type, 'application/manifest+json');
      const m = manifest.body;
      assert.deepEqual([m.name, m.short_name, m.display, m.orientation, m.start_url],
        ['Lumo Park', 'Lumo Park', 'standalone', 'portrait', './lumopark.html']);
      assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
      assert.match(m.background_color, /^#[0-9a-f]{6}$/);
      assert.deepEqual(manifest.icons, [
        { sizes: '192x192', width: 192, height: 192 },
        { sizes: '512x512', width: 512, height: 512 },
      ]);
    } finally {
      await context.close();
    }
  });

  test('a failed download says so in the game\'s language, and the retry button loads the game', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      const wasm = siteFile(siteDir, /^lumopark\.[0-9a-f]{12}\.wasm$/);
      let refused = 0;
      await page.route(`**/${wasm}`, (route) => {
        ++refused;
        return route.abort('internetdisconnected');
      });
      await page.goto(web.server.url);
      await page.waitForFunction(() => window.lumoLoad && window.lumoLoad.failed, null, { timeout: WAIT });
      const shown = await page.evaluate(() => ({
        status: document.getElementById('status').textContent,
        retry: !document.getElementById('retry').hidden,
        ready: window.lumoReady,
      }));
      assert.deepEqual(shown, { status: '下载失败，请检查网络后重试。', retry: true, ready: false });
      assert.equal(refused, 1);
      await page.unroute(`**/${wasm}`);
      const button = await page.locator('#retry').boundingBox();
      await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
      await waitReady(page);
      assert.equal((await probe(page, 'scene')).name, 'Level_01');
      assert.equal(await page.evaluate(() => window.lumoLoad.fractions.at(-1)), 1);
    } finally {
      await context.close();
    }
  });

  test('a lost WebGL context shows a notice, and after its restore the level goes on where it was', async () => {
    const { context, page } = await openPhone(web.browser);
    try {
      await page.goto(`${web.server.url}?seed=7`);
      await waitReady(page);
      await tapTutorialVehicle(page, 0);
      // Without a GPU WebGL runs on SwiftShader, which rasterises on the CPU: one sample per pixel.
      assert.equal((await probe(page, 'state')).gpu.samples, 1);
      const parked = (await dumpOne(page, 'Helper')).components.Helper.vehicleColliders[0];
      await page.evaluate(() => {
        window.lumoLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.lumoLoseContext.loseContext();
      });
      // The loss event can come between two animation frames; the game answers it in the next.
      const lost = await until(page, 'the notice', async () => {
        const s = await probe(page, 'state');
        const notice = await page.evaluate(() => {
          const element = document.getElementById('notice');
          return element.hidden ? '' : element.textContent;
        });
        return s.gpu.lost && notice && { ...s, notice };
      });
      assert.equal(lost.notice, '画面暂时中断，正在恢复…');
      // The world waits while there is nothing to draw with.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      assert.equal((await probe(page, 'state')).frame, lost.frame);

      await page.evaluate(() => window.lumoLoseContext.restoreContext());
      const back = await until(page, 'the renderer to be rebuilt', async () => {
        const s = await probe(page, 'state');
        return !s.gpu.lost && s.gpu.rebuilds === 1 && s.frame > lost.frame + 2 && s;
      });
      assert.equal(back.scene.name, 'Level_01');
      assert.equal(back.gpu.samples, 1, 'the rebuilt renderer keeps the sample count');
      assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true);
      // The level state is intact: the first vehicle is still parked, and the next one parks.
      assert.equal((await dumpOne(page, parked)).path, parked);
      await tapTutorialVehicle(page, 1);
      const pixels = await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        return gl.isContextLost() ? 'lost' : 'drawn';
      });
      assert.equal(pixels, 'drawn');
      assert.ok(!page.messages.some((m) => m.type === 'error'), page.lines.join('\n'));
    } finally {
      await context.close();
    }
  });

  test('after one visit the game plays offline, and a new build replaces the old cache on the next visit', async () => {
    // A site of its own, so a second build can be staged in its place on the same address.
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'lumo-offline-'));
    const site = path.join(tmp, 'site');
    fs.mkdirSync(site);
    for (const name of fs.readdirSync(siteDir)) fs.copyFileSync(path.join(siteDir, name), path.join(site, name));
    let own = await startServer(site);
    const { context, page } = await openPhone(web.browser);
    try {
      const firstCache = cacheOf(site);
      await page.goto(`${own.url}?seed=7`);
      await waitReady(page);
      await until(page, 'the service worker to keep the build', async () => page.evaluate(async (cache) =>
        Boolean(navigator.serviceWorker.controller) && (await caches.keys()).includes(cache), firstCache));

      // No network at all: the server is gone and the browser is offline.
      await own.stop();
      await context.setOffline(true);
      await page.reload();
      await waitReady(page);
      await winTutorial(page);
      assert.equal(await page.evaluate(() => localStorage.getItem('LumoPark/LVLPRGRS')), '2');

      // A second build with a changed glue file, staged where the first was.
      const module = path.join(tmp, 'module');
      fs.mkdirSync(module);
      for (const name of ['lumopark.js', 'lumopark.wasm', 'lumopark.data', 'lumopark-sounds.data'])
        fs.copyFileSync(path.join(buildDir, name), path.join(module, name));
      fs.appendFileSync(path.join(module, 'lumopark.js'), '\n// the second build\n');
      execFileSync('python3', [path.join(repoRoot, 'tools', 'web', 'stage.py'), '--module', module,
        '--icons', path.join(buildDir, 'src', 'platform', 'web', 'icons'),
        '--templates', path.join(repoRoot, 'src', 'platform', 'web'), '--out', site]);
      const secondCache = cacheOf(site);
      const secondGlue = siteFile(site, /^lumopark\.[0-9a-f]{12}\.js$/);
      assert.notEqual(secondCache, firstCache);

      own = await startServer(site, own.port);
      await context.setOffline(false);
      await page.reload();
      await waitReady(page);
      assert.ok(await page.evaluate((glue) => document.documentElement.innerHTML.includes(glue), secondGlue),
        'the online visit got the new page');
      // The browser checks the worker on the visit; in headless Chromium its install starts about
      // a minute later (the worker's own fetches), so this wait is the test's longest.
      await until(page, 'the new cache to replace the old one', async () => {
        const keys = await page.evaluate(() => caches.keys());
        return keys.length === 1 && keys[0] === secondCache;
      });
      // Saved progress survives the update: the game opens the level after the counter.
      const state = await probe(page, 'state');
      assert.equal(state.prefs.LVLPRGRS, 2);
      assert.equal(state.scene.name, 'Level_03');

      // Offline again, the new build comes whole from its cache.
      await own.stop();
      await context.setOffline(true);
      await page.reload();
      await waitReady(page);
      assert.ok(await page.evaluate((glue) => document.documentElement.innerHTML.includes(glue), secondGlue));
      assert.equal((await probe(page, 'state')).scene.name, 'Level_03');
    } finally {
      await context.close();
      await own.stop();
      fs.rmSync(tmp, { recursive: true, force: true });
    }
  });
});
