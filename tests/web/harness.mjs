// The browser test's tools: the page server, headless Chromium with touch, the page probe and
// pixel checks on screenshots.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '..', '..');
/** The web build's folder: LUMO_WEB_BUILD, else build/web of the repository. */
export const buildDir = path.resolve(process.env.LUMO_WEB_BUILD || path.join(repoRoot, 'build', 'web'));
/** The site the web build staged there, which the page server publishes. */
export const siteDir = path.join(buildDir, 'site');

/** How long one wait on the page may take before the test fails (ms). */
export const WAIT = 120_000;

/** The Chromium binary on PATH (chromium or chromium-browser), or null. */
export function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

/** Why the browser test cannot run here, or null when it can. */
export function whyNotRunnable() {
  if (!findChromium()) return 'no chromium on PATH (./lumo installs Debian\'s chromium)';
  if (!fs.existsSync(path.join(siteDir, 'lumopark.html'))) return `no web build in ${buildDir} (cmake --preset web)`;
  return null;
}

/**
 * Starts tools/web/serve.py for `site` on a loopback port (a free one unless `port` is given);
 * resolves to { url, port, stop }.
 */
export function startServer(site = siteDir, port = 0) {
  const child = spawn('python3', [path.join(repoRoot, 'tools', 'web', 'serve.py'), '--port', String(port), '--quiet', site], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  // However this process ends (a failed hook, an uncaught error), the server goes with it.
  const killChild = () => { if (child.exitCode === null && child.signalCode === null) child.kill(); };
  process.once('exit', killChild);
  return new Promise((resolve, reject) => {
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`serve.py printed no address in 20 s: ${out}${err}`));
    }, 20_000);
    child.stderr.on('data', (chunk) => { err += chunk; });
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/served at (http:\/\/\S+)/);
      if (!match) return;
      clearTimeout(timer);
      resolve({
        url: match[1],
        port: Number(new URL(match[1]).port),
        stop: () => new Promise((done) => {
          process.removeListener('exit', killChild);
          // Stopped already (ended by itself or by a signal): nothing to wait for.
          if (child.exitCode !== null || child.signalCode !== null) return done();
          child.once('exit', () => done());
          child.kill();
        }),
      });
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`serve.py ended with ${code}: ${out}${err}`));
    });
  });
}

/**
 * Headless Debian Chromium driven by playwright-core. The tests composite the page in software
 * (--disable-gpu: the canvas is read back every frame); `gpuCompositing` composites it in the GPU
 * process, as a phone does, on SwiftShader where the machine has no GPU (the benchmarks' choice).
 */
export async function launchBrowser({ gpuCompositing = false } = {}) {
  const { chromium } = await import('playwright-core');
  const args = [
    '--headless',
    ...(gpuCompositing ? ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] : ['--disable-gpu']),
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    // As on a phone: sound waits for the player's first gesture.
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  // The test tool lets pages play sound at once by default; a phone does not.
  return chromium.launch({
    executablePath: findChromium(), headless: true, args,
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
  });
}

/**
 * Starts the page server and the browser before the tests of the enclosing describe and stops
 * both after them; returns { server, browser }, whose fields are set while those tests run.
 */
export function serverAndBrowser() {
  const running = { server: null, browser: null };
  before(async () => {
    running.server = await startServer();
    try {
      running.browser = await launchBrowser();
    } catch (error) {
      // A browser that refuses to start must not leave the page server running.
      await running.server.stop();
      running.server = null;
      throw error;
    }
  });
  after(async () => {
    if (running.browser) await running.browser.close();
    if (running.server) await running.server.stop();
  });
  return running;
}

/** A phone-sized page with touch; console lines are collected in `page.lines`. */
export async function openPhone(browser, viewport = { width: 390, height: 844 }) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  page.lines = [];
  page.messages = [];
  page.on('console', (message) => {
    page.lines.push(message.text());
    page.messages.push({ type: message.type(), text: message.text() });
  });
  page.on('pageerror', (error) => page.lines.push(`pageerror: ${error.message}`));
  return { context, page };
}

/** Waits for the page's readiness signal after a load or reload; fails on the page's error. */
export async function waitReady(page) {
  await page.waitForFunction(() => window.lumoReady === true || Boolean(window.lumoError), null, { timeout: WAIT });
  const error = await page.evaluate(() => window.lumoError || null);
  if (error) throw new Error(`the page failed: ${error}\n${page.lines.join('\n')}`);
}

/** Runs one page-probe command; fails when the probe answers ok: false. */
export async function probe(page, line) {
  const answer = await page.evaluate((l) => window.lumo.probe(l), line);
  if (!answer.ok) throw new Error(`probe "${line}": ${answer.error}`);
  return answer;
}

/** The first dump entry of the object at `objectPath`. */
export async function dumpOne(page, objectPath) {
  return (await probe(page, `dump ${objectPath}`)).objects[0];
}

/** Polls `check` (async, returns a truthy value when done) once per animation frame of the page. */
export async function until(page, what, check, timeout = WAIT) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  }
}

/** The canvas's position on the page in CSS pixels. */
export async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

/** Decodes an 8-bit, non-interlaced PNG (what Chromium's screenshots are) into RGBA rows. */
export function decodePng(buffer) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!buffer.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
  let width = 0, height = 0, colourType = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Error('only 8-bit RGB or RGBA PNGs without interlacing are read');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      pixels[o] = line[x * channels];
      pixels[o + 1] = line[x * channels + 1];
      pixels[o + 2] = line[x * channels + 2];
      pixels[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

/** Parses "#RRGGBB" into [r, g, b]. */
export function rgb(hex) {
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

/**
 * The share of the pixels inside `rect` (page CSS pixels, inset by `inset` of its size on each
 * side) of a screenshot that lie within `tolerance` of `colour` on every channel.
 */
export function shareNear(image, rect, colour, tolerance = 32, inset = 0.1) {
  const x0 = Math.max(0, Math.round(rect.x + rect.width * inset));
  const x1 = Math.min(image.width, Math.round(rect.x + rect.width * (1 - inset)));
  const y0 = Math.max(0, Math.round(rect.y + rect.height * inset));
  const y1 = Math.min(image.height, Math.round(rect.y + rect.height * (1 - inset)));
  let near = 0, all = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const o = (y * image.width + x) * 4;
      ++all;
      if (Math.abs(image.pixels[o] - colour[0]) <= tolerance && Math.abs(image.pixels[o + 1] - colour[1]) <= tolerance &&
          Math.abs(image.pixels[o + 2] - colour[2]) <= tolerance)
        ++near;
    }
  }
  return all > 0 ? near / all : 0;
}

/** A screenshot of the page, decoded. */
export async function screenshot(page, file) {
  const png = await page.screenshot({ type: 'png' });
  if (file) fs.writeFileSync(file, png);
  return decodePng(png);
}

/**
 * The tutorial's vehicle of `step` (0, 1, 2) wherever it stands now: its path, whether it is
 * shown and whether its collider takes taps. Both questions are asked within one page task, so
 * no frame moves the vehicle in between.
 */
export function tutorialVehicle(page, step) {
  return page.evaluate((s) => {
    const at = window.lumo.probe('dump Helper').objects[0].components.Helper.vehicleColliders[s];
    const entry = window.lumo.probe(`dump ${at}`).objects[0];
    return { path: at, shown: entry.shown, tappable: entry.components.BoxCollider.enabled };
  }, step);
}

/**
 * Waits for a tap made after the page state `before` to reach the game, and for the world to
 * have handled it: the page counts a touch when it comes, but the world reads its queued input
 * in its next frame, so what the tap hit is known only once a frame has run after the count.
 * Returns the page state from after that frame.
 */
export async function untilTapHandled(page, before) {
  const counted = await until(page, 'the tap to reach the game', async () => {
    const s = await probe(page, 'state');
    return s.releases > before.releases && s;
  });
  return until(page, 'the world to handle the tap', async () => {
    const s = await probe(page, 'state');
    return s.frame > counted.frame && s;
  });
}

/**
 * Taps the tutorial's vehicle of `step` by touch once the tutorial lets it be tapped, checks the
 * tap reached the game as one press and one release on it, and waits for it to park.
 */
export async function tapTutorialVehicle(page, step) {
  const vehiclePath = await until(page, `the tutorial to let vehicle ${step} be tapped`, async () => {
    const now = await tutorialVehicle(page, step);
    return now.tappable && now.path;
  });
  const before = await probe(page, 'state');
  const at = await probe(page, `point ${vehiclePath}`);
  if (!at.onScreen) throw new Error(`${vehiclePath} is not on screen`);
  const box = await canvasBox(page);
  await page.touchscreen.tap(box.left + at.x, box.top + at.y);
  const pressed = await untilTapHandled(page, before);
  if (pressed.presses !== before.presses + 1 || pressed.releases !== before.releases + 1)
    throw new Error(`one tap made ${pressed.presses - before.presses} presses, ${pressed.releases - before.releases} releases`);
  if (pressed.hit !== vehiclePath) throw new Error(`the tap landed on ${pressed.hit}, not ${vehiclePath}`);
  // A vehicle let out of the lot parks as a child of its slot.
  const name = vehiclePath.split('/').pop();
  await until(page, `${name} to park`, async () => {
    const now = await tutorialVehicle(page, step);
    return now.path.startsWith('Parking/') || !now.shown;
  });
}

/** The level screen's UIManager (it names the win panel, the next button and the caption). */
export async function screenUi(page) {
  return (await probe(page, 'dump')).objects.find((o) => o.components.UIManager).components.UIManager;
}

/** Wins the tutorial (Level_01) by tapping its three vehicles and waits for the win panel. */
export async function winTutorial(page) {
  const steps = (await dumpOne(page, 'Helper')).components.Helper.vehicleColliders.length;
  if (steps !== 3) throw new Error(`the tutorial has ${steps} vehicles, not 3`);
  for (let step = 0; step < steps; ++step) await tapTutorialVehicle(page, step);
  const ui = await screenUi(page);
  await until(page, 'the win panel', async () => (await dumpOne(page, ui.winPanel)).shown);
}
