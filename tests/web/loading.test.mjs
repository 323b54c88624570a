// Loading the page: the files come compressed as the build left them (brotli, or gzip), the wasm with
// the type that lets it compile while it downloads, the music after the first frame, and a browser
// without WebGL2 gets a message in place of the loading bar, not under one that never fills.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, open, waitForFirstFrame } from "./browser.mjs";

let session;
before(async () => { session = await start(); });
after(async () => { await session.stop(); });

test("without WebGL2 the page says so, with no loading bar left hanging", async () => {
  const { page: bare } = await open(session, "", { init: () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : real.call(this, kind, ...rest);
    };
  } });
  await bare.waitForFunction(() => window.loomline.state === "failed", null, { timeout: 60000 });
  const shown = await bare.evaluate(() => ({
    message: document.getElementById("message").textContent,
    bar: getComputedStyle(document.getElementById("bar")).display,
    loading: getComputedStyle(document.getElementById("loading")).display,
  }));
  assert.match(shown.message, /cannot show the game.*WebGL2/);
  assert.equal(shown.bar, "none");
  assert.equal(shown.loading, "none");
  await bare.close();
});

test("the files come compressed, and the wasm as application/wasm for compiling while it streams", async () => {
  const sent = {};
  const fresh = await session.context.newPage();
  fresh.on("response", async (r) => { sent[new URL(r.url()).pathname] = await r.allHeaders(); });
  await fresh.goto(session.url);
  await waitForFirstFrame(fresh);
  for (const file of ["/loomline.js", "/loomline.wasm", "/loomline.data"])
    assert.match(sent[file]?.["content-encoding"] || "", /^(br|gzip)$/, file);
  assert.equal(sent["/loomline.wasm"]["content-type"], "application/wasm");
  await fresh.close();
});


// The music is not in the data file: the page fetches each track once the first frame is shown. Here
// the server holds the tracks back for three seconds; the game plays on meanwhile, and takes each
// track when it lands.
test("the music comes after the first frame, and the game plays on while it is on its way", async () => {
  const held = 3000;
  const page = await session.context.newPage();
  const log = [];
  page.on("console", (m) => log.push(`${m.type()}: ${m.text()}`));
  await page.route("**/assets/audio/music/*.ogg", async (route) => {
    await new Promise((r) => setTimeout(r, held));
    await route.continue();
  });
  await page.goto(session.url);
  await waitForFirstFrame(page);
  const script = await page.evaluate(() => fetch("loomline.js").then((r) => r.text()));
  assert.ok(script.includes("/assets/audio/sfx/"), "the effects are in the data file");
  assert.ok(!script.includes("/assets/audio/music/"), "the music is not");

  const frames = () => page.evaluate(() => JSON.parse(UTF8ToString(Module._loomline_probe())).frames);
  const atStart = await frames();
  await page.waitForTimeout(held / 2);
  assert.ok((await frames()) > atStart + 10, "frames go on while the music is held back");
  assert.equal(log.filter((l) => l.includes("Arrived: ")).length, 0, "nothing arrived yet");

  await page.waitForFunction(() => performance.getEntriesByType("resource")
    .filter((e) => e.name.includes("/assets/audio/music/")).length >= 4, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const timing = await page.evaluate(() => ({
    shown: window.loomline.firstFrameAt,
    fetched: performance.getEntriesByType("resource").filter((e) => e.name.includes("/assets/audio/music/"))
      .map((e) => ({ name: e.name, start: e.startTime })),
  }));
  for (const f of timing.fetched) assert.ok(f.start >= timing.shown, `${f.name} asked for before the first frame`);
  const arrived = log.filter((l) => l.includes("Arrived: audio/music/")).map((l) => l.replace(/^.*Arrived: /, "")).sort();
  assert.deepEqual(arrived, ["audio/music/Finished.ogg", "audio/music/Menu.ogg", "audio/music/Paused.ogg", "audio/music/Run.ogg"]);
  assert.deepEqual(log.filter((l) => l.startsWith("error") || l.includes("goes on without it")), []);
  await page.close();
});
