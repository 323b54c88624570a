// The page as a phone player meets it: the first frame shows, nothing goes wrong on the console, the
// picture is a real scene, a drag steers the character, and the game pauses while the tab is hidden.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { start, open, waitForFirstFrame, probe, waitForProbe, finger, canvasSummary, outputDir, setHidden as setHiddenIn }
  from "./browser.mjs";

let session, page, log;
before(async () => {
  session = await start();
  ({ page, log } = await open(session));
  await waitForFirstFrame(page);
});
after(async () => { await session.stop(); });

test("the first frame shows, at the device-pixel size of a portrait canvas", async () => {
  const p = await waitForProbe(page, (s) => s.frames > 10, "frames");
  assert.ok(p.height > p.width, `portrait: ${p.width}x${p.height}`);
  const css = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    const body = getComputedStyle(document.body);
    return { w: r.width, h: r.height, ratio: devicePixelRatio, touch: body.touchAction, select: body.userSelect,
      overflow: body.overflow, bar: document.getElementById("fill").style.width,
      barShown: getComputedStyle(document.getElementById("bar")).display !== "none" };
  });
  assert.equal(p.width, Math.round(css.w * css.ratio));
  assert.equal(p.height, Math.round(css.h * css.ratio));
  assert.equal(css.touch, "none");
  assert.equal(css.select, "none");
  assert.equal(css.overflow, "hidden");
  assert.equal(css.bar, "100%", "the loading bar filled with the wasm and the data");
  assert.equal(css.barShown, false, "and left with the first frame");
});

test("a drag steers the character: its x follows the finger to either side", async () => {
  // The entry scene hands over to the game scene; a finger held on the track starts the run.
  await waitForProbe(page, (s) => s.hasPlayer, "the game scene", 60000);
  const { width, height } = page.viewportSize();
  const y = height * 0.75, mid = width / 2;
  const f = await finger(page);
  await f.down(mid, y);
  await page.waitForTimeout(800);
  await f.moveTo(mid + width * 0.3, y, 25);
  const right = await waitForProbe(page, (s) => s.playerX > 0.3, "the character to move right", 10000);
  await f.moveTo(mid - width * 0.3, y, 40);
  const left = await waitForProbe(page, (s) => s.playerX < -0.3, "the character to move left", 10000);
  await f.up();
  assert.ok(right.playerX > 0 && left.playerX < 0, `x went ${right.playerX} then ${left.playerX}`);
});

test("in a desktop browser the mouse is the finger", async () => {
  const { width, height } = page.viewportSize();
  const y = height * 0.75;
  const from = (await probe(page)).playerX;
  await page.mouse.move(width * 0.3, y);
  await page.mouse.down();
  await page.mouse.move(width * 0.8, y, { steps: 30 });
  const moved = await waitForProbe(page, (s) => s.playerX > from + 0.3, "the character to follow the mouse", 10000);
  await page.mouse.up();
  assert.ok(moved.playerX > from, `x went from ${from} to ${moved.playerX}`);
});

test("the screenshot is a scene, not a blank canvas", async () => {
  await page.screenshot({ path: path.join(outputDir, "page.png") });
  const s = await canvasSummary(page);
  assert.ok(s.colours > 20, `distinct colours: ${s.colours}`);
  assert.ok(s.spread > 10, `brightness spread: ${s.spread.toFixed(1)}`);
});

const setHidden = (hidden) => setHiddenIn(page, hidden);

test("the game pauses while the tab is hidden and goes on when it returns", async () => {
  const running = await waitForProbe(page, (s) => !s.paused && s.frames > 0, "the game to run");
  const copies = await page.evaluate(() => Module.loomSaves.requested);
  await setHidden(true);
  const hidden = await waitForProbe(page, (s) => s.paused, "the pause", 5000);
  assert.ok(await page.evaluate(() => Module.loomSaves.requested) > copies, "hiding the tab copied the saves");
  assert.ok(hidden.frames - running.frames < 60, "the pause came at once");
  await page.waitForTimeout(500);
  assert.equal((await probe(page)).frames, hidden.frames, "no frame ran while hidden");
  await setHidden(false);
  await waitForProbe(page, (s) => !s.paused && s.frames > hidden.frames + 5, "the game to go on", 5000);
});

test("a lost WebGL context is said on the page, and the game draws again when it comes back", async () => {
  await page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await page.waitForFunction(() => /graphics were lost/.test(document.getElementById("message").textContent));
  const lost = await probe(page);
  await page.waitForTimeout(300);
  assert.equal((await probe(page)).frames, lost.frames, "no frame runs without a context");
  await page.evaluate(() => window.loseContext.restoreContext());
  await waitForProbe(page, (s) => s.frames > lost.frames + 10, "frames after the restore", 10000);
  assert.equal(await page.evaluate(() => document.getElementById("message").textContent), "");
  const s = await canvasSummary(page);
  assert.ok(s.colours > 20 && s.spread > 10, `the scene is drawn again: ${JSON.stringify(s)}`);
});

test("nothing went wrong on the console", () => {
  assert.deepEqual(log.errors, []);
});
