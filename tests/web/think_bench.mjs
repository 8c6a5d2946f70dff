// How long the page's main thread is held while the computer thinks, in headless Chromium at
// 390 × 844 with the processor slowed (4 times by default): against the full-strength card, or
// at a difficulty of the new-game slider pulled to its end (199), the user plays a few pawn
// moves by taps; a trace of the page's main thread over those moves gives the longest task
// wholly inside a think ("Thinking..." listed until the reply is shown) and the longest of all
// (the showing of the moves included), and the animation frames the longest gap between two of
// them while it thinks. It prints figures and asserts
// nothing (the machine is shared and its timings vary):
//
//   [ORVANE_SITE=build-web/site] [ORVANE_THROTTLE=4] node think_bench.mjs full|199 [user moves]
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.ORVANE_SITE || resolve(here, "../../build-web/site");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const THROTTLE = Number(process.env.ORVANE_THROTTLE || 4);
const level = process.argv[2] || "full";
const userMoves = Number(process.argv[3] || 6);
if (!["full", "199"].includes(level) || !(userMoves >= 1 && userMoves <= 8) || !(THROTTLE >= 1)) {
  console.error("usage: [ORVANE_THROTTLE=4] node think_bench.mjs full|199 [user moves, 1 to 8]");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const site = await serve(SITE);
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ["--no-sandbox"] });
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  await page.goto(site.url);
  const centreOf = (sel) => page.evaluate((sel) => {
    const e = [...document.querySelectorAll(sel)].find((x) => x.getClientRects().length > 0);
    if (!e) return null;
    const b = e.getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  }, sel);
  const waitFor = async (what, fn, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) throw new Error("timed out waiting for " + what);
      await sleep(100);
    }
  };
  await waitFor("the menu's Start", () => page.evaluate(() => {
    const b = document.querySelector(".k-newGameMc > .p-startBtn");
    return b && b.getClientRects().length > 0 && b.getBoundingClientRect().bottom <= innerHeight;
  }), 60000);
  await sleep(1500);

  let label;
  if (level === "full") {
    const right = await centreOf('.k-NavArrow[data-label="right"]');
    await page.touchscreen.tap(right.x, right.y);
    await sleep(1500);
    for (let i = 0; i < 12; i++) {
      label = await page.evaluate(() => document.querySelector(".k-CardPlayers .p-Cards")?.dataset.label);
      if (label === "Orvane") break;
      const next = await centreOf(".k-CardPlayers .p-GoRight");
      await page.touchscreen.tap(next.x, next.y);
      await sleep(300);
    }
    if (label !== "Orvane") throw new Error("no full-strength card");
    label = "the full-strength card";
    const play = await centreOf(".k-CardPlayers .p-Play_Btn");
    await page.touchscreen.tap(play.x, play.y);
  } else {
    const pin = await centreOf(".k-pinMC");
    await page.touchscreen.touchStart(pin.x, pin.y);
    for (let i = 1; i <= 25; i++) {
      await page.touchscreen.touchMove(pin.x + i * 20, pin.y);
      await sleep(30);
    }
    await page.touchscreen.touchEnd();
    await sleep(300);
    label = "the slider at " + (await page.evaluate(() => document.querySelector(".k-pinMC").textContent));
    const start = await centreOf(".k-newGameMc > .p-startBtn");
    await page.touchscreen.tap(start.x, start.y);
  }
  await sleep(3000);

  // The squares by name, white below.
  const squareAt = (name) => page.evaluate((name) => {
    const boxes = [...document.querySelectorAll(".k-whiteSquareMc, .k-blackSquareMc")]
      .filter((e) => e.getClientRects().length > 0).map((e) => e.getBoundingClientRect());
    boxes.sort((a, b) => a.y - b.y || a.x - b.x);
    const row = 7 - (name.charCodeAt(1) - 49);
    const inRow = boxes.slice(row * 8, row * 8 + 8).sort((a, b) => a.x - b.x);
    const b = inRow[name.charCodeAt(0) - 97];
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  }, name);
  const rows = () => page.evaluate(() => [...document.querySelectorAll(".list .row")].map((r) => r.textContent).join("|"));

  // The thinks: from "Thinking..." listed to the row that follows it (the reply shown), stamped
  // in the trace's own clock.
  await page.evaluate(() => {
    const lastRow = () => {
      const r = document.querySelectorAll(".list .row");
      return r.length ? r[r.length - 1].textContent : "";
    };
    let was = false;
    new MutationObserver(() => {
      const now = lastRow() === "Thinking...";
      if (now !== was) console.timeStamp(now ? "think-from" : "think-to");
      was = now;
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
    // The longest gap between two frames while "Thinking..." is listed; kept as one number, so
    // that the watch itself makes no garbage.
    window.__gap = 0;
    let last = performance.now();
    const frame = (t) => {
      if (was) window.__gap = Math.max(window.__gap, t - last);
      last = t;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
  await page.tracing.start({ categories: ["devtools.timeline", "disabled-by-default-devtools.timeline"] });

  // Pawn moves a square each, out of the book at once so that the answers are searched.
  const moves = [["a2", "a3"], ["h2", "h3"], ["b2", "b3"], ["g2", "g3"], ["c2", "c3"], ["f2", "f3"], ["d2", "d3"], ["e2", "e3"]];
  const spans = [];
  for (const [from, to] of moves.slice(0, userMoves)) {
    const before = await rows();
    const t0 = await page.evaluate(() => performance.now());
    for (const sq of [from, to]) {
      const at = await squareAt(sq);
      await page.touchscreen.tap(at.x, at.y);
      await sleep(150);
    }
    try {
      await waitFor("the answer", async () => {
        const now = await rows();
        return now !== before && now.endsWith("Your move!");
      }, 60000);
    } catch {
      console.log(`no answer after ${from}-${to}; the figures are of the moves before`);
      break;
    }
    spans.push([t0, await page.evaluate(() => performance.now())]);
  }
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });

  // The page's main thread: the renderer thread named CrRendererMain that ran the most tasks.
  const events = trace.traceEvents || trace;
  const mains = events.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain");
  let longest = 0;  // of the tasks wholly inside a think
  let longestAll = 0;  // of all the tasks over the moves
  let tasks = 0;
  let thinks = 0;
  for (const m of mains) {
    const on = (e) => e.pid === m.pid && e.tid === m.tid;
    const own = events.filter((e) => on(e) && e.name === "RunTask" && e.ph === "X");
    if (own.length <= tasks) continue;
    tasks = own.length;
    longestAll = Math.max(0, ...own.map((e) => e.dur / 1000));
    const stamps = events.filter((e) => on(e) && e.name === "TimeStamp").sort((a, b) => a.ts - b.ts);
    const within = [];
    for (let i = 0; i + 1 < stamps.length; i++) {
      const msg = (e) => e.args?.data?.message;
      if (msg(stamps[i]) === "think-from" && msg(stamps[i + 1]) === "think-to") within.push([stamps[i].ts, stamps[i + 1].ts]);
    }
    thinks = within.length;
    longest = Math.max(0, ...own.filter((e) => within.some(([a, b]) => e.ts > a && e.ts + e.dur < b)).map((e) => e.dur / 1000));
  }
  const gap = await page.evaluate(() => window.__gap);
  const mean = spans.reduce((s, [a, b]) => s + b - a, 0) / Math.max(1, spans.length);
  console.log(`${label}, processor slowed ${THROTTLE}x: ${spans.length} replies, ${mean.toFixed(0)} ms from the ` +
    `first tap to "Your move!" on average`);
  console.log(`longest main-thread task while the computer thinks ${longest.toFixed(0)} ms (${thinks} thinks), ` +
    `over the whole moves ${longestAll.toFixed(0)} ms (the moves shown included; ${tasks} tasks); ` +
    `longest gap between frames while it thinks ${gap.toFixed(0)} ms`);
  await context.close();
} finally {
  await browser.close();
  await site.close();
}
