// The first frame: before the wasm has arrived the page shows the board with the start
// position, and the app's own board then lies exactly where that first board was drawn.
import { test } from "node:test";
import assert from "node:assert/strict";
import { env, openPage, SCREENS, settled, sleep, until } from "./helpers.mjs";

// In the page, from its first line on: at the first animation frame that shows anything, the
// squares and pieces then on the screen.
const WATCH = () => {
  const shown = (el) => {
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight && r.right > 0 && r.left < innerWidth;
  };
  const frame = () => {
    const all = [...document.querySelectorAll(".g")].filter(shown);
    if (all.length === 0) {
      requestAnimationFrame(frame);
      return;
    }
    window.__firstFrame = {
      squares: all.filter((e) => /\bk-(white|black)SquareMc\b/.test(e.className)).length,
      pieces: all.filter((e) => e.classList.contains("piece")).length,
    };
  };
  requestAnimationFrame(frame);
};

const squareBoxes = (page, within) => page.evaluate((within) =>
  [...document.querySelectorAll(`${within} .k-whiteSquareMc, ${within} .k-blackSquareMc`)].map((e) => {
    const r = e.getBoundingClientRect();
    return [r.x, r.y, r.width, r.height].map((v) => Math.round(v * 10) / 10);
  }).sort((a, b) => a[1] - b[1] || a[0] - b[0]), within);

// Holds the wasm back until the returned call; the page meanwhile has only its first frame.
async function holdWasm(page) {
  let release;
  const held = new Promise((r) => { release = r; });
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (new URL(r.url()).pathname.endsWith("/orvane.wasm")) held.then(() => r.continue());
    else r.continue();
  });
  return release;
}

const screens = [...SCREENS, { name: "phone-844x390", width: 844, height: 390 },
  { name: "notched-390x844", width: 390, height: 844, insets: { top: 47, bottom: 34 } }];

for (const screen of screens) {
  test(`${screen.name}: the first frame shows the board, and the app's board takes its place`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      const { page, errors } = await openPage(context, { width: screen.width, height: screen.height });
      if (screen.insets) {
        const cdp = await page.createCDPSession();
        await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: screen.insets });
      }
      await page.evaluateOnNewDocument(WATCH);
      const release = await holdWasm(page);
      await page.goto(env.site.url, { waitUntil: "domcontentloaded" });
      const firstFrame = await until("a first frame with content", () => page.evaluate(() => window.__firstFrame), 30000);
      assert.deepEqual(firstFrame, { squares: 64, pieces: 32 }, "the first frame with content has the whole board");
      // The font has arrived by the time the page has loaded all but the wasm: the pieces' glyphs are drawn.
      await until("the font", () => page.evaluate(() => document.fonts.check("16px OrvaneFont")), 30000);
      const before = await squareBoxes(page, "#first");
      assert.equal(before.length, 64);
      await sleep(200);
      release();
      await until("the app's pieces", () => page.evaluate(() => !document.getElementById("first")), 60000);
      const s = await settled(page, "the app's board", (x) => x.squares.length === 64 && x.squares);
      assert.ok(s);
      assert.deepEqual(await squareBoxes(page, "#stage"), before, "the app's squares lie where the first frame drew them");
      assert.deepEqual(errors, [], "no script errors");
    } finally {
      await context.close();
    }
  });
}

test("a kept game: the first frame shows the squares without the start position", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page } = await openPage(context, { width: 390, height: 844 });
    // Kept before any of the page's scripts run (and so before the app could store its own).
    await page.evaluateOnNewDocument(() => localStorage.setItem("orvane:game", "[Event \"?\"]\n\n1. d4 *\n"));
    await page.evaluateOnNewDocument(WATCH);
    const release = await holdWasm(page);
    await page.goto(env.site.url, { waitUntil: "domcontentloaded" });
    const firstFrame = await until("a first frame with content", () => page.evaluate(() => window.__firstFrame), 30000);
    assert.deepEqual(firstFrame, { squares: 64, pieces: 0 });
    release();
    // The app's board with the kept game replaces it.
    await until("the kept game's pieces", () => page.evaluate(() =>
      !document.getElementById("first") && document.querySelectorAll("#stage .piece").length === 32), 60000);
  } finally {
    await context.close();
  }
});
