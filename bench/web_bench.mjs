// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web build against the web's floor in headless chromium, in a phone's viewport:
//   node bench/web_bench.mjs WEB_BUILD [ROUNDS]
// WEB_BUILD holds the game's site in site/ and floor.html (configure it with -DBORIN_WEB_FLOOR_FRAMES=DIR,
// DIR from `build/bench/borin_floor record DIR`). For each: the time from navigation to the first
// drawn frame on 127.0.0.1, and the main thread's CPU time per frame over ten seconds of play (the
// built-in player steering), as medians of ROUNDS (default 3) fresh pages taken in turn.
import path from "node:path";
import { launchBrowser, openPage, phone, serveStatic, sleep } from "../tests/web/harness.js";

const build = path.resolve(process.argv[2] || "build-web");
const rounds = Number(process.argv[3] || 3);
const pages = {
  game: "/site/index.html?autoplay=1&no-promotion=1&quiet=1",
  floor: "/floor.html",
};

async function measure(browser, origin, address) {
  const page = await openPage(browser, phone);
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  // The first frame is the first WebGL draw: the page's own text paints long before the game does.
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
  });
  await page.goto(origin + address);
  const firstDraw = await page.waitForFunction(() => window.benchFirstDraw, { timeout: 60000, polling: 50 });
  const firstFrameMs = await firstDraw.jsonValue();
  await sleep(3000);  // the game's player has pressed play by now
  await page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => { ++window.benchFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const before = await task();
  const framesBefore = await page.evaluate(() => window.benchFrames);
  await sleep(10000);
  const after = await task();
  const frames = (await page.evaluate(() => window.benchFrames)) - framesBefore;
  await page.close();
  return { firstFrameMs, cpuMsPerFrame: ((after - before) * 1000) / frames, fps: frames / 10 };
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveStatic(build);
const browser = await launchBrowser();
const results = { game: [], floor: [] };
try {
  for (let i = 0; i < rounds; ++i)
    for (const [name, address] of Object.entries(pages)) results[name].push(await measure(browser, server.origin, address));
} finally {
  await browser.close();
  await server.stop();
}
const summary = {};
for (const [name, runs] of Object.entries(results)) {
  summary[name] = Object.fromEntries(["firstFrameMs", "cpuMsPerFrame", "fps"].map((k) => [k, median(runs.map((r) => r[k]))]));
  console.log(`${name.padEnd(6)} first frame ${summary[name].firstFrameMs.toFixed(0)} ms, ` +
    `CPU ${summary[name].cpuMsPerFrame.toFixed(2)} ms a frame at ${summary[name].fps.toFixed(0)} fps`);
}
console.log(`game / floor: first frame ${(summary.game.firstFrameMs / summary.floor.firstFrameMs).toFixed(2)}x, ` +
  `CPU a frame ${(summary.game.cpuMsPerFrame / summary.floor.cpuMsPerFrame).toFixed(2)}x`);
