// Analytics in the browser, delivered to the collector a publisher would try the game with
// (analytics_collector from the desktop build, on 127.0.0.1), named in the settings file served beside
// the page. The bot plays the real game: every event the game recorded reaches the collector once, in
// order; what waits when the page is hidden still leaves while no frame runs; a reload sends nothing a
// second time; and the events of a win whose tab was killed before its saves were copied arrive after
// the next start, from the journal.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { start, open, outputDir, waitForFirstFrame, probe, waitForProbe, setHidden, killTab, dieOneMsAfterAWin }
  from "./browser.mjs";

const collectorExe = path.resolve(new URL("../../build/release/tools/analytics_collector", import.meta.url).pathname);
const settingsFile = "/settings/Analytics.json";
const settingsFor = (url) => JSON.stringify({
  collectors: { publisher: url, progression: url, app_events: url, standard: url }, outboxLimit: 10000, batchSize: 20,
});

const running = [];
after(async () => { for (const stop of running) await stop(); });

// The collector on `port` (0: a free one); `delayMs`: it answers each batch that late.
async function startCollector({ port = 0, delayMs = 0 } = {}) {
  if (!fs.existsSync(collectorExe))
    throw new Error(`no collector at ${collectorExe}: build the release preset (cmake --build build/release)`);
  fs.mkdirSync(outputDir, { recursive: true });
  const file = path.join(fs.mkdtempSync(path.join(outputDir, "collector-")), "events.jsonl");
  const child = spawn(collectorExe, ["--out", file, "--port", String(port), "--answer-delay-ms", String(delayMs)],
    { stdio: ["ignore", "pipe", "inherit"] });
  const totals = { batches: 0, taken: 0, duplicates: 0 };
  let said = "";
  const url = await new Promise((resolve, reject) => {
    child.stdout.on("data", (chunk) => {
      said += chunk;
      const listening = /listening on (\S+),/.exec(said);
      if (listening) resolve(listening[1]);
      for (const m of said.matchAll(/^(\d+) batches: (\d+) events taken, (\d+) duplicates$/gm))
        Object.assign(totals, { batches: Number(m[1]), taken: Number(m[2]), duplicates: Number(m[3]) });
    });
    child.on("exit", (code) => reject(new Error(`the collector ended (${code}): ${said}`)));
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once("exit", resolve);
    child.kill("SIGTERM");
  });
  running.push(stop);
  const events = () => fs.readFileSync(file, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
  return { url, totals, events, stop };
}

// A port nothing listens on (yet).
function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The game's own record of every event it made, per service (the JSON-lines files beside its store).
async function recorded(page) {
  const lines = await page.evaluate(() => FS.readdir("/save").filter((f) => /^analytics.*\.jsonl$/.test(f))
    .flatMap((f) => FS.readFile("/save/" + f, { encoding: "utf8" }).split("\n").filter(Boolean)));
  return byService(lines.map((l) => JSON.parse(l)));
}

function byService(events) {
  const by = {};
  for (const e of events) (by[e.service] ||= []).push(e);
  return by;
}

const short = (e) => [e.event, e.level ?? e.screen, e.data?.status].filter((p) => p !== undefined).join(" ");

async function waitForSaved(page) {
  const asked = await page.evaluate(() => Module.loomSaves.requested);
  await page.waitForFunction((n) => Module.loomSaves.covered >= n, asked, { timeout: 10000 });
}

async function until(what, test, timeout = 30000) {
  for (const end = Date.now() + timeout; !test();) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test("the bot's events reach the collector once each, go on leaving while the page is hidden, and a reload sends none again", async () => {
  // Each batch answered late, so that events pile up behind it and some are waiting when the page hides.
  const collector = await startCollector({ delayMs: 150 });
  const session = await start({ files: { [settingsFile]: settingsFor(collector.url) } });
  running.push(() => session.stop());
  const { page, log } = await open(session, "?bot&fast");
  await waitForFirstFrame(page);
  await waitForProbe(page, (s) => s.botRuns >= 2 && s.analyticsWaiting > 0, "two runs, with events waiting", 240000);

  await setHidden(page, true);
  const hidden = await probe(page);
  assert.ok(hidden.paused && hidden.analyticsWaiting > 0, `events wait as the page hides: ${JSON.stringify(hidden)}`);
  const sent = await waitForProbe(page, (s) => s.analyticsWaiting === 0, "the waiting events to leave", 30000);
  assert.equal(sent.frames, hidden.frames, "no frame ran: the collector's answers moved the delivery on");
  const record = await recorded(page);
  assert.ok(record.publisher.some((e) => e.event === "level_started"), JSON.stringify(record.publisher));
  assert.deepEqual(byService(collector.events()), record, "every recorded event, once, in order");
  assert.equal(collector.totals.duplicates, 0);

  await waitForSaved(page);  // the outbox's removals are in IndexedDB too
  await page.reload();
  await waitForFirstFrame(page);
  await waitForProbe(page, (s) => s.botRuns >= 1, "a run after the reload", 240000);
  await setHidden(page, true);
  await waitForProbe(page, (s) => s.analyticsWaiting === 0, "the events after the reload to leave", 30000);
  const again = await recorded(page);
  assert.ok(again.publisher.length > record.publisher.length, "the record goes on after the reload");
  assert.deepEqual(byService(collector.events()), again);
  assert.equal(collector.totals.duplicates, 0, "nothing delivered before the reload was sent again");
  assert.deepEqual(log.errors, []);
  await page.close();
});

test("the events of a tab killed 1 ms after a win, before its saves were copied, reach the collector after the next start", async () => {
  // Nothing listens yet: the events wait in the outbox, and the kill comes before the copy to IndexedDB.
  const port = await freePort();
  const session = await start({ files: { [settingsFile]: settingsFor(`http://127.0.0.1:${port}/events`) } });
  running.push(() => session.stop());
  const { page } = await open(session, "?bot&fast", { init: dieOneMsAfterAWin });
  const died = new Promise((resolve) => page.on("console", (m) => {
    if (m.text().startsWith("died ")) resolve(JSON.parse(m.text().slice(5)));
  }));
  await waitForFirstFrame(page);
  const at = await died;
  assert.equal(at.copied, false, "the copy to IndexedDB had not ended: only the journal holds the latest events");
  const made = Object.values(await recorded(page)).flat();  // every one of them committed
  assert.ok(made.some((e) => short(e) === "screen_visit Win"), "the win is among them");
  await killTab(page);

  const collector = await startCollector({ port });
  const { page: next, log } = await open(session);
  await waitForFirstFrame(next);
  const missing = () => {
    const got = new Set(collector.events().map((e) => e.id));
    return made.filter((e) => !got.has(e.id)).map((e) => `${e.service}: ${short(e)} (frame ${e.frame})`);
  };
  await until("every event of the killed tab at the collector", () => missing().length === 0).catch(() => {});
  assert.deepEqual(missing(), []);
  assert.ok(log.lines.some((l) => /progress journal was newer.*\([1-9]\d* analytics events with it\)/.test(l)),
    log.lines.filter((l) => /journal/.test(l)).join("\n"));
  await next.close();
});

// The collector answers each batch a second late, so that events pile up behind the one under way.
test("what waits when the page is closed arrives after the next start", async () => {
  const collector = await startCollector({ delayMs: 1000 });
  const session = await start({ files: { [settingsFile]: settingsFor(collector.url) } });
  running.push(() => session.stop());
  const { page } = await open(session, "?bot&fast");
  await waitForFirstFrame(page);
  const untaken = (events) => {
    const got = new Set(collector.events().map((e) => e.id));
    return events.filter((e) => !got.has(e.id));
  };
  let made;  // the record as it is when the page closes, with some of it not at the collector yet
  for (const end = Date.now() + 240000; ;) {
    made = Object.values(await recorded(page)).flat();
    if (untaken(made).length > 0) break;
    if (Date.now() > end) throw new Error("no event ever waited behind a batch under way");
    await page.waitForTimeout(50);
  }
  await page.close();
  assert.ok(untaken(made).length > 0, "some events were still waiting when the page closed");

  const { page: next, log } = await open(session);
  await waitForFirstFrame(next);
  await until("every event of the closed page at the collector", () => untaken(made).length === 0).catch(() => {});
  assert.deepEqual(untaken(made).map((e) => `${e.service}: ${short(e)}`), []);
  assert.deepEqual(log.errors, []);
  await next.close();
});

// The served settings are checked as the shipped ones are: an address that is not plain http(s) stops
// the game before its first frame, with the file and the field named on the console.
test("a served collector address that is not plain http(s) is refused, naming the file and the field", async () => {
  const session = await start({ files: { [settingsFile]: JSON.stringify({ collectors: { publisher: "javascript:alert(1)" } }) } });
  running.push(() => session.stop());
  const { page, log } = await open(session);
  await page.waitForFunction(() => window.loomline.state === "failed", null, { timeout: 60000 });
  assert.match(await page.evaluate(() => document.getElementById("message").textContent), /could not be read/);
  assert.ok(log.lines.some((l) => /settings\/Analytics\.json: \/collectors\/publisher: expected an http:\/\/ or https:\/\/ address/.test(l)),
    log.lines.join("\n"));
  await page.close();
});
