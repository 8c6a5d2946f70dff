// How long the page's main thread is held while a game is reviewed, in headless Chromium at
// 390 × 844 with the processor slowed (4 times by default): a game of 20 moves pasted, "Review"
// from the options, and a trace of the page's main thread from the tap on Review to the end of
// "Reviewing..." gives the longest task in that span; the animation frames give the longest gap
// between two of them. It prints figures and asserts nothing (the machine is shared and its
// timings vary):
//
//   [ORVANE_SITE=build-web/site] [ORVANE_THROTTLE=4] node review_bench.mjs
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.ORVANE_SITE || resolve(here, "../../build-web/site");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const THROTTLE = Number(process.env.ORVANE_THROTTLE || 4);
if (!(THROTTLE >= 1)) {
  console.error("usage: [ORVANE_THROTTLE=4] node review_bench.mjs");
  process.exit(2);
}
const GAME =
  '[Event "x"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O ' +
  "9. h3 Nb8 10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14. Ng3 g6 15. a4 c5 16. d5 c4 " +
  "17. Bg5 h6 18. Be3 Nc5 19. Qd2 h5 20. Bg5 Be7 *";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const site = await serve(SITE);
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ["--no-sandbox"] });
try {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(site.url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  await page.goto(site.url);
  await page.bringToFront();
  const waitFor = async (what, fn, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) {
        await page.screenshot({ path: "/tmp/review2_bench_fail.png" });
        throw new Error("timed out waiting for " + what);
      }
      await sleep(100);
    }
  };
  const shownBox = (sel, text) => page.evaluate((sel, text) => {
    const e = [...document.querySelectorAll(sel)].find((x) => x.getClientRects().length > 0 &&
      getComputedStyle(x).visibility !== "hidden" && (text === null || x.textContent === text));
    if (!e) return null;
    const b = e.getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  }, sel, text);
  const tapAt = (at) => page.touchscreen.tap(at.x, at.y);
  const optionsAt = () => page.evaluate(() => {
    const b = document.querySelector(".k-GameOptions").getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  const texts = () => page.evaluate(() => [...document.querySelectorAll(".k-PanelText")]
    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden").map((e) => e.textContent));
  const option = async (caption) => {
    await tapAt(await optionsAt());
    await waitFor(caption, () => shownBox(".k-ActionButton", caption), 30000);
    await sleep(900);
    await tapAt(await shownBox(".k-ActionButton", caption));
  };

  const startAt = () => page.evaluate(() => {
    const b = document.querySelector(".k-newGameMc > .p-startBtn");
    if (!b || b.getClientRects().length === 0 || b.getBoundingClientRect().bottom > innerHeight) return null;
    const r = b.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await waitFor("the menu's Start", startAt, 60000);
  await sleep(2500);
  await tapAt(await startAt());
  await waitFor("the board after Start", () => page.evaluate(() => {
    const b = document.querySelector(".k-newGameMc > .p-startBtn");
    return !b || b.getClientRects().length === 0 || b.getBoundingClientRect().bottom > innerHeight;
  }), 30000);
  await sleep(3000);
  await page.evaluate((t) => navigator.clipboard.writeText(t), GAME);
  await option("Paste position");
  await waitFor("Game pasted", () => page.evaluate(() =>
    document.querySelector(".k-INFO_GAME .p-infoText .t")?.textContent === "Game pasted"), 30000);
  await sleep(6500);

  await page.evaluate(() => {
    window.__gap = 0;
    window.__watch = false;
    let last = performance.now();
    const frame = (t) => {
      if (window.__watch) window.__gap = Math.max(window.__gap, t - last);
      last = t;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
  await page.tracing.start({ categories: ["devtools.timeline", "disabled-by-default-devtools.timeline"] });
  await tapAt(await optionsAt());
  await waitFor("Review", () => shownBox(".k-ActionButton", "Review"), 30000);
  await sleep(900);
  const reviewAt = await shownBox(".k-ActionButton", "Review");
  await page.evaluate(() => {
    console.timeStamp("review-from");
    window.__watch = true;
  });
  const t0 = Date.now();
  await tapAt(reviewAt);
  await waitFor("the progress", async () => (await texts()).some((t) => t.startsWith("Reviewing...")), 30000);
  await waitFor("the review's end", async () => !(await texts()).some((t) => t.startsWith("Reviewing...")), 600000);
  const seconds = (Date.now() - t0) / 1000;
  await page.evaluate(() => {
    console.timeStamp("review-to");
    window.__watch = false;
  });
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });

  const events = trace.traceEvents || trace;
  const mains = events.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain");
  let longest = 0;
  let tasks = 0;
  for (const m of mains) {
    const on = (e) => e.pid === m.pid && e.tid === m.tid;
    const own = events.filter((e) => on(e) && e.name === "RunTask" && e.ph === "X");
    if (own.length <= tasks) continue;
    const stamps = events.filter((e) => on(e) && e.name === "TimeStamp");
    const at = (name) => stamps.find((e) => e.args?.data?.message === name)?.ts;
    const from = at("review-from");
    const to = at("review-to");
    if (from === undefined || to === undefined) continue;
    tasks = own.length;
    const inside = own.filter((e) => e.ts > from && e.ts + e.dur < to);
    longest = Math.max(0, ...inside.map((e) => e.dur / 1000));
    tasks = inside.length;
  }
  const gap = await page.evaluate(() => window.__gap);
  const summary = (await texts()).filter((t) => /accuracy/.test(t)).join(" | ");
  console.log(`review of a game of 40 plies (41 positions), processor slowed ${THROTTLE}x: ${seconds.toFixed(1)} s`);
  console.log(`longest main-thread task during the review ${longest.toFixed(0)} ms (${tasks} tasks); ` +
    `longest gap between frames ${gap.toFixed(0)} ms`);
  console.log(summary);
  await context.close();
} finally {
  await browser.close();
  await site.close();
}
