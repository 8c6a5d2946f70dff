// Start-up figures of the site, printed, asserting nothing: at 390x844 with touch, on a first
// visit (an empty cache, no service worker), the median over a few loads of
//   paint      the first contentful paint,
//   board      the first animation frame with the board's pieces on screen (the page's
//              first frame or the app's own board, whichever comes first),
//   app board  the first frame with the app's own 64 squares and pieces,
//   playable   the menu's Start button in place and still (it has stopped sliding),
// in milliseconds after navigation began, unthrottled and with 4x CPU throttling and a
// 1.6 Mbps / 150 ms network, each with the files served brotli-compressed and as stored.
// With a Lighthouse folder it also prints Lighthouse's mobile performance score.
//
//   node startup.mjs [--runs N] [--lighthouse DIR]   (DIR: where npm installed lighthouse)
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { existsSync, readFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.ORVANE_SITE || resolve(here, "../../build-web/site");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const runs = Number(arg("--runs", 3));
const lighthouseDir = arg("--lighthouse", "");

const THROTTLED = {
  cpu: 4,
  network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
};

// In the page: the first frame of each milestone, stamped by a requestAnimationFrame loop
// that starts before any of the page's own scripts.
const WATCH = () => {
  const marks = {};
  window.__startupMarks = marks;
  const visible = (el) => {
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight &&
      getComputedStyle(el).visibility !== "hidden";
  };
  const frame = (t) => {
    const appPieces = [...document.querySelectorAll("#stage .piece")].filter(visible).length;
    const appSquares = document.querySelectorAll("#stage .k-whiteSquareMc, #stage .k-blackSquareMc").length;
    const firstPieces = [...document.querySelectorAll("#first .piece")].filter(visible).length;
    if (marks.board === undefined && (appPieces > 0 || firstPieces > 0)) marks.board = t;
    if (marks.appBoard === undefined && appSquares === 64 && appPieces > 0) marks.appBoard = t;
    const b = document.querySelector(".k-newGameMc > .p-startBtn");
    if (b && b.getClientRects().length > 0) {
      const r = b.getBoundingClientRect();
      const key = `${r.x},${r.y}`;
      if (marks.startKey !== key) {
        marks.startKey = key;
        marks.startSince = t;
      }
      if (marks.playable === undefined && r.y >= 0 && r.bottom <= innerHeight && t - marks.startSince > 300)
        marks.playable = marks.startSince;
    }
    if (marks.playable === undefined) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
};

async function load(browser, url, throttled) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    if (throttled) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLED.cpu });
      await cdp.send("Network.emulateNetworkConditions", THROTTLED.network);
    }
    await page.evaluateOnNewDocument(WATCH);
    await page.goto(url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.__startupMarks?.playable !== undefined, { timeout: 120000, polling: 200 });
    return await page.evaluate(() => {
      const m = window.__startupMarks;
      const fcp = performance.getEntriesByName("first-contentful-paint")[0];
      return { paint: fcp ? fcp.startTime : NaN, board: m.board, appBoard: m.appBoard, playable: m.playable };
    });
  } finally {
    await context.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const ms = (x) => (Number.isFinite(x) ? x.toFixed(0).padStart(5) : "    -");

const served = { brotli: await serve(SITE, { compress: true }), stored: await serve(SITE) };
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ["--no-sandbox", "--disable-dev-shm-usage"] });
try {
  console.log(`start-up at 390x844, first visit, median of ${runs} loads (ms after navigation began):`);
  console.log(`${"".padEnd(34)} paint  board  app board  playable`);
  for (const throttled of [false, true]) {
    for (const how of ["brotli", "stored"]) {
      const results = [];
      for (let i = 0; i < runs; i++) results.push(await load(browser, served[how].url, throttled));
      const col = (k) => median(results.map((r) => r[k]));
      const name = `${throttled ? "4x CPU, 1.6 Mbps/150 ms" : "unthrottled"}, ${how}`;
      console.log(`${name.padEnd(34)} ${ms(col("paint"))}  ${ms(col("board"))}      ${ms(col("appBoard"))}     ${ms(col("playable"))}`);
    }
  }
} finally {
  await browser.close();
}

if (lighthouseDir) {
  const cli = join(lighthouseDir, "node_modules", "lighthouse", "cli", "index.js");
  if (!existsSync(cli)) {
    console.log(`lighthouse: not installed in ${lighthouseDir}`);
  } else {
    const profile = mkdtempSync(join(tmpdir(), "orvane-lh-"));
    try {
      const scores = [];
      for (let i = 0; i < runs; i++) {
        const out = join(profile, `report-${i}.json`);
        try {
          // Not execFileSync: the site's server runs in this process and must go on answering.
          await promisify(execFile)(process.execPath, [cli, served.brotli.url, "--only-categories=performance", "--output=json",
            `--output-path=${out}`, "--quiet", `--chrome-flags=--headless=new --no-sandbox --disable-dev-shm-usage --user-data-dir=${profile}/chrome-${i}`],
            { env: { ...process.env, CHROME_PATH: CHROMIUM }, maxBuffer: 64 << 20 });
        } catch (err) {
          // A run whose browser went away (a loaded machine) is left out of the median.
          console.log(`lighthouse run ${i + 1}: failed (${err.status ?? err.message})`);
          continue;
        }
        const report = JSON.parse(readFileSync(out, "utf8"));
        const a = report.audits;
        scores.push({
          score: Math.round(report.categories.performance.score * 100),
          fcp: a["first-contentful-paint"].numericValue,
          lcp: a["largest-contentful-paint"].numericValue,
          tbt: a["total-blocking-time"].numericValue,
          si: a["speed-index"].numericValue,
        });
      }
      if (scores.length === 0) throw new Error("lighthouse: no run succeeded");
      const col = (k) => median(scores.map((s) => s[k]));
      console.log(`lighthouse mobile (brotli), median of ${scores.length}: performance ${col("score")} ` +
        `(${scores.map((s) => s.score).join(", ")}), first paint ${ms(col("fcp")).trim()} ms, ` +
        `largest paint ${ms(col("lcp")).trim()} ms, blocking ${ms(col("tbt")).trim()} ms, speed index ${ms(col("si")).trim()} ms`);
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  }
}
for (const s of Object.values(served)) await s.close();
