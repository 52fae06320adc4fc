// The offline worker: keeps one whole build of the game in the browser, so that after a first
// visit the game starts without a network. Written out by web/make-site.mjs with this build's
// files and their SHA-256 digests.
//
// - Install: every file of the build is fetched, checked against its digest and stored in a
//   cache named after the build. A file that is missing, cut short or of another build fails the
//   install and the half-made cache is dropped: the build that works stays.
// - A new build installs in the background while the old one plays, and waits. The next start
//   of the game gets the newest whole build's page from whichever worker is in charge, then that
//   build's files (their names are unique to their content, so two builds never mix). Once that
//   page runs, it asks its build's worker to take over.
// - Activation deletes the caches of older builds.
// - Requests are answered from the caches first, the network only for anything else.
const BUILD = '{{BUILD}}';
const FILES = {{FILES}};
const PREFIX = 'placecards-';
const CACHE = PREFIX + BUILD;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

function urlOf(path) {
  return new URL(path, self.registration.scope).href;
}

// The page is stored last: a cache that holds the page holds the whole build.
const PAGE = './';

async function precache() {
  const cache = await caches.open(CACHE);
  try {
    for (const file of [...FILES.filter((f) => f.url !== PAGE), ...FILES.filter((f) => f.url === PAGE)]) {
      const url = urlOf(file.url);
      if (await cache.match(url)) continue;  // stored, so checked, by an earlier attempt
      // Hashed files never change: the copy the page just downloaded is taken from the HTTP
      // cache. The page and the manifest keep their names, so they are asked for again.
      const response = await fetch(url, { cache: file.hashed ? 'default' : 'no-cache' });
      if (!response.ok) throw new Error(`${file.url}: HTTP ${response.status}`);
      const body = await response.arrayBuffer();
      const digest = hex(await crypto.subtle.digest('SHA-256', body));
      if (digest !== file.sha256) throw new Error(`${file.url} is not of build ${BUILD}`);
      const type = response.headers.get('content-type') || 'application/octet-stream';
      await cache.put(url, new Response(body, { headers: { 'content-type': type } }));
    }
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      // The page of a first visit is looked after from now on, without a reload.
      await self.clients.claim();
      for (const name of await caches.keys())
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    })(),
  );
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.takeOver === BUILD) self.skipWaiting();
});

/// The cache of the newest whole build: ours, or one that installed after it and waits.
async function newest() {
  const names = (await caches.keys()).filter((n) => n.startsWith(PREFIX)).reverse();
  for (const name of names) {
    const cache = await caches.open(name);
    if (await cache.match(urlOf(PAGE))) return cache;
  }
  return null;
}

const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

async function answer(request) {
  const path = new URL(request.url).pathname;
  let hit;
  if (HASHED.test(path)) {
    // A hashed name is one content, whichever build's cache holds it.
    hit = await caches.match(request, { ignoreVary: true });
  } else {
    const cache = await newest();
    // The folder's address and its index.html are the game's page.
    const page = request.mode === 'navigate' && (path.endsWith('/') || path.endsWith('/index.html'));
    if (cache) hit = await cache.match(page ? urlOf(PAGE) : request, { ignoreVary: true });
  }
  return hit || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
