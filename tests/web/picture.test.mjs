// The picture on a phone's screen (390x844 CSS px at ratio 3, the drawing buffer capped at about 2
// million pixels): when the 3D picture is drawn smaller and stretched (a slow device's frames drive its
// scale down; ?render-scale holds it there), the play screen's controls and counters are still laid out for
// the drawing buffer, inside it, where a player looks for them, and drawn at its full resolution, as
// sharp as over a full-size picture, while the 3D picture under them is visibly stretched.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { start, open, waitForFirstFrame, probe, waitForProbe, phone, outputDir } from "./browser.mjs";

let session;
before(async () => { session = await start({ screen: phone }); });
after(async () => { await session.stop(); });

// In the page: for each rectangle ([x, y, w, h] in drawing-buffer pixels from the bottom-left, as the
// probe gives them), its brightness range and how sharp its edges are: the largest step between two
// neighbouring pixels as a share of that range (a stretched picture spreads every step over several
// pixels). `rows` rectangles are judged row by row, the median row, so a small pop-up drawn across
// one does not decide it.
function edges({ rects, rows }) {
  const gl = document.getElementById("canvas").getContext("webgl2");
  const W = gl.drawingBufferWidth, H = gl.drawingBufferHeight;
  const judge = (r, byRow) => {
    const x = Math.max(0, Math.floor(r[0])), y = Math.max(0, Math.floor(r[1]));
    const w = Math.min(W, Math.ceil(r[0] + r[2])) - x, h = Math.min(H, Math.ceil(r[1] + r[3])) - y;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const lum = (i, j) => { const k = 4 * (j * w + i); return 0.3 * px[k] + 0.59 * px[k + 1] + 0.11 * px[k + 2]; };
    let lo = 255, hi = 0;
    const rowSteps = [];
    for (let j = 0; j < h; ++j) {
      let step = 0;
      for (let i = 0; i < w; ++i) {
        const l = lum(i, j);
        lo = Math.min(lo, l); hi = Math.max(hi, l);
        if (i + 1 < w) step = Math.max(step, Math.abs(l - lum(i + 1, j)));
        if (j + 1 < h) step = Math.max(step, Math.abs(l - lum(i, j + 1)));
      }
      rowSteps.push(step);
    }
    rowSteps.sort((a, b) => a - b);
    const step = byRow ? rowSteps[Math.floor(rowSteps.length / 2)] : rowSteps[rowSteps.length - 1];
    return { range: hi - lo, sharpness: step / Math.max(1, hi - lo) };
  };
  const out = {};
  for (const [name, r] of Object.entries(rects)) out[name] = judge(r, false);
  for (const [name, r] of Object.entries(rows)) out[name] = judge(r, true);
  return out;
}

// Opens the game with the bot playing, waits for the play screen, and judges its pieces and a band of
// the 3D picture across the middle of the screen.
async function playScreen(query) {
  const { page, log } = await open(session, query);
  await waitForFirstFrame(page);
  const p = await waitForProbe(page, (s) => s.hasPlayer && s.playScreen.pause && s.playScreen.home, "the play screen", 60000);
  const band = [0, p.height * 0.35, p.width, p.height * 0.15];
  const judged = await page.evaluate(edges, { rects: p.playScreen, rows: { scene: band } });
  return { page, log, p, judged };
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
  for (const s of [full, low]) assertInPlace(s.p);
  assert.deepEqual(low.p.playScreen, full.p.playScreen, "laid out the same whatever the 3D picture's scale");
  for (const name of Object.keys(full.p.playScreen)) {
    const a = full.judged[name], b = low.judged[name];
    assert.ok(b.range > 60, `${name} is drawn: brightness range ${b.range.toFixed(0)}`);
    assert.ok(b.sharpness >= 0.45 && b.sharpness >= 0.9 * a.sharpness,
      `${name} as sharp as over the full-size picture: ${b.sharpness.toFixed(2)} against ${a.sharpness.toFixed(2)}`);
  }
  assert.ok(low.judged.scene.sharpness < 0.6 && low.judged.scene.sharpness < full.judged.scene.sharpness,
    `the 3D picture under it is stretched: ${low.judged.scene.sharpness.toFixed(2)} against ${full.judged.scene.sharpness.toFixed(2)}`);
  assert.deepEqual([...full.log.errors, ...low.log.errors], []);
});

test("frames over the budget drive the 3D picture's scale down, and the play screen stays in place and sharp", async () => {
  const { page, log } = await open(session, "?bot");
  await waitForFirstFrame(page);
  // SwiftShader drawing two million pixels a frame keeps far from 60 frames a second.
  const p = await waitForProbe(page, (s) => s.hasPlayer && s.playScreen.pause && s.pictureScale < 1,
    "the scale to drop", 60000);
  const judged = await page.evaluate(edges, { rects: p.playScreen, rows: {} });
  await page.close();
  assertInPlace(p);
  for (const [name, j] of Object.entries(judged)) {
    assert.ok(j.range > 60 && j.sharpness >= 0.45, `${name} at scale ${p.pictureScale}: ${JSON.stringify(j)}`);
  }
  assert.deepEqual(log.errors, []);
});
