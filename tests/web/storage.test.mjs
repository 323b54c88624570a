// A browser that will not keep the game's saves: the game starts all the same, from defaults, with
// saving off, and one line at the bottom of the screen tells the player so. Each way a phone's browser
// refuses storage is tried on a phone's screen (390x844 at ratio 3, touch): site data blocked in the
// browser's own settings, no IndexedDB at all, IndexedDB throwing or refusing when opened, and a full
// quota that fails the first copy of the saves.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { start, open, waitForFirstFrame, probe, waitForProbe, phone } from "./browser.mjs";

const cannotSave = "Progress cannot be saved in this browser";
const notice = (page) => page.evaluate(() => document.getElementById("notice").textContent);

const cases = [
  { what: "site data blocked in the browser's settings",
    preferences: { profile: { default_content_setting_values: { cookies: 2 } } } },
  { what: "no IndexedDB",
    init: () => { Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }); } },
  { what: "IndexedDB throwing on open",
    init: () => { IDBFactory.prototype.open = function () { throw new DOMException("Access denied", "SecurityError"); }; } },
  { what: "IndexedDB refusing the open",
    init: () => {
      IDBFactory.prototype.open = function () {
        const request = { error: null, result: null };
        setTimeout(() => {
          request.error = new DOMException("The user denied permission to access the database.", "UnknownError");
          if (request.onerror) request.onerror({ target: request, preventDefault() {} });
        }, 5);
        return request;
      };
    } },
  // The bot finishes a level, so that the game commits and its copy fails.
  { what: "a full quota", query: "?bot&fast", firstCopy: true,
    init: () => { IDBObjectStore.prototype.put = function () { throw new DOMException("Quota exceeded", "QuotaExceededError"); }; } },
];

let shared;
after(async () => { if (shared) await shared.stop(); });

for (const c of cases) {
  test(`${c.what}: the game runs from defaults and says progress cannot be saved`, async () => {
    const session = c.preferences ? await start({ screen: phone, preferences: c.preferences })
      : (shared ||= await start({ screen: phone }));
    try {
      const { page, log } = await open(session, c.query || "", { init: c.init });
      await waitForFirstFrame(page);
      const first = await waitForProbe(page, (s) => s.hasPlayer, "the game scene");
      assert.equal(first.maxFinishedLevel, 0, "from defaults");
      if (c.firstCopy) await page.waitForFunction(() => Module.loomSaves.failed > 0, null, { timeout: 240000 });
      await page.waitForFunction((line) => document.getElementById("notice").textContent === line, cannotSave,
        { timeout: 10000 });
      const box = await page.evaluate(() => {
        const r = document.getElementById("notice").getBoundingClientRect();
        return { height: r.height, bottom: r.bottom, screen: innerHeight };
      });
      assert.ok(box.height > 0 && box.height < 40, `one line: ${JSON.stringify(box)}`);
      assert.ok(Math.abs(box.bottom - box.screen) < 1, "along the bottom of the screen");
      await waitForProbe(page, (s) => s.frames > first.frames + 30, "the game to go on");
      assert.equal(await page.evaluate(() => window.loomline.state), "running");
      assert.deepEqual(log.errors, []);
      await page.close();
    } finally {
      if (c.preferences) await session.stop();
    }
  });
}

test("with storage healthy nothing is said, and a second tab still waits for the first", async () => {
  const session = shared ||= await start({ screen: phone });
  const { page } = await open(session);
  await waitForFirstFrame(page);
  await waitForProbe(page, (s) => s.hasPlayer, "the game scene");
  assert.equal(await notice(page), "");
  assert.equal(await page.evaluate(() => Module.loomSaves.off), "");
  const { page: second } = await open(session);
  await second.waitForFunction(() => /another tab/.test(document.getElementById("message").textContent),
    null, { timeout: 10000 });
  assert.equal(await notice(second), "", "waiting is not a storage failure");
  await second.close();
  await page.close();
});
