// The browser app in headless Chromium, on the site served from 127.0.0.1, with touch on phone
// and tablet screens in both orientations: start a game from the menu, play e2-e4 by taps,
// wait for the computer's answer in the move list, turn the screen and check that everything
// is still on it. Then offline: after a first visit the site starts with the server gone.
//
//   ORVANE_SITE   the site folder (default build-web/site)
//   ORVANE_SHOTS  where screenshots go (default build-web/web-screenshots)
//   CHROMIUM      the browser (default /usr/bin/chromium)
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.ORVANE_SITE || resolve(here, "../../build-web/site");
const SHOTS = process.env.ORVANE_SHOTS || resolve(here, "../../build-web/web-screenshots");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";

const SCREENS = [
  { name: "phone-390x844", width: 390, height: 844 },
  { name: "phone-412x915", width: 412, height: 915 },
  { name: "tablet-820x1180", width: 820, height: 1180 },
];

let browser;
let site;

before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  site = await serve(SITE);
  browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--autoplay-policy=user-gesture-required"],
  });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls fn (in node) until it gives a truthy value; fails after `ms`.
async function until(what, fn, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) assert.fail("timed out waiting for " + what);
    await sleep(100);
  }
}

async function openPage(context, viewport) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({ ...viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  return { page, errors };
}

// The page's view of the things a test looks at, in viewport pixels.
function snapshot(page) {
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

const centre = (b) => ({ x: b.x + b.w / 2, y: b.y + b.h / 2 });
const inside = (b, s) => b.x >= -1 && b.y >= -1 && b.x + b.w <= s.width + 1 && b.y + b.h <= s.height + 1;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Waits until what `pick` reads from the page has stayed the same for two seconds: the shell
// re-arranges the screen a second after a turn, and its tweens take a second more.
async function settled(page, what, pick, ms = 30000) {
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
function square(s, name) {
  assert.equal(s.squares.length, 64, "64 squares on screen");
  const byRow = [...s.squares].sort((a, b) => a.y - b.y || a.x - b.x);
  const rows = [];
  for (let i = 0; i < 8; i++) rows.push(byRow.slice(i * 8, i * 8 + 8).sort((a, b) => a.x - b.x));
  const file = name.charCodeAt(0) - 97;
  const rank = name.charCodeAt(1) - 49;
  return s.whiteBelow ? rows[7 - rank][file] : rows[rank][7 - file];
}

function assertOnScreen(s, where) {
  for (const [what, boxes] of [["square", s.squares], ["move list", s.lists], ["button", s.buttons]]) {
    for (const b of boxes) assert.ok(inside(b, s), `${where}: a ${what} is off the screen: ${JSON.stringify(b)}`);
  }
}

async function startGame(page) {
  const menu = await settled(page, "the menu's Start", (s) => s.start && inside(s.start, s) && s.start);
  const at = centre(menu.start);
  await page.touchscreen.tap(at.x, at.y);
  return settled(page, "the board after Start", (s) => !s.start && s.squares.length === 64 && s.squares);
}

for (const screen of SCREENS) {
  for (const portrait of [true, false]) {
    const viewport = portrait
      ? { width: screen.width, height: screen.height }
      : { width: screen.height, height: screen.width };
    const name = `${screen.name}-${portrait ? "portrait" : "landscape"}`;

    test(`${name}: start, e2-e4 by touch, the computer answers, the screen turns`, async () => {
      const context = await browser.createBrowserContext();
      try {
        const { page, errors } = await openPage(context, viewport);
        await page.goto(site.url);
        let s = await startGame(page);
        assertOnScreen(s, name);

        for (const sq of ["e2", "e4"]) {
          const at = centre(square(s, sq));
          await page.touchscreen.tap(at.x, at.y);
          await sleep(150);
        }
        // The computer thinks, waits up to five seconds, then its move joins the list.
        s = await until("the computer's answer", async () => {
          const now = await snapshot(page);
          return now.rows.some((r) => /^1\.\s*e4\s+\S+/.test(r)) ? now : null;
        }, 60000);
        const first = s.rows.find((r) => /^1\./.test(r));
        assert.match(first, /^1\.\s*e4\s+[a-hNBRQKO]\S*\s*$/, `the list shows both moves: ${JSON.stringify(s.rows)}`);
        await page.screenshot({ path: join(SHOTS, `${name}.png`) });

        // The other orientation: the arrangement follows, nothing lies off the screen.
        await page.setViewport({ width: viewport.height, height: viewport.width, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
        s = await settled(page, "the turned screen", (x) => x.squares.length === 64 && x.width === viewport.height && [x.squares, x.lists, x.buttons]);
        assertOnScreen(s, name + " turned");
        assert.ok(s.rows.some((r) => /^1\.\s*e4\s+\S+/.test(r)), "the moves stay in the list");
        await page.screenshot({ path: join(SHOTS, `${name}-turned.png`) });
        assert.deepEqual(errors, [], "no script errors");
      } finally {
        await context.close();
      }
    });
  }
}

test("offline: after the first visit the site starts with no server", async () => {
  const offlineSite = await serve(SITE);
  const context = await browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, { width: 390, height: 844 });
    await page.goto(offlineSite.url);
    await startGame(page);
    // The service worker has the whole site in its cache once it is active.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await until("the service worker in control", () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
    await offlineSite.close();
    await page.reload();
    const s = await settled(page, "the menu without a network", (x) => x.start && x.squares.length === 64 && x.start);
    assert.ok(inside(s.start, s));
    await page.screenshot({ path: join(SHOTS, "offline-phone-390x844.png") });
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});
