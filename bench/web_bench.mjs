// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web build against the web's floors in headless chromium, in a phone's viewport:
//   node bench/web_bench.mjs WEB_BUILD [ROUNDS] [RATIO]
// WEB_BUILD holds the game's site in site/, floor.html (the recorded frames replayed) and own.html (the
// independent floor: a play frame's content drawn by code of its own); configure it with
// -DBORIN_WEB_FLOOR_FRAMES=DIR, DIR from `build/bench/borin_floor record DIR`. For each: the time
// from navigation to the first drawn frame on 127.0.0.1, and over ten seconds of play (the built-in
// player steering) the frames the page presented (animation frames in which it drew) and the CPU
// of the whole browser (every process of its tree: the GPU process, the renderer, the browser
// itself) per presented frame, as medians of ROUNDS (default 3) fresh pages taken in turn. RATIO is
// the phone's device pixel ratio (default its 3), the drawing buffer's pixels per CSS pixel.
import fs from "node:fs";
import path from "node:path";
import { launchBrowser, openPage, phone, serveStatic, sleep } from "../tests/web/harness.js";

const build = path.resolve(process.argv[2] || "build-web");
const rounds = Number(process.argv[3] || 3);
const device = { ...phone, viewport: { ...phone.viewport, deviceScaleFactor: Number(process.argv[4] || phone.viewport.deviceScaleFactor) } };
const pages = {
  game: "/site/index.html?autoplay=1&no-promotion=1&quiet=1",
  own: "/own.html",
  floor: "/floor.html",
};

// CPU seconds (user and system) of a process and all its descendants, from /proc.
const ticksPerSecond = 100;  // Linux's USER_HZ
function treeCpuSeconds(root) {
  const parent = new Map(), cpu = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, "utf8"); } catch { continue; }  // gone meanwhile
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(name), Number(fields[1]));
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) { total += seconds; break; }
      if (!parent.has(p)) break;
    }
  }
  return total;
}

async function measure(browser, origin, address) {
  const page = await openPage(browser, device);
  // The first frame is the first WebGL draw: the page's own text paints long before the game does.
  // A frame the page presents is an animation frame in which it drew.
  await page.evaluateOnNewDocument(() => {
    window.benchFrame = 0;
    window.benchPresented = 0;
    let drewIn = -1;
    for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
      for (const call of ["drawArrays", "drawElements"]) {
        const original = type.prototype[call];
        type.prototype[call] = function (...args) {
          if (window.benchFirstDraw === undefined) window.benchFirstDraw = performance.now();
          if (drewIn !== window.benchFrame) {
            drewIn = window.benchFrame;
            ++window.benchPresented;
          }
          return original.apply(this, args);
        };
      }
    }
    const tick = () => { ++window.benchFrame; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await page.goto(origin + address);
  const firstDraw = await page.waitForFunction(() => window.benchFirstDraw, { timeout: 60000, polling: 50 });
  const firstFrameMs = await firstDraw.jsonValue();
  await sleep(3000);  // the game's player has pressed play by now
  const pid = browser.process().pid;
  const presented = () => page.evaluate(() => window.benchPresented);
  const framesBefore = await presented();
  const before = treeCpuSeconds(pid);
  await sleep(10000);
  const after = treeCpuSeconds(pid);
  const frames = (await presented()) - framesBefore;
  await page.close();
  return { firstFrameMs, cpuMsPerFrame: ((after - before) * 1000) / frames, fps: frames / 10 };
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveStatic(build);
const browser = await launchBrowser();
const results = { game: [], own: [], floor: [] };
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
    `browser CPU ${summary[name].cpuMsPerFrame.toFixed(2)} ms a presented frame at ${summary[name].fps.toFixed(1)} a second`);
}
for (const floor of ["own", "floor"])
  console.log(`game / ${floor}: first frame ${(summary.game.firstFrameMs / summary[floor].firstFrameMs).toFixed(2)}x, ` +
    `browser CPU a frame ${(summary.game.cpuMsPerFrame / summary[floor].cpuMsPerFrame).toFixed(2)}x`);
