// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web build and a score service on 127.0.0.1 (the desktop build's borin-scores, answering the
// page's origin only): a run played by touch in a phone's browser, at the browser's own frame times,
// is replayed by the service to the same score, and the player is then on the board. And the
// recorded runs of tests/runs/ replayed by the browser's build under node reach the desktop's scores.
//   node --test tests/web/scores.test.js     (BORIN_WEB_BUILD, BORIN_BUILD as for browser.test.js)
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { designToPage, launchBrowser, look, openPage, phone, savedSettings, scene, serveStatic, sleep, waitForEvent } from "./harness.js";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = path.resolve(source, process.env.BORIN_WEB_BUILD || "build-web");
const desktopBuild = path.resolve(source, process.env.BORIN_BUILD || "build");
const play = { x: 320, y: 590 };
const leaderboard = { x: 320, y: 150 };

let server, browser, service, port, data;
const routes = {};
before(async () => {
  server = await serveStatic(webBuild, routes);
  browser = await launchBrowser();
  data = fs.mkdtempSync(path.join(os.tmpdir(), "borin-scores-"));
  service = spawn(path.join(desktopBuild, "tools/scores/borin-scores"),
    ["--port", "0", "--allow-origin", server.origin, "--database", data, "--resources", source],
    { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  port = await new Promise((resolve, reject) => {
    const seen = (chunk) => {
      log += chunk;
      const found = log.match(/on http:\/\/127\.0\.0\.1:(\d+)/);
      if (found) resolve(Number(found[1]));
    };
    service.stdout.on("data", seen);
    service.stderr.on("data", seen);
    service.on("exit", (code) => reject(new Error(`borin-scores exited (${code}): ${log}`)));
  });
  routes["/scores-config.json"] = { type: "application/json", body: JSON.stringify({ SCORE_SERVER: `http://127.0.0.1:${port}` }) };
});
after(async () => {
  service?.kill("SIGTERM");
  await browser?.close();
  await server?.stop();
  if (data) fs.rmSync(data, { recursive: true, force: true });
});

async function tap(page, point) {
  const at = designToPage(page, point.x, point.y);
  await page.touchscreen.tap(at.x, at.y);
}

async function board() {
  const res = await fetch(`http://127.0.0.1:${port}/board`);
  return res.json();
}

describe("the score service from a phone's browser", () => {
  it("replays a new best's run to the score the page saw and shows the player on the board", async () => {
    const page = await openPage(browser, phone);
    await page.goto(`${server.origin}/index.html?trace=-&no-promotion=1&config=scores-config.json`);
    await waitForEvent(page, scene("TitleScene"), "title screen");
    // Held a moment, then let go: the ball rises, falls, and meets the course.
    await tap(page, play);
    await waitForEvent(page, scene("MainScene"), "the run");
    await sleep(1200);
    const at = designToPage(page, 320, 568);
    await page.touchscreen.touchStart(at.x, at.y);
    await sleep(300);
    await page.touchscreen.touchEnd();
    const crash = await waitForEvent(page, (e) => e.ev === "crash", "the crash", 30000);
    await waitForEvent(page, scene("GameOverScene"), "game over");
    await waitForEvent(page, (e) => e.ev === "http" && e.method === "POST" && e.url.endsWith("/runs"), "the run sent");

    let entries = [];
    for (let i = 0; i < 100 && entries.length === 0; ++i) {
      await sleep(100);
      entries = (await board()).allTime;
    }
    const name = (await savedSettings(page)).playerName;
    assert.match(name, /^[A-Z][a-z]+ [A-Z][a-z]+$/);
    assert.deepEqual(entries, [{ name, score: crash.score }], "the service scored the run as the page did");
    assert.ok(crash.score > 0, "a new best");

    // The menu takes touches once its buttons have come in.
    await sleep(1000);
    const menu = await look(page);
    await tap(page, leaderboard);
    await waitForEvent(page, (e) => e.ev === "http" && e.method === "GET" && e.url.includes("/board"), "the board asked for");
    await sleep(800);
    const shown = await look(page);
    assert.ok(shown.brightness < menu.brightness - 10, "the board dims the menu around its plate");
    const lines = page.trace.filter((e) => e.ev === "log" && e.level === "error").map((e) => e.text);
    assert.deepEqual(lines, [], "the game logged no errors");
    await page.close();
  });
});

describe("the recorded runs in the browser's build", () => {
  it("replay under node to the scores the desktop's build reaches and the players saw", () => {
    const runs = fs.readdirSync(path.join(source, "tests/runs")).filter((f) => f.endsWith(".json")).sort()
      .map((f) => path.join(source, "tests/runs", f));
    const scores = (program, args) => execFileSync(program, [...args, source, ...runs], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] })
      .trim().split("\n");
    const browser = scores(process.execPath, [path.join(webBuild, "replay.js")]);
    const desktop = scores(path.join(desktopBuild, "tools/replay/borin-replay"), []);
    const seen = runs.map((f) => `${f} ${JSON.parse(fs.readFileSync(f, "utf8")).score}`);
    assert.deepEqual(browser, seen);
    assert.deepEqual(desktop, seen);
  });
});
