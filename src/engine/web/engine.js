// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The engine's side of the page, run before the game starts.

// The saves' folder (SDL's preference path) is kept in the page's IndexedDB storage: it is read back
// before the game starts, and written back after each change the store makes (SavedFileSystem.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = "/libsdl/borin";
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("borin-saves");
  FS.syncfs(true, function (error) {
    if (error) console.error("borin: cannot read the saves from the browser's storage: " + error);
    removeRunDependency("borin-saves");
  });
});

// One write-back at a time; changes made meanwhile go with the next. stored() settles once every
// change made so far is in IndexedDB: true, or false when the browser refused it. The page's
// Module.onSavesStored, if any, hears of each write-back that landed.
Module.borinSaves = {
  busy: false,
  again: false,
  ok: true,
  waiting: [],
  store: function () {
    var saves = this;
    if (saves.busy) {
      saves.again = true;
      return;
    }
    saves.busy = true;
    FS.syncfs(false, function (error) {
      saves.busy = false;
      if (error) console.error("borin: cannot store the saves in the browser's storage: " + error);
      saves.ok = saves.ok && !error;
      if (saves.again) {
        saves.again = false;
        saves.store();
        return;
      }
      var waiting = saves.waiting, ok = saves.ok;
      saves.waiting = [];
      saves.ok = true;
      waiting.forEach(function (resolve) { resolve(ok); });
      if (ok && Module.onSavesStored) Module.onSavesStored();
    });
  },
  stored: function () {
    var saves = this;
    if (!saves.busy) return Promise.resolve(true);
    return new Promise(function (resolve) { saves.waiting.push(resolve); });
  },
};

// Browsers keep sound off until the player touches the page or presses a key. SDL's audio asks
// Emscripten to resume its context at the first such gesture, a helper this Emscripten lacks: the
// gesture starts the sound and still reaches the game as a press.
function autoResumeAudioContext(context) {
  var gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"];
  function resume() {
    if (context.state === "suspended") context.resume();
    else if (context.state === "running") {
      gestures.forEach(function (name) { window.removeEventListener(name, resume, true); });
    }
  }
  gestures.forEach(function (name) { window.addEventListener(name, resume, true); });
}

// SDL's audio calls its mixing function back through dynCall, which this Emscripten leaves out of
// the build unless asked by a name the build's shell cannot carry; SDL calls only ones without
// 64-bit arguments, which the function table takes as they are.
function dynCall(signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
}

// What the game's exit (a run with an end) says, for whoever drives the page, and for the page's own
// Module.onExit, if any.
var borinPageExit = Module.onExit;
Module.onExit = function (status) {
  Module.borinExitStatus = status;
  if (borinPageExit) borinPageExit(status);
};
