// The computer thinks in a Web Worker: against the full-strength card (a second of search a
// move) the page keeps drawing while it thinks (animation frames keep coming, no main-thread
// task anywhere near the search's length), and an undo tapped during a think takes the user's
// move back at once; the dropped answer is never played.
import { test } from "node:test";
import assert from "node:assert/strict";
import { centre, env, openPage, settled, sleep, snapshot, square, until } from "./helpers.mjs";

const SEARCH_MS = 1000;  // the full-strength player's time a move

// The centre of the first shown element for the selector, or null.
const centreOf = (page, sel) => page.evaluate((sel) => {
  const e = [...document.querySelectorAll(sel)].find((x) => x.getClientRects().length > 0);
  if (!e) return null;
  const b = e.getBoundingClientRect();
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}, sel);

async function tapOn(page, sel) {
  const at = await until(sel, () => centreOf(page, sel), 10000);
  await page.touchscreen.tap(at.x, at.y);
}

async function tapSquares(page, names) {
  const s = await snapshot(page);
  for (const sq of names) {
    const at = centre(square(s, sq));
    await page.touchscreen.tap(at.x, at.y);
    await sleep(150);
  }
}

// In the page: the gaps between animation frames, the long tasks, and the time the last row of
// the move list first read "Thinking..." and first read otherwise again.
function watch() {
  window.__frames = [];
  const frame = (t) => {
    window.__frames.push(t);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__longTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: "longtask", buffered: true });
  window.__thinking = [];
  const lastRow = () => {
    const rows = document.querySelectorAll(".list .row");
    return rows.length ? rows[rows.length - 1].textContent : "";
  };
  let was = false;
  new MutationObserver(() => {
    const now = lastRow() === "Thinking...";
    if (now && !was) window.__thinking.push({ from: performance.now(), to: null });
    if (!now && was) Object.assign(window.__thinking[window.__thinking.length - 1], {
      to: performance.now(),
      rows: [...document.querySelectorAll(".list .row")].map((r) => r.textContent),
    });
    was = now;
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
}

test("phone-390x844: the full-strength card thinks while the page draws, and undo stops it", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, { width: 390, height: 844 });
    await page.goto(env.site.url);
    await settled(page, "the menu's Start", (s) => s.start && s.start);

    // The cards, and the full-strength one among them.
    await tapOn(page, '.k-NavArrow[data-label="right"]');
    await sleep(1500);
    for (let i = 0; i < 12; i++) {
      const card = await page.evaluate(() => document.querySelector(".k-CardPlayers .p-Cards")?.dataset.label);
      if (card === "Orvane") break;
      await tapOn(page, ".k-CardPlayers .p-GoRight");
      await sleep(300);
    }
    assert.equal(await page.evaluate(() => document.querySelector(".k-CardPlayers .p-Cards").dataset.label), "Orvane");
    await tapOn(page, ".k-CardPlayers .p-Play_Btn");
    await settled(page, "the board after the card's start", (s) => !s.start && s.squares.length === 64 && s.squares);
    await page.evaluate(watch);

    // Moves that leave the book's lines at once, so that the answers are searched, each for its
    // second; the span of "Thinking..." holds the search and the display pause after it.
    const moves = [["a2", "a3"], ["h2", "h3"], ["b2", "b3"], ["g2", "g3"]];
    for (const [from, to] of moves) {
      const before = (await snapshot(page)).rows.join("|");
      await tapSquares(page, [from, to]);
      await until("the answer", async () => {
        const s = await snapshot(page);
        return s.rows.join("|") !== before && s.rows[s.rows.length - 1] === "Your move!";
      }, 30000);
    }
    const spans = (await page.evaluate(() => window.__thinking)).slice(1);
    assert.equal(spans.length, moves.length - 1);
    for (const span of spans) {
      assert.ok(span.to - span.from >= SEARCH_MS * 0.9, `a think of the search's length: ${JSON.stringify(span)}`);
      const seen = await page.evaluate(({ from, to }) => ({
        frames: window.__frames.filter((t) => t >= from && t <= to),
        longTasks: window.__longTasks.filter((e) => e.start + e.duration >= from && e.start <= to),
      }), span);
      let gap = 0;
      for (let i = 1; i < seen.frames.length; i++) gap = Math.max(gap, seen.frames[i] - seen.frames[i - 1]);
      const longest = Math.max(0, ...seen.longTasks.map((e) => e.duration));
      console.log(`think of ${(span.to - span.from).toFixed(0)} ms: ${seen.frames.length} frames, ` +
        `longest gap ${gap.toFixed(0)} ms, longest task ${longest.toFixed(0)} ms`);
      assert.ok(seen.frames.length >= 5, "frames keep coming while the computer thinks");
      assert.ok(gap < SEARCH_MS / 2, `no frame gap near the search's length (${gap} ms)`);
      assert.ok(longest < SEARCH_MS / 2, `no main-thread task near the search's length (${longest} ms)`);
    }

    // Undo during a think: the options out first, then a move, then undo as soon as it thinks.
    const rowsBefore = (await snapshot(page)).rows.filter((r) => r !== "Your move!");
    await tapOn(page, ".k-GameOptions");
    await sleep(700);
    const thinks = (await page.evaluate(() => window.__thinking)).length;
    await tapSquares(page, ["e2", "e3"]);
    await page.waitForFunction((n) => window.__thinking.length > n, { timeout: 10000, polling: 20 }, thinks);
    await tapOn(page, ".k-UNDO_BTN");
    // The think ends with the undo, not with the answer: the reply to e3 was never listed.
    const undone = await until("the think's end", () => page.evaluate(() => {
      const t = window.__thinking[window.__thinking.length - 1];
      return t.to !== null && t;
    }), 10000);
    assert.ok(!undone.rows.some((r) => /^5\.\s*e3\s+\S/.test(r)), `the think ended with the answer: ${JSON.stringify(undone)}`);
    const afterUndo = await snapshot(page);
    assert.ok(!afterUndo.rows.some((r) => /^5\./.test(r)), `the move is taken back: ${JSON.stringify(afterUndo.rows)}`);
    // The dropped answer never comes: past the search and the longest pause nothing is played.
    await sleep(SEARCH_MS + 6000);
    const later = await snapshot(page);
    assert.deepEqual(later.rows.filter((r) => r !== "Your move!" && r !== ""), rowsBefore.filter((r) => r !== ""));
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});
