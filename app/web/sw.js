// The game offline: every file of one build kept in a cache named after the build, and served from
// it. A new build (a changed sw.js, found by the browser's own update check on a visit) downloads
// into a cache of its own while the old build plays on; it takes over on the next launch, when no
// page of the old build is open any more, and deletes the old build's cache then.
// build-site.js fills in the build's name and its files.
"use strict";
const BUILD = "@TAPEWISE_BUILD@";
const CACHE = "tapewise-" + BUILD;
const FILES = @TAPEWISE_PRECACHE@;
// The folder the game is served from, "/" or "/some/where/".
const SCOPE = new URL("./", self.location).pathname;

self.addEventListener("install", (event) => {
  // An ordinary request each: the server answers 304 for what the page has just downloaded, so a
  // first visit does not download the game twice. One file failing fails the install: no cache
  // ever holds half a build.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith("tapewise-") && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE)) return;
  let name = url.pathname.slice(SCOPE.length);
  // The page under any query (?debug, ?level=N): the options are read by the page, not the server.
  if (name === "") name = "index.html";
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((cached) => cached || fetch(request)));
});
