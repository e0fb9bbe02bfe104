// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What a browser downloads for the game and how soon it draws, in headless chromium on 127.0.0.1:
//   node bench/web_start.mjs [SITE [ROUNDS]]
// SITE is the folder that holds the site and nothing else (default build-web/site). The download:
// every file in it (the page, its scripts, styles, service worker, manifest, icons and licences,
// and the game's game.js, game.wasm and game.data), each gzipped at level 9, summed. The first
// frame: from navigation to the first WebGL draw call, for the game and for a bare page that draws
// one rectangle at once, in a phone's viewport, as medians of ROUNDS (default 9) fresh pages taken
// in turn; with the game's, when its files have arrived and when its WebAssembly is instantiated,
// from the same pages. puppeteer-core comes from tests/web (web-test.sh installs it).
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

async function measure(browser, origin, address) {
  const page = await openPage(browser, phone);
  await page.evaluateOnNewDocument(() => {
    for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
      for (const call of ["drawArrays", "drawElements"]) {
        const original = type.prototype[call];
        type.prototype[call] = function (...args) {
          if (window.benchFirstDraw === undefined) window.benchFirstDraw = performance.now();
          return original.apply(this, args);
        };
      }
    }
    for (const call of ["instantiate", "instantiateStreaming"]) {
      const original = WebAssembly[call];
      WebAssembly[call] = (...args) => original.apply(WebAssembly, args).then((result) => {
        window.benchInstantiated = performance.now();
        return result;
      });
    }
  });
  await page.goto(origin + address);
  await page.waitForFunction(() => window.benchFirstDraw, { timeout: 60000, polling: 10 });
  const result = await page.evaluate(() => {
    const arrived = {};
    for (const entry of performance.getEntriesByType("resource")) {
      const name = new URL(entry.name).pathname.slice(1);
      if (name.startsWith("game.")) arrived[name] = entry.responseEnd;
    }
    return { firstDraw: window.benchFirstDraw, instantiated: window.benchInstantiated, arrived };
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
for (const file of ["game.js", "game.wasm", "game.data"])
  console.log(`  ${file} arrived at ${ms(game.map((r) => r.arrived[file]))}`);
console.log(`  game.wasm instantiated at ${ms(game.map((r) => r.instantiated))}`);
