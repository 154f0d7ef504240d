// Keeps the page's files so that it starts without the network. Every file but the page itself
// is named by its content, so one build's page can only ever load that build's files; the
// page is asked of the network first (a new build is seen at the next load) and taken from
// the files kept with it when there is no network. Each build is kept whole, in a cache of
// its own, made before this worker takes over; the caches of other builds go then.
'use strict';
const kBuild = '@BUILD@';
const kCache = `lumenohm-${kBuild}`;
const kFiles = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Past the browser's own cache: the files of this build, not what it kept of another.
    await cache.addAll(kFiles.map((name) => new Request(name, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('lumenohm-') && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(async () =>
      (await caches.match(request, { cacheName: kCache, ignoreSearch: true })) ||
      (await caches.match('index.html', { cacheName: kCache })) || Response.error()));
    return;
  }
  event.respondWith((async () => (await caches.match(request)) || fetch(request))());
});
