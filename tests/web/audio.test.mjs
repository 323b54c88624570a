// Sound on a phone's terms: Chromium runs here without any autoplay flag, so, as on a phone, the game's
// audio may start only after the player's first touch. The game's audio context waits suspended until
// then, and runs after it, also when the finger landed on the entry screen and stayed down into the game.
//
// Nothing here reads the page through Playwright's evaluate: it runs scripts as if the user had made a
// gesture (which would itself let audio start). The page is read through the DevTools protocol's plain
// Runtime.evaluate instead, which counts as no gesture.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, phone } from "./browser.mjs";

let session;
before(async () => { session = await start({ screen: phone }); });
after(async () => { await session.stop(); });

async function read(cdp, expression) {
  const r = await cdp.send("Runtime.evaluate", { expression, returnByValue: true });
  return r.result.value;
}

async function until(cdp, expression, what, timeout = 60000) {
  const end = Date.now() + timeout;
  while (!(await read(cdp, expression))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test("audio starts only after the first touch", async () => {
  const page = await session.context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Page.navigate", { url: session.url });
  await until(cdp, "window.loomline && window.loomline.state === 'running'", "the first frame");
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await read(cdp, "navigator.userActivation.hasBeenActive"), false, "no gesture so far");
  const before = await read(cdp, "Module.loomAudioContexts.map((c) => c.state)");
  assert.ok(before.length > 0, "the game opened its audio");
  assert.ok(before.every((s) => s === "suspended"), `before the touch: ${before}`);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 180, y: 400, id: 1 }] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await until(cdp, "Module.loomAudioContexts.every((c) => c.state === 'running')", "the audio to start", 5000);
  assert.deepEqual(errors, []);
  await page.close();
});

test("a finger held from the entry screen into the game starts the audio when it lifts", async () => {
  const page = await session.context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Page.navigate", { url: session.url });
  await until(cdp, "window.loomline && window.loomline.state === 'running'", "the first frame");
  const inGame = "JSON.parse(UTF8ToString(Module._loomline_probe())).hasPlayer";
  assert.equal(await read(cdp, inGame), false, "the entry screen");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 600, id: 1 }] });
  await until(cdp, inGame, "the game scene");
  await new Promise((r) => setTimeout(r, 500));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await until(cdp, "Module.loomAudioContexts.every((c) => c.state === 'running')", "the audio to start", 5000);
  assert.ok(await read(cdp, "Module.loomAudioContexts.length > 0"));
  assert.deepEqual(errors, []);
  await page.close();
});
