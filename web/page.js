// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Starts the game on the page: hands Emscripten the canvas and where the build's files are, and
// keeps the service worker that lets the game load with no network after the first visit.
"use strict";

(function () {
  const build = document.documentElement.dataset.build;
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");

  // A long press is a held finger, not a request for the browser's menu.
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  window.Module = {
    canvas: canvas,
    // Every file of one build carries the build in its address, so no cache can mix two builds.
    locateFile: (path) => path + "?v=" + build,
    setStatus: (text) => { status.textContent = text; },
    onRuntimeInitialized: () => { status.textContent = ""; },
    onAbort: (what) => { status.textContent = "Borin stopped: " + what; },
  };

  function startGame() {
    const script = document.createElement("script");
    script.src = "game.js?v=" + build;
    script.async = true;
    document.body.appendChild(script);
  }

  if (!("serviceWorker" in navigator)) {
    startGame();
    return;
  }
  // A newer build the worker fetched on an earlier visit takes over before the game's files load,
  // so the page starts once, on the newer build, rather than mixing two.
  navigator.serviceWorker.register("sw.js").then((registration) => {
    if (registration.waiting && navigator.serviceWorker.controller) {
      navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());
      registration.waiting.postMessage("take-over");
      return;
    }
    startGame();
  }, (error) => {
    console.warn("Borin plays without offline files: " + error);
    startGame();
  });
})();
