// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Starts the game on the page: downloads the game's WebAssembly and data with a bar that counts
// their bytes, hands Emscripten the canvas and what arrived, says what failed when something does,
// and keeps the service worker that lets the game load with no network after the first visit.
"use strict";

(function () {
  const root = document.documentElement;
  const build = root.dataset.build;
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const progressDone = document.getElementById("progress-done");
  const status = document.getElementById("status");
  const retry = document.getElementById("retry");

  // Every file of one build carries the build in its address, so no cache can mix two builds.
  const versioned = (path) => path + "?v=" + build;

  // The bytes the bar counts: the build wrote each file's size into the page.
  const [wasmBytes, dataBytes] = root.dataset.bytes.split(" ").map(Number);
  const arrived = { "game.wasm": 0, "game.data": 0 };
  function showProgress() {
    const done = Math.min(1, (arrived["game.wasm"] + arrived["game.data"]) / (wasmBytes + dataBytes));
    progressDone.style.width = (done * 100).toFixed(1) + "%";
    progress.setAttribute("aria-valuenow", Math.round(done * 100));
  }

  // Stops the loading where it is and says why; `again` offers to load the page afresh.
  function show(text, again) {
    if (loading.classList.contains("failed")) return;  // the first failure is the one to name
    loading.classList.remove("gone");
    loading.classList.add("failed");
    status.textContent = text;
    retry.hidden = !again;
  }
  function fail(text, again) {
    if (!loading.classList.contains("failed")) console.error("borin: " + text);
    show(text, again);
  }
  retry.addEventListener("click", () => location.reload());
  const cannotDownload = (name) => (error) => {
    fail("Could not download " + name + ": " + error.message + ".", true);
    throw error;
  };

  // One of the game's files as a response whose body counts its bytes into the bar as they arrive.
  function download(name, type) {
    return fetch(versioned(name)).then((response) => {
      if (!response.ok) throw new Error(("the server answered " + response.status + " " + response.statusText).trim());
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          arrived[name] += value.byteLength;
          showProgress();
          controller.enqueue(value);
        },
      });
      return new Response(counted, { headers: { "Content-Type": type } });
    }, () => {
      throw new Error("the network did not answer");
    });
  }

  // A long press is a held finger, not a request for the browser's menu.
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  // The last line the game wrote to standard error: when it ends with a failure, the reason.
  let lastError = "";

  // Once the player has a best score, the browser is asked to keep the saves even when its disk
  // runs full, once a visit.
  let keepAsked = false;
  function keepSavesOnceThereIsABest() {
    if (keepAsked || !(navigator.storage && navigator.storage.persist)) return;
    let best = 0;
    try {
      best = JSON.parse(FS.readFile("/libsdl/borin/settings.json", { encoding: "utf8" })).score || 0;
    } catch {
      return;  // no saves yet, or ones the game sets aside itself
    }
    if (!(best > 0)) return;
    keepAsked = true;
    navigator.storage.persist().then((kept) => {
      if (!kept) console.warn("borin: the browser may clear the saves when it needs the space");
    }, () => {});
  }

  window.Module = {
    canvas: canvas,
    locateFile: versioned,
    printErr: (text) => {
      lastError = text;
      console.warn(text);
    },
    onRuntimeInitialized: () => {
      keepSavesOnceThereIsABest();
      // The game draws its first frame at the next frame of the page.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        if (!loading.classList.contains("failed")) loading.classList.add("gone");
        firstFrameShown();
      }));
    },
    onSavesStored: keepSavesOnceThereIsABest,
    onAbort: (what) => fail("Borin stopped: " + what, true),
    // A run that ends with a failure (a bad value in the page's address) says why on the page, in
    // the line the game wrote to the console, as the desktop does.
    onExit: (code) => {
      if (code !== 0) show(lastError || "Borin stopped with status " + code + ".", false);
    },
  };

  function startGame() {
    // Both downloads at once; the WebAssembly compiles while it arrives.
    const wasm = download("game.wasm", "application/wasm")
      .then((response) => WebAssembly.compileStreaming(response))
      .catch((error) => {
        // Anything but bytes that are no WebAssembly is the download's failure, said and thrown on.
        if (!(error instanceof WebAssembly.CompileError)) cannotDownload("game.wasm")(error);
        fail("Borin cannot start in this browser: " + error.message, true);
        throw error;
      });
    wasm.catch(() => {});  // said on the page; the game's start waits for it in vain
    const data = download("game.data", "application/octet-stream")
      .then((response) => response.arrayBuffer())
      .catch(cannotDownload("game.data"));
    Module.instantiateWasm = (imports, receive) => {
      wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => fail("Borin cannot start here: " + error.message, true));
      return {};
    };
    const preload = document.createElement("link");
    preload.rel = "preload";
    preload.as = "script";
    preload.href = versioned("game.js");
    document.head.appendChild(preload);
    // game.js asks for its data as it starts, so it starts once the data is here.
    data.then((buffer) => {
      Module.getPreloadedPackage = () => buffer;
      const script = document.createElement("script");
      script.src = versioned("game.js");
      script.onerror = () => fail("Could not download game.js: the network did not answer.", true);
      document.body.appendChild(script);
    }, () => {});
  }

  // What waits for the game's first frame on the page.
  let firstFrameShown = () => {};

  if (!("serviceWorker" in navigator)) {
    startGame();
    return;
  }
  const keepOffline = () => navigator.serviceWorker.register("sw.js");
  // Whether this tab already started again once for a take-over that did not come; with a value,
  // sets it. A tab that keeps no session storage just never starts again.
  const takeOverTried = (value) => {
    try {
      if (value === undefined) return sessionStorage.getItem("borin-take-over") === "tried";
      if (value) sessionStorage.setItem("borin-take-over", "tried");
      else sessionStorage.removeItem("borin-take-over");
    } catch {
      return true;
    }
    return value;
  };
  if (!navigator.serviceWorker.controller) {
    // Nothing kept yet (a first visit): the game starts at once, and the worker comes once the game
    // has drawn, when its files lie in the browser's cache, so it keeps those rather than
    // downloading them again beside the page.
    firstFrameShown = () => keepOffline().catch((error) => console.warn("Borin plays without offline files: " + error));
    startGame();
    return;
  }
  // A newer build the worker fetched on an earlier visit takes over before the game's files load,
  // so the page starts once, on the newer build, rather than mixing two.
  keepOffline().then((registration) => {
    if (registration.waiting) {
      // Should the take-over not come, the page must not stand blank: it starts again once, and then
      // plays the build it has, leaving the newer one for the next visit.
      const retried = takeOverTried();
      let playing = false;  // the kept build, after all: a late take-over waits for the next visit
      const fallback = setTimeout(() => {
        console.warn("Borin: the newer build did not take over" + (retried ? "; playing the kept one" : "; starting again"));
        takeOverTried(!retried);
        playing = retried;
        if (retried) startGame();
        else location.reload();
      }, 5000);
      navigator.serviceWorker.addEventListener("controllerchange", () => {
        if (playing) return;
        clearTimeout(fallback);
        takeOverTried(false);
        location.reload();
      });
      registration.waiting.postMessage("take-over");
      return;
    }
    takeOverTried(false);
    startGame();
  }, (error) => {
    console.warn("Borin plays without offline files: " + error);
    startGame();
  });
})();
