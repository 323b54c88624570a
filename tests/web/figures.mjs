// The browser build's figures, printed as a table: what the page transfers (raw and brotli), the time
// from navigation to the first frame on loopback, the game's frame time in the browser against the
// native program for the same run (the bot from a fresh store, fixed 1/60 s frames, so both play the
// same frames; both timed from frame 600 on, past the browser's compiling of the code), and the wasm
// heap after 100 bot runs in the page. Not a test: nothing here passes or fails.
// Usage: node figures.mjs [runs=100] [frames=3000]  (needs build/web and build/release).
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import { start, open, waitForFirstFrame, probe, waitForProbe, appDir } from "./browser.mjs";

const runs = Number(process.argv[2] || 100);
const frames = Number(process.argv[3] || 3000);
const native = path.resolve(appDir, "../../release/app/loomline");

console.log("transferred (bytes)        raw     brotli");
for (const f of ["index.html", "loomline.js", "loomline.wasm", "loomline.data"]) {
  const bytes = fs.readFileSync(path.join(appDir, f));
  const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`${f.padEnd(20)} ${String(bytes.length).padStart(10)} ${String(br).padStart(10)}`);
}

const session = await start();
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const { page } = await open(session);
    await waitForFirstFrame(page);
    firsts.push(await page.evaluate(() => window.loomline.firstFrameAt));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame after navigation: median ${firsts[2].toFixed(0)} ms (of ${firsts.map((t) => t.toFixed(0)).join(", ")})`);

  // The same run: the bot from a fresh store in fixed frames, without drawing (the comparison is of the
  // game's own work; SwiftShader's drawing is no phone's GPU), then with drawing at the display's pace.
  const fresh = async (query) => {
    await session.context.clearCookies();
    const { page } = await open(session, query);
    await page.evaluate(() => new Promise((r) => { const q = indexedDB.deleteDatabase("/save"); q.onsuccess = q.onerror = r; }));
    await page.reload();
    await waitForFirstFrame(page);
    return page;
  };
  let page = await fresh(`?bot&fast&nodraw&frames=${frames}`);
  const web = await waitForProbe(page, (s) => s.frames >= frames, `${frames} frames`, 600000);
  await page.close();
  const store = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "loom-figures-")), "store.db");
  const time = (n) => {
    const t0 = process.hrtime.bigint();
    execFileSync(native, ["--headless", "--bot", "--frames", String(n), "--store", store + n], { stdio: "ignore" });
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  // Both over the same frames, from the browser's warm-up on (its first frames include compiling the code).
  const warm = web.warmFrames;
  const nativeMs = (time(frames) - time(warm)) / (frames - warm);
  console.log(`frame time, bot run, frames ${warm} to ${frames}, no drawing: browser ${web.warmStepMs.toFixed(3)} ms, ` +
    `native ${nativeMs.toFixed(3)} ms, ratio ${(web.warmStepMs / nativeMs).toFixed(2)} (16.67 ms budget)`);
  page = await fresh(`?bot&frames=600`);
  const drawn = await waitForProbe(page, (s) => s.frames >= 600, "600 drawn frames", 600000);
  console.log(`frame time with drawing (SwiftShader, ${drawn.width}x${drawn.height}): ${drawn.stepMs.toFixed(3)} ms`);
  await page.close();

  page = await fresh(`?bot&fast&nodraw&levels=${runs}`);
  const at = await probe(page);
  const done = await waitForProbe(page, (s) => s.botRuns >= runs, `${runs} bot runs`, 3600000);
  console.log(`wasm heap: ${(at.heapBytes / 1048576).toFixed(1)} MiB at start (${(at.heapUsed / 1048576).toFixed(1)} in use), ` +
    `${(done.heapBytes / 1048576).toFixed(1)} MiB after ${done.botRuns} bot runs (${(done.heapUsed / 1048576).toFixed(1)} in use)`);
  await page.close();
} finally {
  await session.stop();
}
