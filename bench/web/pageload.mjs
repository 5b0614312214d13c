// The browser build's page load, measured as a web developer measures a page: headless Chromium
// through the DevTools protocol, a phone-sized page, each profile loaded cold (a new browser
// profile: no cache, no service worker) and then warm (the same profile visiting again).
//
// Profiles: "fast" (no throttling) and "slow" (a slow-4G-like link, 1.6 Mbit/s down, 750 kbit/s
// up, 150 ms round trip, and the CPU slowed 4 times). Per load it reports bytes transferred
// (encoded, headers included, as the DevTools network log counts them) in all and before the
// first playable frame (what comes after it, the sound package, is not waited for), first contentful paint,
// the first game frame (the page's "lumoready"), the first playable frame (the next animation
// frame, when a touch is taken), total blocking time (each long task's time beyond 50 ms, from
// first contentful paint to the first playable frame), the longest task in that time, and the
// longest task in the 3 s of play after it. Figures are medians of --runs loads.
//
// Chromium composites on its GPU process here (SwiftShader, as the machine has no GPU), as a
// phone does; with --disable-gpu it would read the canvas back on the main thread every frame.
//
// usage: node bench/web/pageload.mjs [--runs N] [--site DIR | --url URL] [--label TEXT]
//                                    [--profiles fast,slow]
//   --site serves a staged site with tools/web/serve.py (default build/web/site); --url measures
//   a page already served (an older build, for a before/after pair).

import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const harness = await import(path.join(here, '..', '..', 'tests', 'web', 'harness.mjs'));

const PROFILES = {
  fast: { network: null, cpu: 1 },
  slow: { network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 }, cpu: 4 },
};
const PLAY_MS = 3000;

function options(argv) {
  const o = { runs: 3, site: harness.siteDir, url: null, label: 'this build', profiles: ['fast', 'slow'] };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--runs') o.runs = Number(value());
    else if (argv[i] === '--site') o.site = path.resolve(value());
    else if (argv[i] === '--url') o.url = value();
    else if (argv[i] === '--label') o.label = value();
    else if (argv[i] === '--profiles') o.profiles = value().split(',');
    else throw new Error(`unknown option ${argv[i]}`);
  }
  if (!(o.runs >= 1 && o.runs <= 20)) throw new Error('--runs needs 1 to 20');
  for (const p of o.profiles) if (!PROFILES[p]) throw new Error(`unknown profile ${p} (fast, slow)`);
  return o;
}

/**
 * The page's own figures once it is playable and has played PLAY_MS, with the bytes `moved()`
 * told when it became playable. The waits listen for the page's console lines instead of
 * polling the page: Playwright's polling helpers are a script it evaluates in the page, whose
 * task (30–120 ms) would count as the page's own.
 */
async function figures(page, url, moved) {
  let beforePlayable = null;
  const playable = (m) => { if (m.text() === 'lumo-bench: playable') beforePlayable = moved(); };
  page.on('console', playable);
  const played = page.waitForEvent('console', { predicate: (m) => m.text() === 'lumo-bench: played', timeout: harness.WAIT });
  await page.goto(url);
  await played;
  page.off('console', playable);
  return { beforePlayable, ...(await page.evaluate(() => {
    const b = window.__bench;
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const fcp = paint ? paint.startTime : null;
    const startTasks = b.long.filter((t) => t.start + t.duration > (fcp || 0) && t.start < b.playable);
    const playTasks = b.long.filter((t) => t.start >= b.playable && t.start < b.played);
    return {
      error: window.lumoError || null,
      fcp,
      ready: b.ready,
      playable: b.playable,
      tbt: startTasks.reduce((sum, t) => sum + Math.max(0, t.duration - 50), 0),
      longest: startTasks.reduce((m, t) => Math.max(m, t.duration), 0),
      longestPlay: playTasks.reduce((m, t) => Math.max(m, t.duration), 0),
      steps: window.lumo.probe('state').startup,
      tasks: startTasks.map((t) => Math.round(t.duration)),
    };
  })) };
}

/** One cold load and one warm visit in a new profile. */
async function measure(browser, url, profile) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 1 });
  await context.addInitScript((playMs) => {
    window.__bench = { long: [], ready: null, playable: null, played: null };
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__bench.long.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
    addEventListener('lumoready', () => {
      window.__bench.ready = performance.now();
      requestAnimationFrame(() => {
        window.__bench.playable = performance.now();
        console.info('lumo-bench: playable');
        setTimeout(played, playMs);
      });
    });
    // A start that fails says so on the page (lumoError); the wait ends with it.
    const failed = setInterval(() => { if (window.lumoError) played(); }, 100);
    function played() {
      clearInterval(failed);
      window.__bench.played = performance.now();
      console.info('lumo-bench: played');
    }
  }, PLAY_MS);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await cdp.send('Network.enable');
  if (profile.network) await cdp.send('Network.emulateNetworkConditions', profile.network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  try {
    const cold = { ...(await figures(page, url, () => bytes)), bytes };
    // The service worker, where the page has one, keeps the build before the second visit.
    await page.evaluate(async () => {
      if (!navigator.serviceWorker || !navigator.serviceWorker.getRegistration) return;
      const registration = await navigator.serviceWorker.getRegistration();
      if (registration) await navigator.serviceWorker.ready;
    });
    bytes = 0;
    const warm = { ...(await figures(page, url, () => bytes)), bytes };
    return { cold, warm };
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = values.filter((v) => v !== null).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : null;
}

async function main() {
  const o = options(process.argv.slice(2));
  let server = null;
  let url = o.url;
  if (!url) {
    server = await harness.startServer(o.site);
    url = server.url;
  }
  const browser = await harness.launchBrowser({ gpuCompositing: true });
  try {
    const rows = [];
    for (const name of o.profiles) {
      const loads = [];
      for (let run = 0; run < o.runs; ++run) {
        const result = await measure(browser, `${url}${url.includes('?') ? '&' : '?'}seed=7`, PROFILES[name]);
        for (const visit of ['cold', 'warm']) if (result[visit].error) throw new Error(`the page failed: ${result[visit].error}`);
        loads.push(result);
        process.stderr.write(`pageload: ${o.label} ${name} run ${run + 1}: ${JSON.stringify(result)}\n`);
      }
      for (const visit of ['cold', 'warm']) {
        const pick = (key) => median(loads.map((l) => l[visit][key]));
        rows.push([o.label, name, visit, Math.round(pick('bytes') / 1024), Math.round(pick('beforePlayable') / 1024), ...['fcp', 'ready', 'playable', 'tbt', 'longest', 'longestPlay']
          .map((key) => Math.round(pick(key)))]);
      }
    }
    console.log('| build | profile | visit | KiB moved | KiB before playable | FCP ms | first frame ms | playable ms | TBT ms | longest task ms | longest task in play ms |');
    console.log('|---|---|---|---|---|---|---|---|---|---|---|');
    for (const row of rows) console.log(`| ${row.join(' | ')} |`);
  } finally {
    await browser.close();
    if (server) await server.stop();
  }
}

main().catch((error) => {
  console.error(`pageload: ${error.message}`);
  process.exitCode = 1;
});
