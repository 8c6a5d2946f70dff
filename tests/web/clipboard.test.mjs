// Copy game and Paste position in the browser, through navigator.clipboard: with the clipboard
// allowed, a copied game is on the clipboard as PGN and a pasted FEN becomes the board; with
// reading refused, the banner says so and the game stays.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SHOTS, centre, env, openPage, playE4, snapshot, startGame, until } from "./helpers.mjs";

const PERMISSIONS = ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"];

// The page's banner text and the action buttons shown, by their captions.
const view = (page) =>
  page.evaluate(() => {
    const banner = document.querySelector(".k-INFO_GAME");
    const text = document.querySelector(".k-INFO_GAME .p-infoText .t");
    const buttons = {};
    for (const b of document.querySelectorAll(".k-ActionButton")) {
      const r = b.getBoundingClientRect();
      if (b.getClientRects().length > 0) buttons[b.textContent] = { x: r.x, y: r.y, w: r.width, h: r.height };
    }
    const options = document.querySelector(".k-GameOptions").getBoundingClientRect();
    return {
      banner: banner && banner.getClientRects().length > 0 && text ? text.textContent : "",
      buttons,
      options: { x: options.x, y: options.y, w: options.width, h: options.height },
      // Pieces standing on the board (the trays beside it hold pieces too).
      pieces: (() => {
        const sq = [...document.querySelectorAll(".k-whiteSquareMc, .k-blackSquareMc")].map((e) => e.getBoundingClientRect());
        if (sq.length === 0) return 0;
        const left = Math.min(...sq.map((r) => r.left));
        const right = Math.max(...sq.map((r) => r.right));
        const top = Math.min(...sq.map((r) => r.top));
        const bottom = Math.max(...sq.map((r) => r.bottom));
        return [...document.querySelectorAll(".piece")].filter((e) => {
          const r = e.getBoundingClientRect();
          const x = r.left + r.width / 2;
          const y = r.top + r.height / 2;
          return e.getClientRects().length > 0 && x > left && x < right && y > top && y < bottom;
        }).length;
      })(),
    };
  });

async function tap(page, box) {
  const at = centre(box);
  await page.touchscreen.tap(at.x, at.y);
}

// The options unfolded, then the button with the caption tapped (a second time, once it asks
// "Sure?", where it asks first).
async function option(page, caption, taps = 1, shot = "") {
  await tap(page, (await view(page)).options);
  // Unfolded: the button shown and where it was at the last look.
  let last = null;
  const v = await until(`the ${caption} button at rest`, async () => {
    const now = await view(page);
    const box = now.buttons[caption];
    const still = box && last && JSON.stringify(box) === JSON.stringify(last);
    last = box;
    return still ? now : null;
  });
  if (shot) await page.screenshot({ path: join(SHOTS, shot) });
  await tap(page, v.buttons[caption]);
  if (taps > 1) {
    const asking = await until(`the ${caption} button asking`, async () => (await view(page)).buttons["Sure?"]);
    await tap(page, asking);
  }
  return v;
}

async function gameWithAMove(page) {
  return playE4(page, await startGame(page));
}

test("copy puts the game on the clipboard and paste sets up a FEN", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    await context.overridePermissions(env.site.url, PERMISSIONS);
    const { page, errors } = await openPage(context, { width: 390, height: 844 });
    await page.goto(env.site.url);
    await page.bringToFront();
    await gameWithAMove(page);

    await option(page, "Copy game", 1, "options-phone-390x844.png");
    await until("Game copied", async () => (await view(page)).banner === "Game copied");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(copied, /^\[Event "Orvane game"\]\n/);
    assert.match(copied, /\[White "You"\]/);
    assert.match(copied, /\n1\. e4 \S+ \*\n$/);

    const fen = "4k3/8/8/8/8/8/4P3/R3K3 w Q - 0 1";
    await page.evaluate((t) => navigator.clipboard.writeText(t), fen);
    await until("the banner gone", async () => (await view(page)).banner === "");
    await option(page, "Paste position", 2);
    await until("Position pasted", async () => (await view(page)).banner === "Position pasted");
    const v = await view(page);
    assert.equal(v.pieces, 4, "the pasted position's pieces");
    await page.screenshot({ path: join(SHOTS, "pasted-phone-390x844.png") });
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});

// Headless Chromium grants the read without asking; a browser whose user refuses rejects the
// read's promise, as the page's clipboard does here.
test("a refused read says so on the banner and keeps the game", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, { width: 390, height: 844 });
    await page.evaluateOnNewDocument(() => {
      navigator.clipboard.readText = () => Promise.reject(new DOMException("Read permission denied.", "NotAllowedError"));
    });
    await page.goto(env.site.url);
    await page.bringToFront();
    const before = await gameWithAMove(page);
    await option(page, "Paste position", 2);
    await until("the refusal", async () => (await view(page)).banner === "The clipboard could not be read", 15000);
    const after = await snapshot(page);
    assert.deepEqual(after.rows, before.rows, "the game stays");
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});
