// The browser build's figures, printed as a table: what the page transfers (each file raw, as the
// server sends it, and brotli; before its first frame, and the music it fetches after), the time from
// navigation to the first frame on loopback, the frame rate on a phone's screen (390x844 at ratio 3,
// SwiftShader), the game's frame time in the browser against the native program over the same frames
// after a warm-up (the bot from a fresh store, fixed 1/60 s frames, so both play the same frames), and
// the wasm heap after bot runs in the page. Not a test:
// nothing here passes or fails. Usage: node figures.mjs [runs=100] [frames=3000] [warm=600]
// (needs build/web and build/release).
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import zlib from "node:zlib";
import http from "node:http";
import { execFileSync } from "node:child_process";
import { start, open, waitForFirstFrame, probe, waitForProbe, appDir, phone } from "./browser.mjs";

const runs = Number(process.argv[2] || 100);
const frames = Number(process.argv[3] || 3000);
const warm = Number(process.argv[4] || 600);
const native = path.resolve(appDir, "../../release/app/loomline");

// The bytes the page's server sends for a file when the browser accepts brotli.
function served(url, file) {
  return new Promise((resolve, reject) => {
    http.get(url + file, { agent: false, headers: { "Accept-Encoding": "br, gzip" } }, (res) => {
      let n = 0;
      res.on("data", (c) => { n += c.length; });
      res.on("end", () => resolve({ bytes: n, encoding: res.headers["content-encoding"] || "none" }));
    }).on("error", reject);
  });
}

const session = await start();
try {
  // What the page fetches, as it fetched it: every file in the browser's own record of the load (the
  // page, its scripts, the wasm, the data, the settings, the music), split at the first frame by when
  // its response ended, with its bytes raw, brotli and as the server sent them.
  const later = path.join(appDir, "assets/audio/music");
  const laterCount = fs.existsSync(later) ? fs.readdirSync(later).filter((f) => f.endsWith(".ogg")).length : 0;
  const { page: loading } = await open(session);
  await waitForFirstFrame(loading);
  await loading.waitForFunction((n) => performance.getEntriesByType("resource")
    .filter((e) => e.name.includes("/assets/audio/music/") && e.responseEnd > 0).length >= n, laterCount, { timeout: 60000 });
  await loading.waitForTimeout(1000);
  const fetched = await loading.evaluate(() => [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
    .map((e) => ({ file: new URL(e.name).pathname.slice(1) || "index.html", end: e.responseEnd }))
    .map((f) => ({ ...f, firstFrame: window.loomline.firstFrameAt })));
  await loading.close();
  console.log("transferred (bytes)                    raw     brotli     served");
  let total = 0, first = 0;
  for (const { file, end, firstFrame } of fetched.sort((a, b) => a.end - b.end)) {
    const bytes = fs.readFileSync(path.join(appDir, file));
    const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    const s = await served(session.url, file);
    total += s.bytes;
    if (end <= firstFrame) first += s.bytes;
    console.log(`${file.padEnd(32)} ${String(bytes.length).padStart(10)} ${String(br).padStart(10)} ${String(s.bytes).padStart(10)} ` +
      `(${s.encoding}${end <= firstFrame ? "" : ", after the first frame"})`);
  }
  console.log(`${"before the first frame".padEnd(32)} ${String(first).padStart(32)}`);
  console.log(`${"all served".padEnd(32)} ${String(total).padStart(32)}`);

  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const { page } = await open(session);
    await waitForFirstFrame(page);
    firsts.push(await page.evaluate(() => window.loomline.firstFrameAt));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame after navigation: median ${firsts[2].toFixed(0)} ms (of ${firsts.map((t) => t.toFixed(0)).join(", ")})`);

  const fresh = async (s, query) => {
    const { page } = await open(s, query);
    await page.evaluate(() => new Promise((r) => { const q = indexedDB.deleteDatabase("/save"); q.onsuccess = q.onerror = r; }));
    await page.evaluate(() => { try { localStorage.clear(); } catch (e) {} });
    await page.reload();
    await waitForFirstFrame(page);
    return page;
  };

  // The same frames in both: the browser's step time summed between two probes after the warm-up, and
  // the native program's whole-process time to those two frame counts, subtracted.
  let page = await fresh(session, `?bot&fast&nodraw&frames=${frames}`);
  const a = await waitForProbe(page, (s) => s.frames >= warm, `${warm} frames`, 600000);
  const b = await waitForProbe(page, (s) => s.frames >= frames, `${frames} frames`, 600000);
  await page.close();
  const webMs = (b.stepMs * b.frames - a.stepMs * a.frames) / (b.frames - a.frames);
  const store = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "loom-figures-")), "store.db");
  const time = (n) => {
    const t0 = process.hrtime.bigint();
    execFileSync(native, ["--headless", "--bot", "--frames", String(n), "--store", store + n], { stdio: "ignore" });
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  const nativeRuns = [0, 1, 2].map(() => (time(b.frames) - time(a.frames)) / (b.frames - a.frames)).sort((x, y) => x - y);
  const nativeMs = nativeRuns[1];
  console.log(`frame time, bot frames ${a.frames}..${b.frames}, no drawing: browser ${webMs.toFixed(3)} ms, ` +
    `native ${nativeMs.toFixed(3)} ms (median of 3), ratio ${(webMs / nativeMs).toFixed(2)} (16.67 ms budget)`);

  // A phone's screen, drawn at the display's pace: frames per second over 10 s after 5 s.
  const phoneSession = await start({ screen: phone });
  try {
    page = await fresh(phoneSession, "?bot");
    await waitForProbe(page, (s) => s.hasPlayer, "the game scene", 60000);
    await page.waitForTimeout(5000);
    const p0 = await probe(page), t0 = Date.now();
    await page.waitForTimeout(10000);
    const p1 = await probe(page), t1 = Date.now();
    console.log(`frames per second at 390x844 @3 (SwiftShader): ${((p1.frames - p0.frames) * 1000 / (t1 - t0)).toFixed(1)}, ` +
      `drawing buffer ${p1.width}x${p1.height}` + (p1.pictureScale !== undefined ? `, 3D picture at ${p1.pictureScale.toFixed(2)}` : "") +
      (p1.shadows !== undefined ? `, shadows ${p1.shadows ? "on" : "off"}, ${p1.drawCalls} draws, ${p1.triangles} triangles` : ""));
    await page.close();
  } finally {
    await phoneSession.stop();
  }

  if (runs > 0) {
    page = await fresh(session, `?bot&fast&nodraw&levels=${runs}`);
    const at = await probe(page);
    const done = await waitForProbe(page, (s) => s.botRuns >= runs, `${runs} bot runs`, 3600000);
    console.log(`wasm heap: ${(at.heapBytes / 1048576).toFixed(1)} MiB at start (${(at.heapUsed / 1048576).toFixed(1)} in use), ` +
      `${(done.heapBytes / 1048576).toFixed(1)} MiB after ${done.botRuns} bot runs (${(done.heapUsed / 1048576).toFixed(1)} in use)`);
    await page.close();
  }
} finally {
  await session.stop();
}
