// Loading the page: the files come compressed as the build left them (brotli, or gzip), the wasm with
// the type that lets it compile while it downloads, and a browser without WebGL2 gets a message in
// place of the loading bar, not under one that never fills.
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

