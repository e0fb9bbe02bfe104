// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The web build played in Debian's headless chromium, in a phone's viewport with touch.
//   node --test tests/web/browser.test.js     (BORIN_WEB_BUILD: the web build, default build-web;
//                                               BORIN_BUILD: the desktop build, default build)
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import {
  designToPage, launchBrowser, look, openPage, phone, savedSettings, scene, serveStatic, sleep,
  storeSettingsText, waitForEvent,
} from "./harness.js";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = path.resolve(source, process.env.BORIN_WEB_BUILD || "build-web");
const site = path.join(webBuild, "site");
const desktopBuild = path.resolve(source, process.env.BORIN_BUILD || "build");
// A fixed clock: the same course every run, and the same day for the promotion's rotation.
const clock = 1700000000;
const play = { x: 320, y: 590 };  // the menus' play button, in design units

let server, browser;
const routes = {};  // files a test serves beside the build
before(async () => {
  server = await serveStatic(site, routes);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

const gameOver = (e) => e.ev === "crash";
const traceLines = (page) => page.lines.filter((l) => l.startsWith("{") && !l.includes('"ev":"log"'));
const errorLines = (page) => page.trace.filter((e) => e.ev === "log" && e.level === "error").map((e) => e.text);

async function tap(page, point) {
  const at = designToPage(page, point.x, point.y);
  await page.touchscreen.tap(at.x, at.y);
}

// A page of its own profile's origin that the game has started in, on the title screen.
async function start(query = "", device = phone) {
  const page = await openPage(browser, device);
  await page.goto(`${server.origin}/index.html?trace=-&clock=${clock}${query}`);
  await waitForEvent(page, scene("TitleScene"), "title screen");
  return page;
}

// Plays one run: play, then the ball hovers untouched until the first spike ends it.
async function hoverRun(page) {
  const before = page.trace.filter(scene("GameOverScene")).length;
  await tap(page, play);
  await waitForEvent(page, (e) => scene("GameOverScene")(e) && page.trace.filter(scene("GameOverScene")).length > before,
    "game over", 30000);
}

describe("a phone's browser", () => {
  it("plays a run with a finger, from the title to the game over, and keeps the best across a reload", async () => {
    const page = await start("&no-promotion=1");
    await sleep(600);  // the title's buttons fade in
    const title = await look(page);
    assert.equal(title.width, phone.viewport.width * phone.viewport.deviceScaleFactor, "a drawing buffer at the screen's density");
    assert.ok(title.colours > 20, `the title screen is drawn (${title.colours} colours)`);
    assert.ok(title.red > 500, "the title shows the red ball of its logo and the play button");

    await tap(page, play);
    await waitForEvent(page, scene("MainScene"), "play scene");
    await sleep(300);
    const hovering = await look(page);
    assert.ok(hovering.red > 100, "the ball is on screen");

    // Holding lifts the ball; let go, it rises a moment longer on its speed, then falls: its highest
    // point is above where it hovered, and it is seen well below that point afterwards.
    const centre = designToPage(page, 320, 568);
    await page.touchscreen.touchStart(centre.x, centre.y);
    await sleep(400);
    await page.touchscreen.touchEnd();
    let top = hovering, fell = null;
    for (let i = 0; i < 20 && !fell && !page.trace.some(gameOver); ++i) {
      const now = await look(page);
      if (now.red < 50) continue;
      if (now.redY < top.redY) top = now;
      else if (top !== hovering && now.redY > top.redY + 20) fell = now;
      await sleep(80);
    }
    assert.ok(top.redY < hovering.redY - 20, `held, the ball rises (${hovering.redY} -> ${top.redY})`);
    assert.ok(fell, `let go, the ball falls from its highest point (${top.redY})`);

    const crash = await waitForEvent(page, gameOver, "crash", 20000);
    await waitForEvent(page, scene("GameOverScene"), "game-over screen");
    await sleep(800);
    const over = await look(page);
    assert.ok(over.colours > 20, "the game-over screen is drawn");
    const best = page.trace.find((e) => e.ev === "store" && e.key === "score");
    assert.equal(best?.value ?? 0, crash.score, "a run's score is the new best when it beats 0");
    assert.equal(await page.evaluate(() => Module.borinSaves.stored()), true, "the browser has stored it");

    await page.reload();
    page.trace.length = 0;
    await waitForEvent(page, scene("TitleScene"), "title after the reload");
    assert.equal((await savedSettings(page))?.score ?? 0, crash.score, "the saved best came back from the browser's storage");
    assert.deepEqual(page.errors, [], "no console errors");
    assert.deepEqual(errorLines(page), [], "the game logged no errors");
    await page.close();
  });

  it("asks for a rating on the twentieth game over", async () => {
    const page = await start("&no-promotion=1");
    assert.equal(await storeSettingsText(page, '{"retryNum":18}'), true);
    await page.reload();
    page.trace.length = 0;
    await waitForEvent(page, scene("TitleScene"), "title after the reload");
    await sleep(600);
    await hoverRun(page);  // the nineteenth
    assert.ok(!page.trace.some((e) => e.ev === "store" && e.key === "retryNum" && e.value === 0), "no prompt on the nineteenth");
    await sleep(1000);
    await hoverRun(page);  // the twentieth opens the prompt, which starts the count afresh
    await waitForEvent(page, (e) => e.ev === "store" && e.key === "retryNum" && e.value === 0, "the prompt's reset");
    await sleep(800);
    const prompt = await look(page);
    assert.ok(prompt.brightness < 100, `the prompt dims the menu behind it (brightness ${prompt.brightness})`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("sets a damaged settings file aside and starts from the defaults, as on the desktop", async () => {
    const page = await start("&no-promotion=1");
    assert.equal(await storeSettingsText(page, '{"score": 12, "retryNum": '), true);
    await page.reload();
    page.trace.length = 0;
    await waitForEvent(page, scene("TitleScene"), "title after the reload");
    const line = errorLines(page).find((text) => text.includes("settings.json.bad-"));
    assert.ok(line, "the damaged file is set aside: " + errorLines(page).join(" | "));
    const kept = await page.evaluate(() => FS.readdir("/libsdl/borin").filter((n) => n.startsWith("settings.json.bad-")));
    assert.equal(kept.length, 1, "kept beside, never deleted");
    await page.close();
  });

  it("shows Chinese text in Chinese", async () => {
    const shots = {};
    for (const lang of ["en", "zh"]) {
      const page = await start(`&no-promotion=1&lang=${lang}`);
      await sleep(600);
      await tap(page, play);
      await waitForEvent(page, scene("MainScene"), "play scene");
      await sleep(400);
      shots[lang] = await look(page);
      assert.deepEqual(errorLines(page), [], `no font errors in ${lang}`);
      await page.close();
    }
    assert.ok(shots.zh.colours > 20);
    assert.notEqual(shots.zh.brightness, shots.en.brightness, "the hint reads differently in Chinese");
  });

  it("loads and plays from the kept files when the network is gone", async () => {
    const page = await start("&no-promotion=1");
    // The service worker keeps the build's files as the first visit installs it.
    await page.waitForFunction(async () => {
      await navigator.serviceWorker.ready;
      for (const name of await caches.keys()) {
        const kept = await (await caches.open(name)).keys();
        if (kept.some((r) => r.url.includes("game.data"))) return true;
      }
      return false;
    }, { timeout: 30000, polling: 250 });
    server.offline(true);
    try {
      await page.reload();
      page.trace.length = 0;
      await waitForEvent(page, scene("TitleScene"), "title with no network");
      await sleep(600);
      await tap(page, play);
      await waitForEvent(page, scene("MainScene"), "play scene with no network");
      assert.deepEqual(errorLines(page), [], "the game logged no errors");
    } finally {
      server.offline(false);
    }
    await page.close();
  });

  it("plays the same run as the desktop for the same options and clock", async () => {
    const options = { device: "iphone", seconds: 8, clock, fps: 60 };
    const desktop = execFileSync(path.join(desktopBuild, "borin"), ["--headless", "--autoplay", "--no-promotion",
      "--trace", "-", ...Object.entries(options).flatMap(([k, v]) => [`--${k}`, String(v)])], { encoding: "utf8" })
      .split("\n").filter((l) => l.startsWith("{") && !l.includes('"ev":"log"'));
    const page = await openPage(browser, phone);
    const query = Object.entries(options).map(([k, v]) => `${k}=${v}`).join("&");
    await page.goto(`${server.origin}/index.html?trace=-&autoplay=1&no-promotion=1&${query}`);
    await page.waitForFunction(() => window.Module && Module.borinExitStatus !== undefined, { timeout: 90000 });
    assert.equal(await page.evaluate(() => Module.borinExitStatus), 0);
    assert.ok(desktop.length > 5, "the desktop's run has events to compare");
    assert.deepEqual(traceLines(page), desktop);
    await page.close();
  });
});

describe("the promotion in a browser", () => {
  let promo, port, pageOrigin;
  before(async () => {
    const program = path.join(desktopBuild, "tools/promo-server/borin-promo-server");
    pageOrigin = server.origin;
    promo = spawn(program, ["--port", "0", "--allow-origin", pageOrigin], { stdio: ["ignore", "pipe", "pipe"] });
    port = await new Promise((resolve, reject) => {
      let text = "";
      const seen = (chunk) => {
        text += chunk;
        const found = text.match(/on http:\/\/127\.0\.0\.1:(\d+)/);
        if (found) resolve(Number(found[1]));
      };
      promo.stdout.on("data", seen);
      promo.stderr.on("data", seen);
      promo.on("exit", (code) => reject(new Error(`the promotion service exited (${code}): ${text}`)));
    });
  });
  after(() => promo?.kill("SIGTERM"));

  it("shows the overlay on the second visit, fetched from the local service", async () => {
    const config = JSON.stringify({ PROMO_HOST_IP: `127.0.0.1:${port}`, PROMO_HOST_DOMAIN: `127.0.0.1:${port}` });
    routes["/promo-config.json"] = { type: "application/json", body: config };
    const page = await start("&config=promo-config.json");
    await sleep(1500);
    assert.ok(!page.trace.some((e) => e.ev === "http"), "the first launch asks for nothing");
    await page.reload();
    page.trace.length = 0;
    await waitForEvent(page, (e) => e.ev === "overlay" && e.state === "shown", "the promotion overlay", 30000);
    await sleep(800);
    const overlay = await look(page);
    assert.ok(overlay.colours > 20, "the promotion's picture is drawn");
    assert.deepEqual(page.errors, [], "no console errors");
    assert.deepEqual(errorLines(page), [], "the game logged no errors");
    await page.close();
  });
});

describe("redirects the promotion meets in a browser", () => {
  // The list and its picture come from the page's own server; `other` stands for another host and
  // serves the picture to any page, so only the game's own rule can refuse it. Both count visitors.
  let other;
  const hits = {};
  const counted = (name, answer) => (req, res) => {
    hits[name] = (hits[name] || 0) + 1;
    answer(req, res);
  };
  const redirect = (to) => (req, res) => {
    res.writeHead(302, { Location: to, "Cache-Control": "no-store" });
    res.end();
  };
  const list = (picture) => (req, res) => {
    res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" });
    res.end(JSON.stringify({ ret: 0, msg: [{ appName: "Sibling", imgName: "/harbisle/picture.png", downFileLink: picture,
      link_android: "https://example.org/a", link_ios: "https://example.org/i" }] }));
  };
  const picture = fs.readFileSync(path.join(site, "icons/borin-512.png"));
  before(async () => {
    other = await serveStatic(site, {
      "/picture.png": counted("other", (req, res) => {
        res.writeHead(200, { "Content-Type": "image/png", "Access-Control-Allow-Origin": "*", "Cache-Control": "no-store" });
        res.end(picture);
      }),
    });
  });
  after(() => other?.stop());

  // The second visit of a fresh profile, whose promotion asks the page's own server; resolves on
  // the log line that names the refusal.
  async function visitUntil(refusal) {
    const host = new URL(server.origin).host;
    routes["/promo-config.json"] = { type: "application/json", body: JSON.stringify({ PROMO_HOST_IP: host, PROMO_HOST_DOMAIN: host }) };
    for (const key of Object.keys(hits)) delete hits[key];
    const page = await start("&config=promo-config.json");
    await sleep(1500);
    await page.reload();
    page.trace.length = 0;
    await waitForEvent(page, (e) => e.ev === "log" && e.text.includes(refusal), refusal, 30000);
    await sleep(1000);
    assert.ok(!page.trace.some((e) => e.ev === "overlay"), "no promotion is shown");
    return page;
  }

  it("sends the list's form nowhere but where it was sent", async () => {
    routes["/harbisle/Network.php"] = counted("list", redirect("/harbisle/moved"));
    routes["/harbisle/moved"] = counted("moved", list(`${server.origin}/promo/picture.png`));
    const page = await visitUntil("a form follows no redirect");
    assert.ok(hits.list >= 1, "the form was sent");
    assert.equal(hits.moved, undefined, "nothing reached the redirect's target");
    await page.close();
  });

  it("refuses a picture that a redirect took to another host", async () => {
    routes["/harbisle/Network.php"] = counted("list", list(`${server.origin}/promo/picture.png`));
    routes["/promo/picture.png"] = counted("redirect", redirect(`${other.origin}/picture.png`));
    const page = await visitUntil("redirect to another host refused");
    assert.ok(hits.redirect >= 1 && hits.other >= 1, "the browser followed the redirect, and the game refused what it found");
    await page.close();
  });
});
