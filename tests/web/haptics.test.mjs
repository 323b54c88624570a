// Vibration on a phone: a run played by touch on a phone's screen makes navigator.vibrate buzz (a pulse
// longer than 0 ms) when a yarn ball is collected and when the level ends. Headless Chromium has no
// vibrator, so the page's navigator.vibrate is recorded, each call with the game frame it came in; the
// game's probe says in which frames the level hub announced a yarn ball and the level's end.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, open, waitForFirstFrame, probe, waitForProbe, finger, phone } from "./browser.mjs";

let session;
before(async () => { session = await start({ screen: phone }); });
after(async () => { await session.stop(); });

function recordVibration() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    const frame = JSON.parse(UTF8ToString(Module._loomline_probe())).frame;
    window.vibrations.push({ frame, steps: Array.isArray(pattern) ? pattern : [pattern] });
    return true;
  };
}

test("a run played by touch vibrates at a yarn ball and at the level's end", async () => {
  const { page, log } = await open(session, "", { init: recordVibration });
  await waitForFirstFrame(page);
  await waitForProbe(page, (s) => s.hasPlayer, "the game scene");
  const { width, height } = page.viewportSize();
  const f = await finger(page);
  await f.down(width / 2, height * 0.75);
  // Side to side across the track until the level ends (on the finish or in a fail zone).
  let end = await probe(page);
  for (let side = 1; end.endFrame < 0; side = -side) {
    await f.moveTo(width / 2 + side * width * 0.3, height * 0.75, 40);
    end = await probe(page);
    assert.ok(end.frame < 20000, "the level ends");
  }
  await f.up();
  const calls = await page.evaluate(() => window.vibrations);
  const felt = (frame) => calls.some((c) => c.frame === frame && c.steps.length > 0 && c.steps.every((ms) => ms > 0));
  assert.ok(end.yarnFrame >= 0, "the run collected a yarn ball");
  assert.ok(felt(end.yarnFrame), `a pulse at the yarn ball of frame ${end.yarnFrame}: ${JSON.stringify(calls)}`);
  assert.ok(felt(end.endFrame), `a pulse at the level's end, frame ${end.endFrame}: ${JSON.stringify(calls)}`);
  assert.deepEqual(log.errors, []);
  await page.close();
});
