// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What only a browser page meets, in Debian's headless chromium: a tab put in the background, a
// download in place of a share sheet, and answers larger than the game takes.
//   node --test tests/web/page-edges.test.js  (BORIN_WEB_BUILD: the web build, default build-web)
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import {
  designToPage, launchBrowser, openPage, phone, pixelOf, scene, screenshotPixels, serveStatic, sleep, waitForEvent,
} from "./harness.js";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = path.resolve(source, process.env.BORIN_WEB_BUILD || "build-web");
const clock = 1700000000;
const play = { x: 320, y: 590 };   // the menus' play button, in design units
const share = { x: 444, y: 150 };  // the game-over screen's share button

let server, browser;
const routes = {};
before(async () => {
  server = await serveStatic(path.join(webBuild, "site"), routes);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function start(query) {
  const page = await openPage(browser, phone);
  await page.goto(`${server.origin}/index.html?trace=-&clock=${clock}${query}`);
  await waitForEvent(page, scene("TitleScene"), "title screen");
  await sleep(600);  // the title's buttons fade in
  return page;
}

async function tap(page, point) {
  const at = designToPage(page, point.x, point.y);
  await page.touchscreen.tap(at.x, at.y);
}

// The page as the browser shows it when the player switches to another tab, or back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// The colour the page shows at a point of the design area.
async function colourAt(page, point) {
  const at = designToPage(page, point.x, point.y);
  const [r, g, b] = pixelOf(await screenshotPixels(page, { x: at.x, y: at.y, width: 1, height: 1 }), 0, 0);
  return { r, g, b };
}

const crashed = (e) => e.ev === "crash";
const errorLines = (page) => page.trace.filter((e) => e.ev === "log" && e.level === "error").map((e) => e.text);

describe("a page in the background", () => {
  it("pauses the run while hidden and goes on at a touch once it is back", async () => {
    const page = await start("&no-promotion=1");
    await tap(page, play);
    await waitForEvent(page, scene("MainScene"), "play scene");
    await setHidden(page, true);
    // Untouched, the ball meets the first spike some 3.5 s into a run: a run that went on would end.
    await sleep(5000);
    assert.ok(!page.trace.some(crashed), "no crash while hidden");
    assert.ok(!page.trace.some((e) => e.ev === "score"), "no score made up while hidden");

    await setHidden(page, false);
    await sleep(4000);
    assert.ok(!page.trace.some(crashed), "back, it stays paused until a touch");
    await tap(page, { x: 320, y: 568 });
    await waitForEvent(page, crashed, "the crash once the run goes on", 15000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("the share button in a browser with no share sheet", () => {
  it("downloads the picture and says so in a notice", async () => {
    const page = await start("&no-promotion=1");
    const sheet = await page.evaluate(() => Boolean(navigator.canShare && navigator.share));
    assert.equal(sheet, false, "this browser has no share sheet, so the picture is downloaded");
    await tap(page, play);
    await waitForEvent(page, scene("GameOverScene"), "game over", 30000);
    await sleep(1500);  // the menu's buttons come in
    const band = { x: 20, y: 1136 - 24 - 32 };  // the notice's band, left of any text
    const before = await colourAt(page, band);
    await tap(page, share);
    await waitForEvent(page, (e) => e.ev === "log" && e.text.includes("share picture downloaded"), "the download");
    await sleep(200);
    const during = await colourAt(page, band);
    assert.ok(during.r + during.g + during.b < (before.r + before.g + before.b) / 2,
      `a dark notice band over the menu (${JSON.stringify(before)} -> ${JSON.stringify(during)})`);
    assert.deepEqual(errorLines(page), []);
    await page.close();
  });
});

describe("answers larger than the game takes", () => {
  // A list that would show a promotion, padded past the 256 KiB a list answer may have.
  const list = JSON.stringify({ ret: 0, msg: [{ appName: "Sibling", imgName: "/harbisle/picture.png",
    downFileLink: "/promo/picture.png", link_android: "https://example.org/a", link_ios: "https://example.org/i" }] }) +
    " ".repeat(300 * 1024);
  const cases = [
    { what: "announced by its length", answer: (req, res) => {
      res.writeHead(200, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(list), "Cache-Control": "no-store" });
      res.end(list);
    } },
    { what: "sent in chunks of unknown length", answer: (req, res) => {
      res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" });
      for (let at = 0; at < list.length; at += 16384) res.write(list.slice(at, at + 16384));
      res.end();
    } },
  ];
  for (const c of cases) {
    it(`refuses a list answer ${c.what}`, async () => {
      const host = new URL(server.origin).host;
      // The build names no promotion service: the page's own settings file turns it on, at its own server.
      routes["/promo-config.json"] = { type: "application/json",
        body: JSON.stringify({ PROMOTION: true, PROMO_HOST_IP: host, PROMO_HOST_DOMAIN: host }) };
      routes["/harbisle/Network.php"] = c.answer;
      routes["/promo/picture.png"] = { type: "image/png", body: fs.readFileSync(path.join(webBuild, "site", "icons/borin-512.png")) };
      const page = await start("&config=promo-config.json");
      await sleep(1500);
      await page.reload();  // the first launch asks for nothing
      page.trace.length = 0;
      await waitForEvent(page, (e) => e.ev === "log" && e.text.includes("response larger than 262144 bytes"), "the refusal", 30000);
      await sleep(1000);
      assert.ok(!page.trace.some((e) => e.ev === "overlay"), "no promotion is shown");
      await page.close();
    });
  }
});
