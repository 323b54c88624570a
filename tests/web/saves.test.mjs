// Saves in the browser: a finished level is still finished after a reload, and after the tab's process
// is killed outright (as a phone's task killer does), because each commit is copied to IndexedDB; and
// when the kill comes before that copy could end, because the progress keys were journaled in the same
// frame. The bot plays the runs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, open, waitForFirstFrame, probe, waitForProbe, dieOneMsAfterAWin, killTab } from "./browser.mjs";

let session;
before(async () => { session = await start(); });
after(async () => { await session.stop(); });

// Waits until the copy in IndexedDB holds every commit made so far.
async function waitForSaved(page) {
  const asked = await page.evaluate(() => Module.loomSaves.requested);
  await page.waitForFunction((n) => Module.loomSaves.covered >= n, asked, { timeout: 10000 });
}

async function finishedLevel(page) {
  await waitForFirstFrame(page);
  return (await waitForProbe(page, (s) => s.frames > 2, "a frame")).maxFinishedLevel;
}

// The page's vibration, recorded: headless Chromium has no vibrator to feel.
function recordVibration() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
}

test("a finished level is still finished after a reload (and the run vibrated the phone)", async () => {
  const { page, log } = await open(session, "?bot&fast", { init: recordVibration });
  await waitForFirstFrame(page);
  const won = await waitForProbe(page, (s) => s.maxFinishedLevel >= 1, "the bot to finish a level", 240000);
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.ok(vibrations.length > 0, "the game's haptics reached navigator.vibrate");
  assert.ok(vibrations.every((p) => (Array.isArray(p) ? p : [p]).every((ms) => ms >= 0 && ms <= 10000)), JSON.stringify(vibrations));
  await waitForSaved(page);
  await page.goto(session.url);  // the same page, without the bot
  assert.ok(await finishedLevel(page) >= won.maxFinishedLevel, "after going back to the page");
  await page.reload();
  assert.ok(await finishedLevel(page) >= won.maxFinishedLevel, "after a reload");
  assert.deepEqual(log.errors, []);
  await page.close();
});

test("a finished level is still finished after the tab's process is killed", async () => {
  const { page } = await open(session, "?bot&fast");
  const before = await finishedLevel(page);
  const won = await waitForProbe(page, (s) => s.maxFinishedLevel > before, "the bot to finish a level", 240000);
  await waitForSaved(page);
  await killTab(page);  // at once: no unload, no pagehide, nothing more is written
  const { page: again } = await open(session);
  assert.ok(await finishedLevel(again) >= won.maxFinishedLevel);
  await again.close();
});

test("a second tab waits for the first instead of winding its progress back", async () => {
  const { page: first } = await open(session);
  await waitForFirstFrame(first);
  const { page: second } = await open(session);
  await second.waitForFunction(() => /another tab/.test(document.getElementById("message").textContent),
    null, { timeout: 10000 });
  assert.equal(await second.evaluate(() => window.loomline.state), "loading", "the second tab does not run");
  await first.close();
  await waitForFirstFrame(second);  // the first tab's lock went with it
  await second.close();
});

test("a level won 1 ms before the tab's process is killed is still won on the next start", async () => {
  const { page } = await open(session, "?bot&fast", { init: dieOneMsAfterAWin });
  const died = new Promise((resolve) => page.on("console", (m) => {
    if (m.text().startsWith("died ")) resolve(JSON.parse(m.text().slice(5)));
  }));
  const before = await finishedLevel(page);
  const at = await died;
  assert.ok(at.level > before, `the run was won: ${JSON.stringify(at)} after ${before}`);
  assert.equal(at.copied, false, "the copy to IndexedDB had not ended: only the journal holds the win");
  await killTab(page);
  const { page: again, log } = await open(session);
  assert.ok(await finishedLevel(again) >= at.level);
  assert.ok(log.lines.some((l) => /progress journal was newer/.test(l)), "taken from the journal");
  await again.close();
});
