// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Keeps one build's files so the game loads and plays with no network after the first visit. A new
// build has a new worker (this file changes with the build), which fetches its own set, waits until
// the next visit, takes over as that page starts and removes the older sets.
"use strict";

const BUILD = "@BORIN_BUILD@";
const KEEP = "borin-" + BUILD;
const VERSIONED = ["page.js", "page.css", "upright.js", "upright.css", "game.js", "game.wasm", "game.data"].map((f) => f + "?v=" + BUILD);
const ICONS = ["borin-192", "borin-256", "borin-512", "borin-maskable-192", "borin-maskable-512"].map((f) => "icons/" + f + ".png");
const FILES = ["./", "borin.webmanifest"].concat(ICONS, VERSIONED);

// A file whose address names the build is this build's wherever it comes from: the copy the page
// downloaded, still in the browser's cache, is kept rather than downloaded again. The rest (the
// page itself, its manifest and icons) are asked of the site afresh.
const fetchedFor = (f) => new Request(f, { cache: VERSIONED.includes(f) ? "force-cache" : "no-cache" });

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(KEEP).then((cache) => cache.addAll(FILES.map(fetchedFor))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith("borin-") && n !== KEEP).map((n) => caches.delete(n)))));
});

// The kept files by address, to tell them from anything else the page asks its own site for.
const KEPT = new Set(FILES.map((f) => new URL(f, self.location.href).href));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  // Only the page's own files. Anything else, the promotion service on the page's own site too, goes
  // to the network from the page itself, under the page's policy: fetched here, a redirect would be
  // followed where that policy does not hold.
  if (request.method !== "GET") return;
  const navigation = request.mode === "navigate";
  if (!navigation && !KEPT.has(request.url)) return;
  // The page itself, whatever its query (the game's options), is the one kept page.
  const key = navigation ? "./" : request;
  event.respondWith(caches.open(KEEP).then((cache) => cache.match(key)).then(
    (kept) => kept || fetch(request)));
});
