// The page's service worker: keeps one build of the site (these files, each with its SHA-256) in
// a cache named by the build, so the game starts offline. A new build's worker fills a cache of
// its own and checks every file against its list; it takes over only when the page that runs the
// old build has all of its files (it asks), and then the old cache goes. A page is served by one
// build from its first file to its last.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'dustup-' + BUILD;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetched again from the server, each checked: a file of another build fails the install.
async function fill() {
  const cache = await caches.open(CACHE);
  for (const [name, sum] of Object.entries(FILES)) {
    const response = await fetch(name, { cache: 'reload' });
    if (!response.ok) throw new Error(name + ': ' + response.status);
    const got = await hex(await response.clone().arrayBuffer());
    if (got !== sum) throw new Error(name + ' is not of build ' + BUILD);
    await cache.put(name === 'index.html' ? './' : name, response);
  }
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('dustup-') && n !== CACHE).map((n) => caches.delete(n)))));
});

// The page has every file of its build: a waiting new build may take over for the next load.
self.addEventListener('message', (event) => {
  if (event.data === 'loaded') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  let name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (name === '' || name === 'index.html') name = './';
  if (name !== './' && !(name in FILES)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then(
    (hit) => hit || fetch(event.request)));
});
