// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the browser tests share: a static server for the build on 127.0.0.1, Debian's chromium
// started headless with a fresh profile, a phone's viewport, and the game's trace off the console.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".jpg": "image/jpeg", ".svg": "image/svg+xml", ".ttf": "font/ttf", ".css": "text/css",
};

// Serves `root` on a free port of 127.0.0.1; `routes` maps a path to {type, body} served instead.
// stop() closes it; offline(true) makes every request fail, as a machine with no network would.
export async function serveStatic(root, routes = {}) {
  let down = false;
  const server = http.createServer((req, res) => {
    if (down) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, "http://127.0.0.1");
    const route = routes[url.pathname];
    if (route) {
      res.writeHead(200, { "Content-Type": route.type, "Cache-Control": "no-store" });
      res.end(route.body);
      return;
    }
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ""));
    const target = file.endsWith(path.sep) || url.pathname === "/" ? path.join(file, "index.html") : file;
    fs.readFile(target, (error, body) => {
      if (error) {
        res.writeHead(404, { "Content-Type": "text/plain" });
        res.end("not found");
        return;
      }
      res.writeHead(200, { "Content-Type": types[path.extname(target)] || "application/octet-stream" });
      res.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    offline(value) { down = value; },
    stop() { return new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }); },
  };
}

// Debian's chromium, headless, with a profile of its own that lives as long as the browser.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "borin-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.BORIN_CHROMIUM || "/usr/bin/chromium",
    headless: false,  // --headless is among the arguments, as chromium itself takes it
    userDataDir: profile,
    args,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export const phone = {
  viewport: { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/156.0.0.0 Mobile Safari/537.36",
};
export const tablet = {
  viewport: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel Tablet) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/156.0.0.0 Safari/537.36",
};
export const desktop = {
  viewport: { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  userAgent: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36",
};

// A page in `device`'s shape that keeps what the console says: `trace` the game's trace events,
// `errors` every console error and uncaught exception, `lines` everything.
export async function openPage(browser, device) {
  const page = await browser.newPage();
  await page.emulate(device);
  page.trace = [];
  page.errors = [];
  page.lines = [];
  page.on("console", (message) => {
    const text = message.text();
    page.lines.push(text);
    if (message.type() === "error") page.errors.push(text);
    if (message.type() === "log" && text.startsWith("{")) {
      try {
        page.trace.push(JSON.parse(text));
      } catch {
        page.errors.push("not a trace line: " + text);
      }
    }
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  return page;
}

// Waits until the trace holds an event that `match` accepts; returns it.
export async function waitForEvent(page, match, what, timeoutMs = 30000) {
  const start = Date.now();
  for (;;) {
    const found = page.trace.find(match);
    if (found) return found;
    if (Date.now() - start > timeoutMs) {
      throw new Error(`no ${what} in the trace after ${timeoutMs} ms; last lines:\n` + page.lines.slice(-15).join("\n"));
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export const scene = (name) => (e) => e.ev === "scene" && e.name === name;
