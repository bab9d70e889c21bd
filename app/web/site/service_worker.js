'use strict';
// Keeps the site's files so that after one visit the page opens with no
// network. Network first: while the server answers, every visit takes its
// files as they are now, so an update is there at the next visit; only when
// it does not answer do the kept copies serve. The build writes its version
// and the site's files in below (cmake/service_worker.cmake); each build's
// copies live in a cache of that name, so one build's script is never served
// with another's wasm once the newer worker has taken over.
const version = '@TESSARO_SITE_VERSION@';
const siteFiles = [@TESSARO_SITE_FILES@];
const cachePrefix = 'tessaro-site-';
const cacheName = cachePrefix + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    // The browser's own copies are good enough here: the page has just
    // fetched them, and every later visit asks the server anew.
    .then((cache) => cache.addAll(siteFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

async function networkFirst(event) {
  const request = event.request;
  const cache = await caches.open(cacheName);
  try {
    // Asked of the server even where the browser holds a copy, which a
    // server that sends no caching headers would otherwise leave stale.
    const response = await fetch(request, { cache: 'no-cache' });
    if (response.status === 200) event.waitUntil(cache.put(request, response.clone()));
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true }) ||
      (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(networkFirst(event));
});
