// The picture on a phone's screen (390x844 CSS px at ratio 3, the drawing buffer capped at about 2
// million pixels): when the 3D picture is drawn smaller (a slow device's frames drive its scale down;
// ?render-scale holds it there), its canvas's drawing buffer shrinks and the browser stretches it, while
// the interface's canvas over it keeps the screen's density: the play screen's controls and counters
// are laid out for that buffer, inside it, where a player looks for them, and as sharp as over a
// full-size picture.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { start, open, waitForFirstFrame, waitForProbe, phone, outputDir } from "./browser.mjs";

let session;
before(async () => { session = await start({ screen: phone }); });
after(async () => { await session.stop(); });

// In the page: for each rectangle ([x, y, w, h] in drawing-buffer pixels from the bottom-left, as the
// probe gives them) of the canvas `id`, its brightness range and how sharp its edges are: the largest
// step between two neighbouring pixels as a share of that range (a picture drawn smaller and stretched
// spreads every step over several pixels).
function edges({ id, rects }) {
  const gl = document.getElementById(id).getContext("webgl2");
  const W = gl.drawingBufferWidth, H = gl.drawingBufferHeight;
  const out = {};
  for (const [name, r] of Object.entries(rects)) {
    const x = Math.max(0, Math.floor(r[0])), y = Math.max(0, Math.floor(r[1]));
    const w = Math.min(W, Math.ceil(r[0] + r[2])) - x, h = Math.min(H, Math.ceil(r[1] + r[3])) - y;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const lum = (i, j) => { const k = 4 * (j * w + i); return 0.3 * px[k] + 0.59 * px[k + 1] + 0.11 * px[k + 2]; };
    let lo = 255, hi = 0, step = 0;
    for (let j = 0; j < h; ++j) {
      for (let i = 0; i < w; ++i) {
        const l = lum(i, j);
        lo = Math.min(lo, l); hi = Math.max(hi, l);
        if (i + 1 < w) step = Math.max(step, Math.abs(l - lum(i + 1, j)));
        if (j + 1 < h) step = Math.max(step, Math.abs(l - lum(i, j + 1)));
      }
    }
    out[name] = { range: hi - lo, sharpness: step / Math.max(1, hi - lo) };
  }
  return out;
}

// Where the two canvases lie on the page, in CSS pixels.
function boxes() {
  return ["canvas", "interface"].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
}

// Opens the game with the bot playing, waits for the play screen, and judges its pieces.
async function playScreen(query) {
  const { page, log } = await open(session, query);
  await waitForFirstFrame(page);
  const p = await waitForProbe(page, (s) => s.hasPlayer && s.playScreen.pause && s.playScreen.home, "the play screen", 60000);
  const judged = await page.evaluate(edges, { id: "interface", rects: p.playScreen });
  const [picture, ui] = await page.evaluate(boxes);
  assert.deepEqual(picture, ui, "the 3D picture fills the same box as the interface");
  return { page, log, p, judged };
}

// The picture canvas's buffer is the scale's fraction of the interface's, which the browser stretches.
function assertScaled(p) {
  assert.ok(Math.abs(p.pictureWidth - p.width * p.pictureScale) <= 1 && Math.abs(p.pictureHeight - p.height * p.pictureScale) <= 1,
    `the picture drawn at ${p.pictureScale}: ${p.pictureWidth}x${p.pictureHeight} under ${p.width}x${p.height}`);
}

function assertInPlace(p) {
  const { width: W, height: H, playScreen: hud } = p;
  assert.ok(p.pixelRatio > 2, `the buffer keeps the device's density: ${p.pixelRatio} (${W}x${H})`);
  assert.equal(W, Math.round(390 * p.pixelRatio));
  for (const [name, [x, y, w, h]] of Object.entries(hud)) {
    assert.ok(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= W && y + h <= H, `${name} inside ${W}x${H}: ${[x, y, w, h]}`);
  }
  // From the bottom-left: the pause button at the top right, the home button at the top left.
  const [px, py] = hud.pause, [hx, hy] = hud.home;
  assert.ok(px > W / 2 && py > H * 0.75, `pause at the top right: ${hud.pause}`);
  assert.ok(hx < W / 2 && hy > H * 0.75, `home at the top left: ${hud.home}`);
}

test("over a 3D picture drawn at 0.4 and stretched, the play screen stays in place and sharp", async () => {
  const full = await playScreen("?bot&render-scale=1");
  await full.page.close();
  const low = await playScreen("?bot&render-scale=0.4");
  await low.page.screenshot({ path: path.join(outputDir, "picture-scale-0.4.png") });
  await low.page.close();
  assert.equal(full.p.pictureScale, 1);
  assert.equal(low.p.pictureScale, 0.4);
  for (const s of [full, low]) {
    assertInPlace(s.p);
    assertScaled(s.p);
  }
  assert.deepEqual(low.p.playScreen, full.p.playScreen, "laid out the same whatever the 3D picture's scale");
  for (const name of Object.keys(full.p.playScreen)) {
    const a = full.judged[name], b = low.judged[name];
    assert.ok(b.range > 60, `${name} is drawn: brightness range ${b.range.toFixed(0)}`);
    assert.ok(b.sharpness >= 0.45 && b.sharpness >= 0.9 * a.sharpness,
      `${name} as sharp as over the full-size picture: ${b.sharpness.toFixed(2)} against ${a.sharpness.toFixed(2)}`);
  }
  assert.deepEqual([...full.log.errors, ...low.log.errors], []);
});

test("frames over the budget drive the 3D picture's scale down, and the play screen stays in place and sharp", async () => {
  const { page, log } = await open(session, "?bot");
  await waitForFirstFrame(page);
  // SwiftShader drawing a phone's screen keeps far from 60 frames a second.
  const p = await waitForProbe(page, (s) => s.hasPlayer && s.playScreen.pause && s.pictureScale < 1,
    "the scale to drop", 60000);
  const judged = await page.evaluate(edges, { id: "interface", rects: p.playScreen });
  await page.close();
  assertInPlace(p);
  assert.ok(p.pictureWidth < p.width, `the picture's buffer shrank: ${p.pictureWidth}x${p.pictureHeight}`);
  for (const [name, j] of Object.entries(judged)) {
    assert.ok(j.range > 60 && j.sharpness >= 0.45, `${name} at scale ${p.pictureScale}: ${JSON.stringify(j)}`);
  }
  assert.deepEqual(log.errors, []);
});
