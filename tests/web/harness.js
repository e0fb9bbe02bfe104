// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the browser tests share: a static server for the build on 127.0.0.1, web.sh serving a build
// against local services, Debian's chromium started headless with a fresh profile, a phone's
// viewport, and the game's trace off the console.
import { spawn } from "node:child_process";
import http from "node:http";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".jpg": "image/jpeg", ".svg": "image/svg+xml", ".ttf": "font/ttf", ".css": "text/css",
};

// Serves `root` on a free port of 127.0.0.1; `routes` maps a path to {type, body} served instead,
// or to a function (req, res) that answers it. stop() closes it; offline(true) makes every request
// fail, as a machine with no network would; `asked` holds the path of every request answered.
export async function serveStatic(root, routes = {}) {
  let down = false;
  const asked = [];
  const server = http.createServer((req, res) => {
    if (down) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, "http://127.0.0.1");
    asked.push(url.pathname);
    const route = routes[url.pathname];
    if (typeof route === "function") {
      route(req, res);
      return;
    }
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
    asked,
    offline(value) { down = value; },
    stop() { return new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }); },
  };
}

// A port of 127.0.0.1 that nothing listens on.
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Whether a connection to `port` of 127.0.0.1 is refused: nothing listens there any more.
export const refused = (port) => new Promise((resolve) => {
  const socket = net.connect(port, "127.0.0.1");
  socket.on("connect", () => { socket.destroy(); resolve(false); });
  socket.on("error", () => resolve(true));
});

// scripts/web.sh with `args` (which name --port `pagePort`), from the build to the page's server
// on 127.0.0.1:`pagePort`; resolves once it serves, and stop() ends it with SIGTERM, as Ctrl+C would.
export async function startWebSh(source, args, pagePort) {
  const web = spawn(path.join(source, "scripts/web.sh"), args, { stdio: ["ignore", "pipe", "pipe"], detached: true });
  let output = "";
  await new Promise((resolve, reject) => {
    const seen = (chunk) => {
      output += chunk;
      if (output.includes(`on http://127.0.0.1:${pagePort}/`)) resolve();
    };
    web.stdout.on("data", seen);
    web.stderr.on("data", seen);
    web.on("exit", (code) => reject(new Error(`web.sh exited (${code}):\n${output.slice(-3000)}`)));
  });
  return {
    origin: `http://127.0.0.1:${pagePort}`,
    stop() {
      const ended = new Promise((resolve) => (web.exitCode !== null ? resolve() : web.on("exit", resolve)));
      process.kill(web.pid, "SIGTERM");
      return ended;
    },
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
// `errors` every console error and uncaught exception, `lines` everything. Each page has a browser
// context of its own, so its saves start empty and stay its own across reloads; closing the page
// ends the context.
export async function openPage(browser, device) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const close = page.close.bind(page);
  page.close = async () => {
    await close();
    await context.close();
  };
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

// The pixels of a PNG as the tests meet them (8 bits a channel, not interlaced: what chromium's
// screenshots and our rendered icons are): { width, height, rgba } with four bytes a pixel.
export function decodePng(png) {
  const chunks = [];
  let width = 0, height = 0, channels = 0;
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colourType = data[9], interlace = data[12];
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace) throw new Error(`a PNG of depth ${depth}, type ${colourType}, interlace ${interlace}`);
    } else if (type === "IDAT") {
      chunks.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let n = 0; n < width * height; ++n) {
    const from = rows.subarray(n * channels, (n + 1) * channels);
    const grey = channels < 3;
    rgba[n * 4] = from[0];
    rgba[n * 4 + 1] = grey ? from[0] : from[1];
    rgba[n * 4 + 2] = grey ? from[0] : from[2];
    rgba[n * 4 + 3] = channels === 2 ? from[1] : channels === 4 ? from[3] : 255;
  }
  return { width, height, rgba };
}

// A screenshot of the page (or of `clip`, in CSS pixels), decoded; its pixels are the device's.
export async function screenshotPixels(page, clip) {
  return decodePng(Buffer.from(await page.screenshot(clip ? { clip } : {})));
}

// The red, green and blue of a decoded picture's pixel.
export const pixelOf = (shot, x, y) => Array.from(shot.rgba.subarray((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));

// A screenshot of the page, read back: its size, how many distinct colours it has (a blank or
// one-colour frame has one or two), its mean brightness, and where the ball's red lies.
export async function look(page) {
  const { width, height, rgba: pixels } = await screenshotPixels(page);
  const colours = new Set();
  let light = 0, red = 0, redY = 0, redX = 0;
  for (let i = 0, n = 0; i < pixels.length; i += 4, ++n) {
    const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
    if (n % 7 === 0) colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    light += (r + g + b) / 3;
    if (r > 170 && g < 110 && b < 110) {
      ++red;
      redX += n % width;
      redY += Math.floor(n / width);
    }
  }
  const count = pixels.length / 4;
  return { width, height, colours: colours.size, brightness: light / count,
           red, redX: red ? redX / red : null, redY: red ? redY / red : null };
}

// Where a point of the 640 x 1136 design area (origin at the lower left) lies on a page whose
// canvas fills the viewport, letterboxed as the game draws it.
export function designToPage(page, x, y, design = { width: 640, height: 1136 }) {
  const { width, height } = page.viewport();
  const scale = Math.min(width / design.width, height / design.height);
  const left = (width - design.width * scale) / 2, top = (height - design.height * scale) / 2;
  return { x: left + x * scale, y: top + (design.height - y) * scale };
}

// The saves as the game's file system holds them, or null.
export async function savedSettings(page) {
  return page.evaluate(() => {
    try {
      return JSON.parse(FS.readFile("/libsdl/borin/settings.json", { encoding: "utf8" }));
    } catch {
      return null;
    }
  });
}

// Puts `text` where the game keeps its settings and waits until the browser has stored it.
export async function storeSettingsText(page, text) {
  return page.evaluate(async (t) => {
    FS.writeFile("/libsdl/borin/settings.json", t);
    Module.borinSaves.store();
    return Module.borinSaves.stored();
  }, text);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
