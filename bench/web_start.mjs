// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a browser downloads for the game and how soon it draws, in headless chromium on 127.0.0.1:
//   node bench/web_start.mjs [SITE [ROUNDS]]
// SITE is the folder that holds the site and nothing else (default build-web/site). The download:
// every file in it (the page, its scripts, styles, service worker, manifest, icons and licences,
// and the game's game.js, game.wasm and game.data), each gzipped at level 9, summed. The first
// frame: from navigation to the first WebGL draw call, for the game and for a bare page that draws
// one rectangle at once, in a phone's viewport, as medians of ROUNDS (default 9) fresh pages taken
// in turn; then the game's start-up step by step, from the same pages: when each step is reached
// (the median over the pages, ms from navigation) and how long after the step before it (the median
// of each page's gap), from performance marks set from outside the page at its downloads, the
// WebAssembly's compiling, the runtime's start, main, the WebGL context, the files the game opens
// and the first draw; and which of the game's files it read before its first draw and in the 300 ms
// after. puppeteer-core comes from tests/web (web-test.sh installs it).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launchBrowser, openPage, phone, serveStatic } from "../tests/web/harness.js";

const build = path.resolve(process.argv[2] || "build-web/site");
const rounds = Number(process.argv[3] || 9);
const site = fs.readdirSync(build, { recursive: true }).filter((f) => fs.statSync(path.join(build, f)).isFile()).sort();

let bytes = 0, gzipped = 0;
for (const file of site) {
  const body = fs.readFileSync(path.join(build, file));
  const packed = zlib.gzipSync(body, { level: 9 }).length;
  bytes += body.length;
  gzipped += packed;
  console.log(`${file.padEnd(20)} ${String(body.length).padStart(9)} bytes ${String(packed).padStart(9)} gzip`);
}
console.log(`${"the whole site".padEnd(20)} ${String(bytes).padStart(9)} bytes ${String(gzipped).padStart(9)} gzip`);

// The floor of a first frame: a page whose script takes a WebGL context and draws at once.
const bare = `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;background:#000}canvas{width:100%;height:100%;display:block}</style></head>
<body><canvas id="c"></canvas><script>
const canvas = document.getElementById("c");
canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
const gl = canvas.getContext("webgl");
const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }"));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "void main() { gl_FragColor = vec4(0.82, 0.82, 0.91, 1.0); }"));
gl.linkProgram(program); gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, -0.5, -0.5, 0.5, 0.5, 0.5]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
</script></body></html>`;

const pages = {
  game: "/index.html?no-promotion=1&quiet=1",
  bare: "/bench-bare.html",
};

// Marks the page's start-up from outside it, each as a performance mark ("start: NAME") at the
// moment it happens: the game's own code is left as it is. What the marks cover, in the order the
// page reaches them, is `steps` below.
function markStartUp() {
  const mark = (name) => {
    if (performance.getEntriesByName("start: " + name, "mark").length === 0) performance.mark("start: " + name);
  };
  const wrap = (object, name, before, after) => {
    const original = object[name];
    if (typeof original !== "function") return;
    object[name] = function (...args) {
      before && before(...args);
      const result = original.apply(this, args);
      after && after(result, ...args);
      return result;
    };
  };
  wrap(window, "fetch", (what) => {
    const name = String(what && what.url || what);
    if (/game\.(wasm|data)/.test(name)) mark("downloads asked for");
  });
  if (navigator.serviceWorker) {
    wrap(navigator.serviceWorker, "register", () => mark("service worker asked for"),
      (promise) => promise.then(() => mark("service worker registered"), () => {}));
  }
  wrap(WebAssembly, "compileStreaming", () => mark("wasm compile asked for"),
    (promise) => promise.then(() => mark("wasm compiled"), () => {}));
  wrap(WebAssembly, "instantiate", null, (promise) => promise.then(() => mark("wasm instantiated"), () => {}));
  wrap(HTMLCanvasElement.prototype, "getContext", (kind) => /webgl/.test(kind) && mark("WebGL context asked for"),
    (context, kind) => /webgl/.test(kind) && mark("WebGL context made"));
  for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
    for (const call of ["drawArrays", "drawElements"]) {
      wrap(type.prototype, call, () => {
        if (window.benchFirstDraw !== undefined) return;
        mark("first draw call");
        window.benchFirstDraw = performance.now();
        window.benchOpenedBeforeDraw = (window.benchOpened || []).length;
      });
    }
  }
  // What the game's script does, through the Module object the page hands it.
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (value) => {
      // The game's script assigns the page's object to itself again.
      if (value === module) return;
      module = value;
      let preloaded;
      Object.defineProperty(module, "getPreloadedPackage", {
        configurable: true,
        get: () => preloaded && ((...args) => { mark("game.js runs"); return preloaded(...args); }),
        set: (f) => {
          mark("game.data in hand");
          preloaded = f;
        },
      });
      module.preRun = [() => mark("runtime starts")];
      module.preInit = [() => {
        mark("game.js has run");
        // The game's script declares these at its top level, so they are the page's globals.
        wrap(window, "removeRunDependency", (id) => {
          if (/^datafile_/.test(id)) mark("game.data unpacked");
          if (id === "borin-saves") mark("saves read");
        });
        module.removeRunDependency = window.removeRunDependency;
        wrap(window, "callMain", () => mark("main begins"), () => mark("main returns"));
        wrap(FS, "open", (path) => {
          const file = String(path);
          if (/^\/fonts\/.*\.ttf$/.test(file)) mark("first font opened");
          if (/\.json$/.test(file) && /^\/res\//.test(file)) mark("first layout read");
          if (/\.png$/.test(file)) mark("first picture read");
          if (/\.(mp3|wav)$/.test(file)) mark("first sound read");
          if (/\.(png|json|ttf|mp3|wav)$/.test(file)) (window.benchOpened = window.benchOpened || []).push(file);
        });
      }];
    },
  });
}

// The start-up's steps, with the resource timings among them.
const steps = [
  "page.js arrived", "service worker asked for", "service worker registered", "downloads asked for",
  "wasm compile asked for", "game.js arrived", "game.wasm arrived", "game.data arrived", "game.data in hand", "game.js runs",
  "game.js has run", "wasm compiled", "wasm instantiated", "saves read", "runtime starts", "game.data unpacked",
  "main begins", "first layout read", "WebGL context asked for", "WebGL context made", "first picture read",
  "first font opened", "main returns", "first draw call", "first sound read",
];

async function measure(browser, origin, address) {
  const page = await openPage(browser, phone);
  await page.evaluateOnNewDocument(markStartUp);
  await page.goto(origin + address);
  await page.waitForFunction(() => window.benchFirstDraw, { timeout: 60000, polling: 10 });
  // The frame after the first, where what the title does not need may open.
  await new Promise((resolve) => setTimeout(resolve, 300));
  const result = await page.evaluate(() => {
    const at = {};
    for (const entry of performance.getEntriesByType("resource")) {
      const name = new URL(entry.name).pathname.slice(1);
      if (/^(page\.js|game\.(js|wasm|data))$/.test(name)) at[name + " arrived"] = entry.responseEnd;
    }
    for (const entry of performance.getEntriesByType("mark"))
      if (entry.name.startsWith("start: ")) at[entry.name.slice(7)] = entry.startTime;
    return { firstDraw: window.benchFirstDraw, at, opened: window.benchOpened || [],
      openedBeforeDraw: window.benchOpenedBeforeDraw };
  });
  await page.close();
  return result;
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveStatic(build, { "/bench-bare.html": { type: "text/html; charset=utf-8", body: bare } });
const browser = await launchBrowser();
const results = { game: [], bare: [] };
try {
  for (let i = 0; i < rounds; ++i)
    for (const [name, address] of Object.entries(pages)) results[name].push(await measure(browser, server.origin, address));
} finally {
  await browser.close();
  await server.stop();
}
const ms = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)})`;
const game = results.game, first = (runs) => runs.map((r) => r.firstDraw);
console.log(`first frame, game: ${ms(first(game))}; bare page: ${ms(first(results.bare))}; ` +
  `game / bare ${(median(first(game)) / median(first(results.bare))).toFixed(2)}`);
// The game's steps in the order of the median time each is reached, with the median over the
// pages of the time since the step before it in that order.
console.log(`  ${"step".padEnd(28)} ${"at, ms".padStart(7)} ${"after the last".padStart(15)}`);
const reached = steps.map((step) => ({ step, times: game.map((r) => r.at[step]).filter((t) => t !== undefined) }))
  .filter((s) => s.times.length > 0).map((s) => ({ ...s, at: median(s.times) })).sort((a, b) => a.at - b.at);
reached.forEach(({ step, at }, i) => {
  const last = i > 0 && reached[i - 1].step;
  const since = last ? game.filter((r) => r.at[step] !== undefined && r.at[last] !== undefined)
    .map((r) => r.at[step] - r.at[last]) : [];
  console.log(`  ${step.padEnd(28)} ${at.toFixed(1).padStart(7)} ${since.length ? median(since).toFixed(1).padStart(15) : ""}`);
});
console.log(`  read before the first draw call: ${game[0].opened.slice(0, game[0].openedBeforeDraw).join(" ")}`);
console.log(`  read after it: ${game[0].opened.slice(game[0].openedBeforeDraw).join(" ")}`);
