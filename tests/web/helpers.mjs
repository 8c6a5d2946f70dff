// What the browser tests share: the site on 127.0.0.1, one headless Chromium, and the page's
// view of the app (squares, move list, buttons) in viewport pixels.
//
//   ORVANE_SITE   the site folder (default build-web/site)
//   ORVANE_SHOTS  where screenshots go (default build-web/web-screenshots)
//   CHROMIUM      the browser (default /usr/bin/chromium)
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

export { serve };

const here = dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.ORVANE_SITE || resolve(here, "../../build-web/site");
export const SHOTS = process.env.ORVANE_SHOTS || resolve(here, "../../build-web/web-screenshots");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";

export const SCREENS = [
  { name: "phone-390x844", width: 390, height: 844 },
  { name: "phone-412x915", width: 412, height: 915 },
  { name: "tablet-820x1180", width: 820, height: 1180 },
];

// The browser and the site's server, made before a file's tests and closed after them.
export const env = { browser: null, site: null };

before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  env.site = await serve(SITE);
  env.browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--autoplay-policy=user-gesture-required"],
  });
});

after(async () => {
  await env.browser?.close();
  await env.site?.close();
});

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls fn (in node) until it gives a truthy value; fails after `ms`.
export async function until(what, fn, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) assert.fail("timed out waiting for " + what);
    await sleep(100);
  }
}

export async function openPage(context, viewport) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({ ...viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  return { page, errors };
}

// The page's view of the things a test looks at, in viewport pixels.
export function snapshot(page) {
  return page.evaluate(() => {
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    };
    const all = (sel) => [...document.querySelectorAll(sel)].filter(shown).map(box);
    const start = document.querySelector(".k-newGameMc > .p-startBtn");
    const order = document.querySelector(".k-boardOrderDisplayer");
    return {
      width: window.innerWidth,
      height: window.innerHeight,
      start: start && shown(start) ? box(start) : null,
      squares: all(".k-whiteSquareMc, .k-blackSquareMc"),
      lists: all(".list"),
      buttons: all(".k-reOrient, .k-MenuBTN, .k-PieceSwap, .k-GameOptions"),
      rows: [...document.querySelectorAll(".list .row")].map((r) => r.textContent),
      whiteBelow: order ? order.dataset.state !== "2" : true,
    };
  });
}

export const centre = (b) => ({ x: b.x + b.w / 2, y: b.y + b.h / 2 });
export const inside = (b, s) => b.x >= -1 && b.y >= -1 && b.x + b.w <= s.width + 1 && b.y + b.h <= s.height + 1;
export const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Waits until what `pick` reads from the page has stayed the same for two seconds: the shell
// re-arranges the screen a second after a turn, and its tweens take a second more.
export async function settled(page, what, pick, ms = 30000) {
  let last = null;
  let since = 0;
  return until(what, async () => {
    const s = await snapshot(page);
    const v = pick(s);
    if (!v || !same(v, last)) since = Date.now();
    last = v;
    return v && Date.now() - since >= 2000 ? s : null;
  }, ms);
}

// The square's box by name ("e2"), from the 64 squares on screen, rank 1 at the bottom when
// white is below.
export function square(s, name) {
  assert.equal(s.squares.length, 64, "64 squares on screen");
  const byRow = [...s.squares].sort((a, b) => a.y - b.y || a.x - b.x);
  const rows = [];
  for (let i = 0; i < 8; i++) rows.push(byRow.slice(i * 8, i * 8 + 8).sort((a, b) => a.x - b.x));
  const file = name.charCodeAt(0) - 97;
  const rank = name.charCodeAt(1) - 49;
  return s.whiteBelow ? rows[7 - rank][file] : rows[rank][7 - file];
}

export function assertOnScreen(s, where) {
  for (const [what, boxes] of [["square", s.squares], ["move list", s.lists], ["button", s.buttons]]) {
    for (const b of boxes) assert.ok(inside(b, s), `${where}: a ${what} is off the screen: ${JSON.stringify(b)}`);
  }
}

// Taps e2 then e4 on the board of snapshot s and waits (up to a minute: the computer thinks,
// then pauses up to five seconds) until the computer's answer joins the move list; returns
// the snapshot that shows it.
export async function playE4(page, s) {
  for (const sq of ["e2", "e4"]) {
    const at = centre(square(s, sq));
    await page.touchscreen.tap(at.x, at.y);
    await sleep(150);
  }
  return until("the computer's answer", async () => {
    const now = await snapshot(page);
    return now.rows.some((r) => /^1\.\s*e4\s+\S+/.test(r)) ? now : null;
  }, 60000);
}

export async function startGame(page) {
  const menu = await settled(page, "the menu's Start", (s) => s.start && inside(s.start, s) && s.start);
  const at = centre(menu.start);
  await page.touchscreen.tap(at.x, at.y);
  return settled(page, "the board after Start", (s) => !s.start && s.squares.length === 64 && s.squares);
}

