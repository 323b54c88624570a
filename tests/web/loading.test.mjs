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

// The game's arguments come from the address's query (?bot&levels=3): values in range are taken, and
// one out of range, or not a number, stops the start with one line naming the key, on the console and
// on the page, in place of a loading bar that would never fill.
test("the address's arguments are taken when in range and refused by name when not", async () => {
  const { page, log } = await open(session, "?bot&fast&skill=0.5&bot-seed=4294967295&levels=2&frames=90");
  await waitForFirstFrame(page);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._loomline_probe())).frames >= 90, null, { timeout: 30000 });
  await page.waitForTimeout(300);
  assert.equal(JSON.parse(await page.evaluate(() => UTF8ToString(Module._loomline_probe()))).frames, 90, "ran the frames asked");
  assert.deepEqual(log.lines.filter((l) => l.includes("loomline: ")), []);
  await page.close();

  for (const [query, line] of [
    ["?bot&levels=abc", "--levels: expected a whole number from 1 to 1000000, got abc"],
    ["?bot&levels=0", "--levels: expected a whole number from 1 to 1000000, got 0"],
    ["?bot&frames=1.5", "--frames: expected a whole number from 0 to 100000000, got 1.5"],
    ["?bot&skill=nan", "--skill: expected a number from 0 to 1, got nan"],
    ["?bot&skill=", "--skill: expected a number from 0 to 1, got "],
    ["?bot&bot-seed=4294967296", "--bot-seed: expected a whole number from 1 to 4294967295, got 4294967296"],
    ["?bot&render-scale=3", "--render-scale: expected a number from 0.1 to 1, got 3"],
  ]) {
    const { page: refused, log: said } = await open(session, query);
    await refused.waitForFunction(() => window.loomline.state === "failed", null, { timeout: 30000 });
    assert.ok(said.lines.includes(`warning: loomline: ${line}`), `${query}: ${said.lines.join(" | ")}`);
    assert.equal(await refused.evaluate(() => document.getElementById("message").textContent),
      `The game cannot start as asked: ${line}`, query);
    await refused.close();
  }
});
