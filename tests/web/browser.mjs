// What every browser test stands on: the built page served on 127.0.0.1, and Debian's Chromium started
// headless through playwright-core, drawing WebGL with SwiftShader (no GPU here or in CI). Touches are
// sent through the DevTools protocol, as a phone's touch screen would send them.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { serve } from "./serve.mjs";

export const appDir = path.resolve(new URL("../../build/web/app", import.meta.url).pathname);
export const outputDir = path.resolve(new URL("../../build/web/browser-tests", import.meta.url).pathname);

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
}

// A phone held upright: its screen in CSS pixels and its device-pixel ratio.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };

// Starts the server and a browser. Chromium's audio policy is left as a phone's is: no sound before a
// gesture; every test launches without any autoplay flag unless it asks for one. `screen` is the
// viewport and pixel ratio (a small one at ratio 1 unless asked), `preferences` go into the profile
// before the browser starts (as the user's own settings would, e.g. blocked site data). `files` are
// served in place of the build's own (see serve.mjs), e.g. { "/settings/Analytics.json": text }.
export async function start({ extraArgs = [], screen = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 },
  preferences = null, files = {} } = {}) {
  if (!fs.existsSync(path.join(appDir, "loomline.wasm")))
    throw new Error(`no browser build in ${appDir}: run scripts/web or scripts/build web`);
  fs.mkdirSync(outputDir, { recursive: true });
  const { server, url } = await serve(appDir, 0, files);
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  const userDataDir = fs.mkdtempSync(path.join(outputDir, "profile-"));
  if (preferences) {
    fs.mkdirSync(path.join(userDataDir, "Default"));
    fs.writeFileSync(path.join(userDataDir, "Default", "Preferences"), JSON.stringify(preferences));
  }
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ["--mute-audio"],
    ...screen, hasTouch: true, isMobile: true,
  });
  return {
    url, context,
    async stop() {
      await context.close();
      server.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Opens the game and collects what the page says on its console.
// `init` runs in the page before any of its scripts (to stand in for a device API, for instance).
export async function open(session, query = "", { init } = {}) {
  const page = await session.context.newPage();
  if (init) await page.addInitScript(init);
  const log = { errors: [], lines: [] };
  page.on("console", (m) => {
    log.lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === "error") log.errors.push(m.text());
  });
  page.on("pageerror", (e) => log.errors.push(String(e)));
  await page.goto(session.url + query);
  return { page, log };
}

export async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.loomline && window.loomline.state !== "loading", null, { timeout });
  const state = await page.evaluate(() => window.loomline.state);
  if (state !== "running") throw new Error(`the game did not start: ${state}`);
}

// The running game's state (see loomline_probe in app/BrowserShape.cpp).
export async function probe(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._loomline_probe())));
}

export async function waitForProbe(page, test, what, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    const p = await probe(page);
    if (test(p)) return p;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(p)}`);
    await page.waitForTimeout(100);
  }
}

// One finger on the touch screen, moved in CSS pixels through the DevTools protocol.
export async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  let at = [0, 0];
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    async down(x, y) { at = [x, y]; await send("touchStart", [{ x, y, id: 1 }]); },
    // Moves to (x, y) in `steps` moves about a frame apart.
    async moveTo(x, y, steps = 20) {
      const [x0, y0] = at;
      for (let i = 1; i <= steps; ++i) {
        await page.waitForTimeout(16);
        await send("touchMove", [{ x: x0 + (x - x0) * (i / steps), y: y0 + (y - y0) * (i / steps), id: 1 }]);
      }
      at = [x, y];
    },
    async up() { await send("touchEnd", []); await cdp.detach(); },
  };
}

// The canvas's last frame as pixels (the context keeps its drawing buffer), summarised.
export async function canvasSummary(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const gl = canvas.getContext("webgl2");
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const colours = new Set();
    let sum = 0, sumSq = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
      const l = 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
      sum += l; sumSq += l * l;
    }
    const n = px.length / (4 * 7);
    return { width: w, height: h, colours: colours.size, spread: Math.sqrt(sumSq / n - (sum / n) ** 2) };
  });
}

// In the page: once a run ends with a win (the FINISHED state's line, with the finished level above the
// one the run started from), everything the page does with IndexedDB 1 ms later fails, as if the tab
// had died then; the page says so on its console, and the test kills its process.
export function dieOneMsAfterAWin() {
  const write = console.log;
  const probe = () => JSON.parse(UTF8ToString(Module._loomline_probe()));
  let startedAt = null;
  console.log = function (...parts) {
    write.apply(console, parts);
    const line = String(parts[0]);
    if (/StartGameInstantly/.test(line)) startedAt = probe().maxFinishedLevel;
    if (!/SetState\b.*\bFINISHED$/.test(line) || startedAt === null) return;
    const from = startedAt;
    setTimeout(() => {
      const now = probe();
      if (now.maxFinishedLevel <= from) return;  // a lost run: wait for a win
      IDBDatabase.prototype.transaction = () => { throw new DOMException("the tab is gone", "AbortError"); };
      const copied = Module.loomSaves.covered >= Module.loomSaves.requested;
      write.call(console, "died " + JSON.stringify({ level: now.maxFinishedLevel, copied }));
    }, 1);
  };
}

// The tab's renderer process dies at once, as a phone's task killer kills it: no unload, no pagehide,
// nothing more is written. Its answer never comes, so the crash event is what is waited for.
export async function killTab(page) {
  const crashed = new Promise((resolve) => page.once("crash", resolve));
  const cdp = await page.context().newCDPSession(page);
  cdp.send("Page.crash").catch(() => {});
  await crashed;
}

// Headless Chromium keeps every tab visible (bringing another to the front changes nothing), so the page
// is told as a browser tells it: document.hidden and visibilityState change, then visibilitychange.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}
