// Figures of the browser build, printed, asserting nothing (the machine is shared and its
// timings vary): the compressed size of what a first visit downloads, the time from load to
// the board drawn and to the first game ready, the computer's search time per move in the
// browser against the same game natively, and the longest frame while the computer thinks at
// difficulty 199 in the app (the slider pulled to its end, then the options' help button,
// which lets the computer move for the person, pressed for a number of moves), with the size
// the app's memory grew to by then; and the memory whole games at difficulty 199 grow the
// wasm memory to (the probe under node, over several seeds).
//
//   [ORVANE_MEMORY_SEEDS=24] node figures.mjs [native orvane-probe]   (run after scripts/web.sh --build-only)
import { execFile, execFileSync } from "node:child_process";
import { promisify } from "node:util";
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, gzipSync, constants } from "node:zlib";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const BUILD = resolve(here, "../../build-web");
const SITE = process.env.ORVANE_SITE || join(BUILD, "site");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const nativeProbe = process.argv[2];
const execFileAsync = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kb = (n) => (n / 1024).toFixed(0) + " KiB";

const site = await serve(SITE);
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ["--no-sandbox"] });

try {
  // 1. What a first visit downloads: the page's own requests and the service worker's copy
  //    of the site (the same files; counted once).
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const files = new Set();
    page.on("request", (r) => files.add(new URL(r.url()).pathname));
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await page.goto(site.url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await sleep(1000);
    const worker = readFileSync(join(SITE, "sw.js"), "utf8");
    const cached = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
    for (const f of cached) files.add("/" + (f === "./" ? "" : f));
    files.add("/sw.js");
    let raw = 0, gz = 0, br = 0;
    for (const f of files) {
      const body = readFileSync(join(SITE, f.endsWith("/") ? f + "index.html" : f));
      raw += body.length;
      gz += gzipSync(body, { level: 9 }).length;
      br += brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    }
    console.log(`first visit: ${files.size} files, ${kb(raw)} as stored, ${kb(gz)} gzip -9, ${kb(br)} brotli 11`);
    await context.close();
  }

  // 2. Load to the board drawn and to the first game ready (the menu's Start in place).
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ ...viewport, hasTouch: true, isMobile: true });
    await page.goto(site.url, { waitUntil: "domcontentloaded" });
    const board = await page.waitForFunction(
      () => document.querySelectorAll(".k-whiteSquareMc, .k-blackSquareMc").length === 64 &&
        [...document.querySelectorAll(".piece")].some((p) => p.getClientRects().length > 0) && performance.now(),
      { polling: "raf", timeout: 60000 });
    const ready = await page.waitForFunction(() => {
      const b = document.querySelector(".k-newGameMc > .p-startBtn");
      if (!b || b.getClientRects().length === 0) return false;
      const r = b.getBoundingClientRect();
      const key = `${r.x},${r.y}`;
      const now = performance.now();
      if (window.__lastKey !== key) {
        window.__lastKey = key;
        window.__since = now;
      }
      return r.y >= 0 && r.bottom <= innerHeight && now - window.__since > 300 && window.__since;
    }, { polling: "raf", timeout: 60000 });
    console.log(`${viewport.width}x${viewport.height}: board drawn ${(await board.jsonValue()).toFixed(0)} ms after load began, ` +
      `first game ready (menu in place) ${(await ready.jsonValue()).toFixed(0)} ms`);
    await context.close();
  }

  // 3. The search per move, browser against native: the same game (same seed) both ways.
  {
    const bin = await serve(join(BUILD, "bin"));
    const page = await browser.newPage();
    await page.goto(bin.url + "orvane-probe.js");  // any page of that origin
    const lines = await page.evaluate(() => new Promise((done) => {
      const out = [];
      window.Module = { arguments: ["199", "7"], print: (l) => out.push(l), postRun: [() => done(out)] };
      const s = document.createElement("script");
      s.src = "orvane-probe.js";
      document.body.appendChild(s);
    }));
    await bin.close();
    const web = parseProbe(lines);
    console.log(`browser: ${web.plies} plies, search ${web.total.toFixed(0)} ms in all, longest ${web.longest.toFixed(0)} ms, wasm memory ${web.memory}`);
    if (nativeProbe) {
      const native = parseProbe(execFileSync(nativeProbe, ["199", "7"], { encoding: "utf8" }).split("\n"));
      const same = native.moves.join(" ") === web.moves.join(" ");
      const ratios = web.times.map((t, i) => t / Math.max(native.times[i], 0.05)).filter((_, i) => native.times[i] >= 5);
      ratios.sort((a, b) => a - b);
      console.log(`native: ${native.plies} plies, search ${native.total.toFixed(0)} ms in all (same moves: ${same}); ` +
        `browser / native: ${(web.total / native.total).toFixed(2)} in all, per move (moves of 5 ms and more) median ` +
        `${ratios[Math.floor(ratios.length / 2)]?.toFixed(2)}, max ${ratios[ratios.length - 1]?.toFixed(2)}`);
    }
    await page.close();
  }

  // 4. The longest frame while the computer thinks at difficulty 199, in the app itself.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
    await page.goto(site.url);
    const centreOf = (sel) => page.evaluate((sel) => {
      const e = [...document.querySelectorAll(sel)].find((x) => x.getClientRects().length > 0);
      if (!e) return null;
      const b = e.getBoundingClientRect();
      return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    }, sel);
    await page.waitForFunction(() => {
      const b = document.querySelector(".k-newGameMc > .p-startBtn");
      return b && b.getClientRects().length > 0 && b.getBoundingClientRect().bottom <= innerHeight;
    }, { timeout: 60000 });
    await sleep(1500);
    const pin = await centreOf(".k-pinMC");
    await page.touchscreen.touchStart(pin.x, pin.y);
    for (let i = 1; i <= 20; i++) {
      await page.touchscreen.touchMove(pin.x + i * 20, pin.y);
      await sleep(30);
    }
    await page.touchscreen.touchEnd();
    await sleep(300);
    const label = await page.evaluate(() => document.querySelector(".k-pinMC").textContent);
    const start = await centreOf(".k-newGameMc > .p-startBtn");
    await page.touchscreen.tap(start.x, start.y);
    await sleep(3000);
    const memoryAtStart = await page.evaluate(() => window.Module.HEAPU8.length / 1048576);
    await page.evaluate(() => {
      window.__longest = 0;
      let last = performance.now();
      const frame = (t) => {
        window.__longest = Math.max(window.__longest, t - last);
        last = t;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const rows = () => page.evaluate(() => [...document.querySelectorAll(".list .row")].map((r) => r.textContent).join("|"));
    let moves = 0;
    for (; moves < 16; moves++) {
      const options = await centreOf(".k-GameOptions");
      await page.touchscreen.tap(options.x, options.y);
      await sleep(700);
      const help = await centreOf(".k-HELP_BTN");
      if (!help) break;
      const before = await rows();
      await page.touchscreen.tap(help.x, help.y);
      // the helped move, then the computer's answer and "Your move!"
      let done = false;
      for (let w = 0; w < 300 && !done; w++) {
        await sleep(100);
        const now = await rows();
        done = now !== before && now.endsWith("Your move!") && !/\|\d+\. \S+ *\|/.test(now.slice(-40));
      }
      if (!done) break;
    }
    const longest = await page.evaluate(() => window.__longest);
    const memory = await page.evaluate(() => window.Module.HEAPU8.length / 1048576);
    console.log(`app at ${label}: ${moves} moves helped and answered, longest frame ${longest.toFixed(0)} ms, ` +
      `wasm memory ${memory.toFixed(1)} MB (${memoryAtStart.toFixed(1)} MB when the game began)`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}

// 5. The memory a whole game at difficulty 199 grows the wasm memory to, over games of several
//    seeds (the longest games fill the engine's caches most), under node.
{
  const seeds = Array.from({ length: Number(process.env.ORVANE_MEMORY_SEEDS || 24) }, (_, i) => i + 1);
  const env = { ...process.env, NODE_OPTIONS: "--no-experimental-fetch" };
  const games = [];
  const run = async (seed) => {
    const { stdout } = await execFileAsync(process.execPath, [join(BUILD, "bin", "orvane-probe.js"), "199", String(seed)],
      { env, maxBuffer: 1 << 24 });
    const g = parseProbe(stdout.split("\n"));
    games.push({ seed, plies: g.plies, memory: parseFloat(g.memory) });
  };
  const queue = [...seeds];
  await Promise.all(Array.from({ length: 4 }, async () => {
    while (queue.length) await run(queue.shift());
  }));
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
  const top = games.reduce((a, b) => (b.memory > a.memory ? b : a));
  const longestGame = games.reduce((a, b) => (b.plies > a.plies ? b : a));
  console.log(`wasm memory after a game at difficulty 199, seeds 1..${seeds.length}: median ${median(games.map((g) => g.memory))} MB, ` +
    `max ${top.memory} MB (seed ${top.seed}, ${top.plies} plies); plies median ${median(games.map((g) => g.plies))}, ` +
    `longest ${longestGame.plies} (seed ${longestGame.seed}, ${longestGame.memory} MB), ${games.filter((g) => g.plies >= 150).length} games of 150 plies or more`);
}

function parseProbe(lines) {
  const moves = [], times = [];
  let plies = 0, total = 0, longest = 0, memory = "";
  for (const l of lines) {
    let m = l.match(/^move \d+ (\S+) ([\d.]+) ms/);
    if (m) {
      moves.push(m[1]);
      times.push(parseFloat(m[2]));
    }
    m = l.match(/^plies (\d+) total (\d+) ms longest (\d+) ms/);
    if (m) [plies, total, longest] = [+m[1], +m[2], +m[3]];
    m = l.match(/^wasm memory (.*)/);
    if (m) memory = m[1];
  }
  return { moves, times, plies, total, longest, memory };
}
