// The browser build's frames on the tutorial, in headless Chromium on a phone-sized page (390 x
// 844 CSS pixels with touch, device scale factor 1 unless --scale says otherwise), measured as
// pairs: each round looks at this build and at a baseline build in turn (the order alternating
// round by round), so both see the same moment of a loaded machine.
//
// A look loads the game at ?seed=7, waits for the tutorial (Level_01) to let its first vehicle be
// tapped and settles 1.5 s. Then "hold": --seconds of animation frames while the tutorial's hand
// points and nothing is tapped; then "play": the first vehicle is tapped by touch and the next
// --seconds are recorded while it drives to its place and passengers board.
//
// Per look it reports the intervals between the page's animation frames (median and 95th
// percentile, ms, and the share late: over 20 ms, a missed 60 Hz frame), the share of those
// frames the game drew (its world's frame counter), the page's main-thread busy time per frame
// (DevTools' TaskDuration) and the CPU time of all of Chromium's processes per frame, with the
// GPU process's part (it runs WebGL on SwiftShader here: the machine has no GPU), read from /proc
// as every thread's run time (schedstat). SwiftShader's threads spin while they wait for work, so
// the CPU figures grow when the machine has cores to spare; compare them within a round.
//
// Browsers (--browsers): "test" is the browser test's (tests/web/harness.mjs: --disable-gpu, so the
// page is composited in software and reads the canvas back every frame); "gpu" composites in the
// GPU process on SwiftShader, as pageload.mjs measures and as a phone composites.
//
// usage: node bench/web/tutorial-frames.mjs [--base DIR] [--site DIR] [--rounds N] [--seconds S]
//                                           [--scale F] [--browsers test,gpu] [--label TEXT]
//   --site: this build's staged site (default build/web/site); --base: the baseline's site
//   (left out, only this build is measured).

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const harness = await import(path.join(here, '..', '..', 'tests', 'web', 'harness.mjs'));

const VIEWPORT = { width: 390, height: 844 };
const BROWSERS = { test: {}, gpu: { gpuCompositing: true } };
const PHASES = ['hold', 'play'];
// Longer intervals missed the display's 60 Hz frame (they come in multiples of 16.7 ms).
const LATE_MS = 20;

function options(argv) {
  const o = { rounds: 3, seconds: 4, scale: 1, site: harness.siteDir, base: null, label: 'this build',
    browsers: ['test', 'gpu'] };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--rounds') o.rounds = Number(value());
    else if (argv[i] === '--seconds') o.seconds = Number(value());
    else if (argv[i] === '--scale') o.scale = Number(value());
    else if (argv[i] === '--site') o.site = path.resolve(value());
    else if (argv[i] === '--base') o.base = path.resolve(value());
    else if (argv[i] === '--label') o.label = value();
    else if (argv[i] === '--browsers') o.browsers = value().split(',');
    else throw new Error(`unknown option ${argv[i]}`);
  }
  if (!(o.rounds >= 1 && o.rounds <= 50)) throw new Error('--rounds needs 1 to 50');
  if (!(o.seconds >= 1 && o.seconds <= 60)) throw new Error('--seconds needs 1 to 60');
  if (!(o.scale >= 1 && o.scale <= 4)) throw new Error('--scale needs 1 to 4');
  for (const b of o.browsers) if (!BROWSERS[b]) throw new Error(`unknown browser ${b} (test, gpu)`);
  return o;
}

/** Run time (ms) of every process descended from this one, with the GPU process's apart. */
function chromiumCpu() {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      // The command name is in parentheses and may hold spaces; the parent follows its state.
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // ended meanwhile
    }
  }
  const descends = (pid) => {
    for (let at = parents.get(pid), hops = 0; at && hops < 16; at = parents.get(at), ++hops)
      if (at === process.pid) return true;
    return false;
  };
  const cpu = { all: 0, gpu: 0 };
  for (const pid of parents.keys()) {
    if (!descends(pid)) continue;
    try {
      // Every thread's run time: SwiftShader rasterises on threads of its own.
      let ms = 0;
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        try {
          ms += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e6;
        } catch {
          // ended meanwhile
        }
      }
      cpu.all += ms;
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) cpu.gpu += ms;
    } catch {
      // ended meanwhile
    }
  }
  return cpu;
}

/** The page's animation-frame times (ms) over `seconds`. */
function recordFrames(page, seconds) {
  return page.evaluate((ms) => new Promise((done) => {
    const stamps = [];
    const tick = (t) => {
      stamps.push(t);
      if (t - stamps[0] < ms) requestAnimationFrame(tick);
      else done(stamps);
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

function quantile(values, q) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
}

async function taskMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'TaskDuration').value;
}

/** Records one phase: frame intervals, the share drawn and the CPU per frame. */
async function look(page, cdp, seconds) {
  const before = { state: await harness.probe(page, 'state'), cpu: chromiumCpu(), task: await taskMs(cdp) };
  const stamps = await recordFrames(page, seconds);
  const after = { state: await harness.probe(page, 'state'), cpu: chromiumCpu(), task: await taskMs(cdp) };
  const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
  const n = Math.max(1, gaps.length);
  return {
    median: quantile(gaps, 0.5), p95: quantile(gaps, 0.95), frames: gaps.length,
    late: gaps.filter((g) => g > LATE_MS).length / n,
    drawn: (after.state.frame - before.state.frame) / n,
    mainMs: (after.task - before.task) / n,
    cpuMs: (after.cpu.all - before.cpu.all) / n,
    gpuMs: (after.cpu.gpu - before.cpu.gpu) / n,
    drawCalls: after.state.frames.drawCalls,
    pixels: after.state.canvas.pixels,
  };
}

/** One look at the tutorial served at `url`: the hold and play phases. */
async function measure(browser, url, o) {
  const context = await browser.newContext({ viewport: VIEWPORT, hasTouch: true, isMobile: true,
    deviceScaleFactor: o.scale });
  try {
    const page = await context.newPage();
    page.lines = [];
    page.on('console', (message) => page.lines.push(message.text()));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(`${url}?seed=7`);
    await harness.waitReady(page);
    const scene = (await harness.probe(page, 'scene')).name;
    if (scene !== 'Level_01') throw new Error(`the game opened ${scene}, not the tutorial`);
    const first = await harness.until(page, 'the tutorial to let its first vehicle be tapped', async () => {
      const v = await harness.tutorialVehicle(page, 0);
      return v.tappable && v;
    });
    await page.waitForTimeout(1500);
    const hold = await look(page, cdp, o.seconds);
    const at = await harness.probe(page, `point ${first.path}`);
    const box = await harness.canvasBox(page);
    await page.touchscreen.tap(box.left + at.x, box.top + at.y);
    const play = await look(page, cdp, o.seconds);
    return { hold, play };
  } finally {
    await context.close();
  }
}

const ms = (v) => (v === null || v === undefined ? '–' : v.toFixed(1));
const median = (values) => quantile(values, 0.5);
/** "median (min–max)" of `values`, one decimal. */
const spread = (values) => (values.length > 1
  ? `${ms(median(values))} (${ms(Math.min(...values))}–${ms(Math.max(...values))})` : ms(values[0]));

async function main() {
  const o = options(process.argv.slice(2));
  const builds = [{ label: o.label, site: o.site }];
  if (o.base) builds.push({ label: 'baseline', site: o.base });
  for (const b of builds) {
    if (!fs.existsSync(path.join(b.site, 'lumopark.html'))) throw new Error(`no staged site in ${b.site}`);
    b.server = await harness.startServer(b.site);
  }
  const results = [];
  try {
    for (const name of o.browsers) {
      const browser = await harness.launchBrowser(BROWSERS[name]);
      try {
        for (let round = 0; round < o.rounds; ++round) {
          const order = round % 2 ? [...builds].reverse() : builds;
          for (const b of order) {
            const r = await measure(browser, b.server.url, o);
            process.stderr.write(`tutorial-frames: ${name} ${b.label} round ${round + 1}: ${JSON.stringify(r)}\n`);
            results.push({ browser: name, build: b.label, ...r });
          }
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    for (const b of builds) await b.server.stop();
  }
  console.log(`${VIEWPORT.width} x ${VIEWPORT.height} CSS pixels at device scale factor ${o.scale}, ` +
    `${o.seconds} s a phase, ${o.rounds} rounds: median (range) of the rounds`);
  console.log('| browser | build | phase | frame median ms | frame p95 ms | late | drawn | main thread ms/frame | ' +
    'CPU ms/frame | GPU process ms/frame | draw calls | drawing buffer |');
  console.log('|---|---|---|---|---|---|---|---|---|---|---|---|');
  for (const name of o.browsers) {
    for (const phase of PHASES) {
      for (const b of builds) {
        const looks = results.filter((r) => r.browser === name && r.build === b.label).map((r) => r[phase]);
        const col = (key) => spread(looks.map((l) => l[key]));
        console.log(`| ${name} | ${b.label} | ${phase} | ${col('median')} | ${col('p95')} | ` +
          `${Math.round(100 * median(looks.map((l) => l.late)))} % | ` +
          `${Math.round(100 * median(looks.map((l) => l.drawn)))} % | ${col('mainMs')} | ${col('cpuMs')} | ` +
          `${col('gpuMs')} | ${median(looks.map((l) => l.drawCalls))} | ${looks[0].pixels.join(' x ')} |`);
      }
    }
  }
}

main().catch((error) => {
  console.error(`tutorial-frames: ${error.stack || error.message}`);
  process.exitCode = 1;
});
