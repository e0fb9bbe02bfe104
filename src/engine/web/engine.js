// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The engine's side of the page, run before the game starts.

// The saves' folder (SDL's preference path) is kept in the page's IndexedDB storage: it is read back
// before the game starts, and written back after each change the store makes (SavedFileSystem.cpp).
// The reading begins once the game's script has run, while its WebAssembly may still be compiling,
// rather than after the compiling, where the game's start would wait for it.
Module.preInit = [].concat(Module.preInit || [], function () {
  var dir = "/libsdl/borin";
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("borin-saves");
  borinSetAsideDamagedSaves(dir, function () {
    FS.syncfs(true, function (error) {
      if (error) console.error("borin: cannot read the saves from the browser's storage: " + error);
      removeRunDependency("borin-saves");
    });
  });
});

// A record IDBFS can bring back: a folder, or a file whose contents are bytes or text, with the
// date it sorts by. Anything else would stop the read half-way, or vanish without a word.
function borinSavedRecordReadable(record) {
  if (!record || typeof record !== "object" || !(record.timestamp instanceof Date) ||
      isNaN(record.timestamp.getTime()) || typeof record.mode !== "number") return false;
  if (FS.isDir(record.mode)) return true;
  return FS.isFile(record.mode) && (ArrayBuffer.isView(record.contents) || typeof record.contents === "string");
}

// Whatever can be had of a damaged record, as bytes to keep.
function borinSavedRecordBytes(record) {
  if (record && ArrayBuffer.isView(record.contents)) {
    return new Uint8Array(record.contents.buffer, record.contents.byteOffset, record.contents.byteLength);
  }
  var text;
  if (typeof record === "string") text = record;
  else if (record && typeof record === "object" && "contents" in record) text = String(record.contents);
  else {
    try {
      text = JSON.stringify(record);
    } catch (e) {
      text = String(record);
    }
  }
  return new TextEncoder().encode(text === undefined ? String(record) : text);
}

// As the desktop does with a damaged settings file: each record of the saves that cannot be read is
// set aside beside it as NAME.bad-TIME, a plain file that is kept, and named on the console; then
// `done` runs, whatever the storage said.
function borinSetAsideDamagedSaves(dir, done) {
  IDBFS.getDB(dir, function (error, db) {
    if (error) {
      console.error("borin: cannot open the saves in the browser's storage: " + error);
      done();
      return;
    }
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      console.error("borin: cannot read the saves from the browser's storage: " + e);
      done();
      return;
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    var now = new Date();
    var stamp = Math.floor(now.getTime() / 1000);
    store.openCursor().onsuccess = function (event) {
      var cursor = event.target.result;
      if (!cursor) return;
      var key = String(cursor.primaryKey);
      if (!borinSavedRecordReadable(cursor.value)) {
        var aside = (key.indexOf(dir + "/") === 0 ? key : dir + "/record") + ".bad-" + stamp;
        store.put({ timestamp: now, mode: 33188 /* a file, rw-r--r-- */, contents: borinSavedRecordBytes(cursor.value) }, aside);
        cursor.delete();
        console.error("borin: the saves' record " + key + " in the browser's storage cannot be read; set aside as " + aside);
      }
      cursor.continue();
    };
    transaction.oncomplete = function () { done(); };
    transaction.onabort = function () {
      console.error("borin: cannot check the saves in the browser's storage: " + transaction.error);
      done();
    };
  });
}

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

// The canvas's drawing buffer has at most two pixels to a CSS pixel: on a phone of ratio 3 the
// whole frame's fill (the GPU's cost, often a CPU rasteriser's) falls to under half, and the design
// area still has more pixels than the pictures drawn into it. SDL reads the ratio from the page.
(function () {
  var maxRatio = 2;
  var own = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
            Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
  if (!own || !own.get) return;
  Object.defineProperty(window, "devicePixelRatio", {
    configurable: true,
    get: function () { return Math.min(own.get.call(window) || 1, maxRatio); },
  });
})();
