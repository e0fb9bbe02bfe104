// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web build on what a player holds, in Debian's headless chromium: a desktop browser with a
// keyboard, a phone by touch (upright and sideways), tablets of two shapes, damaged saves in the
// browser's storage and a browser that asks for less motion.
//   node --test tests/web/devices.test.js    (BORIN_WEB_BUILD: the web build, default build-web;
//                                             BORIN_WEB_SCREENSHOTS: a folder to leave the tablet's
//                                             and the sideways phone's pictures in)
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import {
  designToPage, desktop, launchBrowser, look, openPage, phone, pixelOf, scene, screenshotPixels, serveStatic, sleep,
  storeSettingsText, waitForEvent,
} from "./harness.js";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = path.resolve(source, process.env.BORIN_WEB_BUILD || "build-web");
const shots = process.env.BORIN_WEB_SCREENSHOTS;
const clock = 1700000000;
const play = { x: 320, y: 590 };  // the menus' play button, in the 640 x 1136 design

const touchDevice = (width, height, deviceScaleFactor = 2) => ({
  viewport: { width, height, deviceScaleFactor, isMobile: true, hasTouch: true },
  userAgent: phone.userAgent,
});
const uprightTablet = touchDevice(768, 1024);
const twoThreeTablet = touchDevice(800, 1200);
const sideways = { ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width };

let server, browser;
before(async () => {
  server = await serveStatic(path.join(webBuild, "site"));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A page started on its title screen, its log in the trace (the pauses among it).
async function start(device, query = "") {
  const page = await openPage(browser, device);
  await page.goto(`${server.origin}/index.html?trace=-&verbose=1&no-promotion=1&clock=${clock}${query}`);
  await waitForEvent(page, scene("TitleScene"), "title screen");
  await sleep(600);  // the title's buttons fade in
  return page;
}

const logged = (page, prefix) => page.trace.filter((e) => e.ev === "log" && e.text.startsWith(prefix));
const pauses = (page) => logged(page, "paused");
const goneOn = (page) => logged(page, "going on");
const scores = (page) => page.trace.filter((e) => e.ev === "score").length;
const exited = (page) => page.evaluate(() => Module.borinExitStatus !== undefined);

async function waitForLog(page, prefix, what) {
  return waitForEvent(page, (e) => e.ev === "log" && e.text.startsWith(prefix), what, 10000);
}

// The request to turn the phone upright, as the page shows it: its text, or null while hidden.
async function uprightNote(page) {
  return page.evaluate(() => {
    const note = document.getElementById("upright");
    return note && note.offsetWidth > 0 && note.offsetHeight > 0 ? note.textContent : null;
  });
}

// How much of the page's left column and top row is black: a letterbox's bands are.
async function blackEdges(page) {
  const shot = await screenshotPixels(page);
  const dark = (points) => points.filter(([x, y]) => pixelOf(shot, x, y).reduce((sum, c) => sum + c) < 30).length / points.length;
  return { left: dark(Array.from({ length: shot.height }, (_, y) => [2, y])),
           top: dark(Array.from({ length: shot.width }, (_, x) => [x, 2])) };
}

async function keepShot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

async function tap(page, point, design) {
  const at = designToPage(page, point.x, point.y, design);
  await page.touchscreen.tap(at.x, at.y);
}

describe("a desktop browser with a keyboard", () => {
  it("never ends the game at Escape: not on the title, a pause or the rating prompt; a click then plays", async () => {
    const page = await start(desktop);
    await page.keyboard.press("Escape");
    await sleep(300);
    assert.equal(await exited(page), false, "Escape on the title");
    assert.deepEqual(pauses(page), [], "a menu has no run to pause");

    const at = designToPage(page, play.x, play.y);
    await page.mouse.click(at.x, at.y);
    await waitForEvent(page, scene("MainScene"), "play scene after a click");
    await page.keyboard.press("Escape");
    await waitForLog(page, "paused (the player)", "Escape's pause");
    await page.keyboard.press("Escape");
    await sleep(300);
    assert.equal(await exited(page), false, "Escape on the pause");
    assert.deepEqual(goneOn(page), [], "nor does it go on");
    await page.keyboard.press("KeyQ");
    await waitForLog(page, "going on (the player)", "a letter going on");

    // The twentieth game over opens the rating prompt, which Escape closes.
    assert.equal(await storeSettingsText(page, '{"retryNum":19}'), true);
    await page.reload();
    page.trace.length = 0;
    await waitForEvent(page, scene("TitleScene"), "title after the reload");
    await sleep(600);
    await page.mouse.click(at.x, at.y);
    await waitForEvent(page, scene("GameOverScene"), "game over", 30000);
    await waitForEvent(page, (e) => e.ev === "store" && e.key === "retryNum" && e.value === 0, "the prompt");
    await sleep(800);
    const prompt = (await look(page)).brightness;
    await page.keyboard.press("Escape");
    await sleep(400);
    const menu = (await look(page)).brightness;
    assert.ok(menu > prompt * 1.3, `Escape closed the prompt, which dims the menu (${prompt} -> ${menu})`);
    assert.equal(await exited(page), false, "Escape on the prompt");
    await page.keyboard.press("Escape");
    await sleep(300);
    assert.equal(await exited(page), false, "Escape on the game-over menu");
    const runs = page.trace.filter(scene("MainScene")).length;
    await page.mouse.click(at.x, at.y);
    await waitForEvent(page, () => page.trace.filter(scene("MainScene")).length > runs, "a run after the prompt");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("names the keys on a pause, in English and Chinese, and no Escape to quit", async () => {
    for (const [lang, hint] of [["en", "Click or press a key to go on"], ["zh", "点击或按任意键继续"]]) {
      const page = await start(desktop, `&lang=${lang}`);
      await page.keyboard.press("Enter");
      await waitForEvent(page, scene("MainScene"), "play scene after Return");
      await page.keyboard.press("KeyP");
      const paused = await waitForLog(page, "paused (the player)", "P's pause");
      assert.equal(paused.text, `paused (the player): ${hint}`, lang);
      await page.close();
    }
  });

  it("shows no request to turn the screen in a window wider than tall, and plays on", async () => {
    const page = await start(desktop);
    await sleep(500);
    assert.equal(await uprightNote(page), null);
    assert.deepEqual(pauses(page), []);
    await page.close();
  });
});

describe("a phone's browser, by touch", () => {
  it("asks for the phone upright while it is held sideways, paused; upright again it waits for a tap", async () => {
    const page = await start(phone);
    assert.equal(await uprightNote(page), null, "upright, no request");
    await tap(page, play);
    await waitForEvent(page, scene("MainScene"), "play scene");

    await page.setViewport(sideways);
    const paused = await waitForLog(page, "paused (the window's focus)", "the sideways pause");
    assert.equal(paused.text, "paused (the window's focus): Tap to go on", "the pause names a tap");
    assert.equal(await uprightNote(page), "Turn your phone upright to play");
    await sleep(300);
    await keepShot(page, "phone-sideways.png");
    const before = scores(page);
    await sleep(3500);
    assert.equal(scores(page), before, "no score while sideways");

    await page.setViewport(phone.viewport);
    await sleep(300);
    assert.equal(await uprightNote(page), null, "upright again, the request is gone");
    await sleep(3200);
    assert.equal(scores(page), before, "still paused, upright again");
    assert.deepEqual(goneOn(page), []);
    await tap(page, { x: 320, y: 568 });
    await waitForLog(page, "going on (the player)", "a tap going on");
    await waitForEvent(page, () => scores(page) > before, "scores after the tap", 8000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("draws at most two pixels to a CSS pixel, and a tap still lands where it is", async () => {
    for (const [ratio, drawn] of [[3, 2], [1.5, 1.5], [1, 1]]) {
      const page = await start({ ...phone, viewport: { ...phone.viewport, deviceScaleFactor: ratio } });
      const [width, cssWidth] = await page.evaluate(() => {
        const canvas = document.querySelector("canvas");
        return [canvas.width, canvas.clientWidth];
      });
      assert.equal(width, Math.round(cssWidth * drawn), `the drawing buffer at a pixel ratio of ${ratio}`);
      await tap(page, play);
      await waitForEvent(page, scene("MainScene"), `play scene at a pixel ratio of ${ratio}`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it("asks in Chinese, paused from the start, when the game starts sideways", async () => {
    const page = await openPage(browser, { ...phone, viewport: sideways });
    await page.goto(`${server.origin}/index.html?trace=-&verbose=1&no-promotion=1&lang=zh`);
    await waitForEvent(page, scene("TitleScene"), "title screen");
    await waitForLog(page, "paused (the window's focus): 轻触继续", "the pause from the start");
    assert.equal(await uprightNote(page), "请竖握手机继续游戏");
    await page.close();
  });
});

describe("tablets", () => {
  it("fills an upright tablet with the iPad's design, routed as the web's; a 2:3 one and device= keep the phone's", async () => {
    const filled = await start(uprightTablet);
    const edges = await blackEdges(filled);
    assert.ok(edges.left < 0.05 && edges.top < 0.05, `no letterbox at 768x1024 (${JSON.stringify(edges)})`);
    await keepShot(filled, "tablet-title.png");
    // A run to its game over calls what the web calls: no iPad advert, no iPad sibling queries.
    await filled.keyboard.press("Enter");
    await waitForEvent(filled, scene("GameOverScene"), "game over", 30000);
    await sleep(500);
    const ipadCalls = filled.trace.filter((e) => e.ev === "host" &&
      ["showInterstitial", "submitLeaderboard1", "getMarloInfo"].includes(e.method));
    assert.deepEqual(ipadCalls, [], "no iPad host call");
    await filled.close();

    for (const [what, device, query] of [["a 2:3 tablet", twoThreeTablet, ""],
                                         ["device=iphone at 768x1024", uprightTablet, "&device=iphone"]]) {
      const page = await start(device, query);
      const bands = await blackEdges(page);
      assert.ok(bands.left > 0.95, `${what}: the phone's layout between side bands (${JSON.stringify(bands)})`);
      await page.close();
    }
  });
});

describe("the browser's storage", () => {
  // Made in the page, where IndexedDB keeps a Date as a Date.
  const damaged = [
    { what: "a record of the wrong type", kind: "wrong type" },
    { what: "a settings record replaced by a plain string", kind: "plain string" },
  ];
  for (const { what, kind } of damaged) {
    it(`sets ${what} aside, names it, and keeps the options of the page's address`, async () => {
      const page = await start(phone);
      assert.equal(await storeSettingsText(page, '{"score": 7}'), true);
      await page.evaluate(async (made) => {
        const db = await new Promise((resolve, reject) => {
          const open = indexedDB.open("/libsdl/borin");
          open.onsuccess = () => resolve(open.result);
          open.onerror = () => reject(open.error);
        });
        const transaction = db.transaction(["FILE_DATA"], "readwrite");
        const record = made === "plain string" ? "not a record" : { timestamp: new Date(), mode: 33188, contents: 42 };
        transaction.objectStore("FILE_DATA").put(record, "/libsdl/borin/settings.json");
        await new Promise((resolve) => { transaction.oncomplete = resolve; });
        db.close();
      }, kind);
      page.lines.length = 0;
      page.trace.length = 0;
      await page.reload();
      await waitForEvent(page, scene("TitleScene"), "the trace of the page's address after the reload");
      const named = page.lines.find((line) => line.includes("settings.json") && line.includes("set aside as"));
      assert.ok(named, "the record is named: " + page.lines.slice(0, 5).join(" | "));
      const kept = await page.evaluate(() => FS.readdir("/libsdl/borin").filter((n) => n.startsWith("settings.json.bad-")));
      assert.equal(kept.length, 1, "kept beside, never deleted");

      page.lines.length = 0;
      page.trace.length = 0;
      await page.reload();
      await waitForEvent(page, scene("TitleScene"), "title on the next visit");
      assert.ok(!page.lines.some((line) => line.includes("set aside")), "set aside once, and kept as a plain file");
      assert.equal((await page.evaluate(() => FS.readdir("/libsdl/borin"))).filter((n) => n.includes(".bad-")).length, 1);
      await page.close();
    });
  }
});

describe("a browser that asks for less motion", () => {
  // The title's buttons shake every three seconds; with reduced motion they stand still.
  async function framesOnTitle(reduce) {
    const page = await openPage(browser, phone);
    await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: reduce ? "reduce" : "no-preference" }]);
    await page.goto(`${server.origin}/index.html?trace=-&no-promotion=1&clock=${clock}`);
    await waitForEvent(page, scene("TitleScene"), "title screen");
    await sleep(1000);
    const seen = new Set();
    for (let i = 0; i < 28; ++i) {
      seen.add(await page.screenshot({ encoding: "base64" }));
      await sleep(120);
    }
    await page.close();
    return seen.size;
  }

  it("gets the game's reduced motion: the title's buttons never shake", async () => {
    assert.ok(await framesOnTitle(false) > 1, "the buttons shake as a rule");
    assert.equal(await framesOnTitle(true), 1, "with reduced motion the title stands still");
  });
});
