// The web build against a score service on 127.0.0.1, as web.sh --score-server builds and serves it:
// the service (the desktop build's borin-scores, answering the page's origin only) named by the
// build's setting, the page from its site folder under its own policy. A run played by touch in a
// phone's browser, at the browser's own frame times, is replayed by the service to the same score,
// and the player is then on the board. And the recorded runs of tests/runs/ replayed by the
// browser's build under node reach the desktop's scores.
//   node --test tests/web/scores.test.js     (BORIN_WEB_BUILD, BORIN_BUILD as for browser.test.js)
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import {
  designToPage, freePort, launchBrowser, openPage, phone, pixelOf, refused, savedSettings, scene, screenshotPixels, sleep,
  startWebSh, waitForEvent,
} from "./harness.js";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = path.resolve(source, process.env.BORIN_WEB_BUILD || "build-web");
const desktopBuild = path.resolve(source, process.env.BORIN_BUILD || "build");
const play = { x: 320, y: 590 };
const leaderboard = { x: 320, y: 150 };

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function tap(page, point) {
  const at = designToPage(page, point.x, point.y);
  await page.touchscreen.tap(at.x, at.y);
}

// The red, green and blue that a screenshot of the page shows at a point of the design area.
function colourAt(page, shot, x, y) {
  const at = designToPage(page, x, y);
  const scale = shot.width / page.viewport().width;
  return pixelOf(shot, Math.round(at.x * scale), Math.round(at.y * scale));
}
const lightness = ([r, g, b]) => r + g + b;

describe("the score service from a phone's browser", () => {
  let web, pagePort, scorePort, data;
  before(async () => {
    pagePort = await freePort();
    scorePort = await freePort();
    // The scores of this test alone, not those of earlier runs of web.sh.
    data = fs.mkdtempSync(path.join(os.tmpdir(), "borin-scores-"));
    web = await startWebSh(source, ["--score-server", "--port", String(pagePort), "--score-port", String(scorePort),
      "--score-data", data, "--build-dir", webBuild, "--desktop-build", desktopBuild], pagePort);
  });
  after(async () => {
    await web?.stop();
    if (data) fs.rmSync(data, { recursive: true, force: true });
  });

  it("replays a new best's run to the score the page saw and shows the player on the board", async () => {
    const service = `http://127.0.0.1:${scorePort}`;
    const page = await openPage(browser, phone);
    await page.evaluateOnNewDocument(() => {
      window.refused = [];
      document.addEventListener("securitypolicyviolation", (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
    });
    await page.goto(`${web.origin}/index.html?trace=-`);
    await waitForEvent(page, scene("TitleScene"), "title screen");
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
    assert.match(policy, new RegExp(`connect-src 'self' ${service};`), "the policy lets the page reach the build's service alone");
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
    await waitForEvent(page, (e) => e.ev === "http" && e.method === "POST" && e.url === `${service}/runs`, "the run sent");

    let entries = [];
    for (let i = 0; i < 100 && entries.length === 0; ++i) {
      await sleep(100);
      entries = (await (await fetch(`${service}/board`)).json()).allTime;
    }
    const name = (await savedSettings(page)).playerName;
    assert.match(name, /^[A-Z][a-z]+ [A-Z][a-z]+$/);
    assert.deepEqual(entries, [{ name, score: crash.score }], "the service scored the run as the page did");
    assert.ok(crash.score > 0, "a new best");

    // The menu takes touches once its buttons have come in.
    await sleep(1000);
    const menu = await screenshotPixels(page);
    await tap(page, leaderboard);
    await waitForEvent(page, (e) => e.ev === "http" && e.method === "GET" && e.url.startsWith(`${service}/board`), "the board asked for");
    await sleep(800);
    const shown = await screenshotPixels(page);
    assert.ok(colourAt(page, shown, 320, 568).every((c) => c > 225), "the board's light card is up");
    assert.ok(lightness(colourAt(page, shown, 10, 1126)) < lightness(colourAt(page, menu, 10, 1126)) - 60,
      "the board dims the menu around its card");
    assert.deepEqual(await page.evaluate(() => window.refused), [], "the policy refused nothing");
    const lines = page.trace.filter((e) => e.ev === "log" && e.level === "error").map((e) => e.text);
    assert.deepEqual(lines, [], "the game logged no errors");
    assert.deepEqual(page.errors, [], "no console errors");
    await page.close();
  });

  it("stops the score service with the page's server", async () => {
    await web.stop();
    web = undefined;
    assert.ok(await refused(pagePort), "the page's server stopped");
    assert.ok(await refused(scorePort), "the score service stopped with it");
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
