// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The page's address takes the game's command-line options as query parameters:
//   index.html?device=iphone&lang=zh&trace=-&seconds=30&autoplay=1&no-promotion=1&clock=1700000000
// A value goes to the option of the same name; a switch is on for 1, true, yes or no value at all.
// trace takes only "-" (the browser's console, one event a line), and config a settings file on the
// page's own site, so a link from elsewhere cannot point the promotion client at another service:
// one on another site is never fetched, and the game says it cannot read it, as the desktop does.
(function () {
  var values = ["device", "screen", "lang", "fps", "seconds", "clock", "installed", "renderer"];
  var switches = ["autoplay", "no-promotion", "reduced-motion", "stats", "quiet", "verbose"];
  var query = new URLSearchParams(window.location.search);
  var args = [];
  values.forEach(function (name) {
    if (query.has(name)) args.push("--" + name, query.get(name));
  });
  switches.forEach(function (name) {
    if (query.has(name) && /^(|1|true|yes)$/i.test(query.get(name))) args.push("--" + name);
  });
  // A browser set to reduce motion gets the game's reduced motion.
  if (args.indexOf("--reduced-motion") < 0 && window.matchMedia &&
      window.matchMedia("(prefers-reduced-motion: reduce)").matches) args.push("--reduced-motion");
  if (query.has("trace")) {
    if (query.get("trace") === "-") args.push("--trace", "-");
    else console.error("borin: trace takes only -, the console");
  }
  if (query.has("config")) {
    var url = new URL(query.get("config"), window.location.href);
    if (url.origin !== window.location.origin) {
      console.error("borin: config must be a file on this site");
      // An address names none of the game's files (no folder of theirs is called "http:"), so the
      // game stops with the desktop's line and status for a settings file it cannot read.
      args.push("--config", url.href);
    } else {
      // The file keeps its path on the site, under a folder of its own: when it cannot be fetched,
      // the game's line that it cannot be read names what the link asked for.
      var file = "/site" + url.pathname;
      args.push("--config", file);
      Module.preRun = Module.preRun || [];
      Module.preRun.push(function () {
        addRunDependency("borin-config");
        fetch(url.href, { cache: "no-store" })
          .then(function (response) {
            if (!response.ok) throw new Error("HTTP " + response.status);
            return response.arrayBuffer();
          })
          .then(function (bytes) {
            FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
            FS.writeFile(file, new Uint8Array(bytes));
          })
          .catch(function (error) { console.error("borin: cannot read the config " + url.href + ": " + error); })
          .finally(function () { removeRunDependency("borin-config"); });
      });
    }
  }
  Module.arguments = (Module.arguments || []).concat(args);
})();
