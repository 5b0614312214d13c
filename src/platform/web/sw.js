// The game's service worker: after one visit the game loads and plays without the network.
//
// Every file of one build is kept in one cache whose name carries the build's content hash, so a
// page is always served with the module, data and glue of its own build. A new build brings a new
// worker (this file changes with the hash), which fills its own cache whole before it takes over
// and then deletes the caches of older builds. The page and the manifest are asked of the network
// first, so an online visit gets the newest build at once; the cache answers when the network
// cannot. The hashed files never change, so the cache answers for them first. Saved progress lives
// in local storage, which no cache change touches.

const CACHE = {{CACHE}};
const FILES = {{FILES}};
// Files asked of the network first: their names stay the same from build to build.
const FRESH = new Set(['lumopark.html', 'lumopark.webmanifest']);

self.addEventListener('install', (event) => {
  // Fetched past the browser's cache, so the new cache holds exactly this build's files.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('lumopark-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

/** The file of this build a request names (without its query), or null. */
function fileOf(request) {
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  return FILES.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = fileOf(request);
  if (!name) return;
  const cached = () => caches.open(CACHE).then((cache) => cache.match(name)).then((hit) => {
    if (!hit) throw new Error(`${name} is not in ${CACHE}`);
    return hit;
  });
  if (FRESH.has(name)) {
    event.respondWith(fetch(request).then((response) => (response.ok ? response : cached().catch(() => response)),
      () => cached()));
  } else {
    event.respondWith(cached().catch(() => fetch(request)));
  }
});
