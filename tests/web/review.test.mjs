// The game review in the browser: a pasted game with a blunder, "Review" from the options, the
// review run to its end (its searches in a worker) with the progress shown, a tap on the graph at
// the blunder showing the better move, Next and Back, each on a phone upright and turned, with
// the screen saved; the review's time for the game is printed.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SHOTS, centre, env, openPage, sleep, startGame, until } from "./helpers.mjs";

const PERMISSIONS = ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"];
const GAME = '[Event "x"]\n\n1. e4 e5 2. Nf3 Qg5 3. d3 *';

// What the review screen shows: its texts, its buttons by caption, the graph's box.
const view = (page) =>
  page.evaluate(() => {
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    };
    const texts = [...document.querySelectorAll(".k-PanelText")].filter(shown).map((e) => e.textContent);
    const buttons = {};
    for (const b of document.querySelectorAll(".k-ActionButton")) if (shown(b)) buttons[b.textContent] = box(b);
    const graphs = [...document.querySelectorAll(".k-rect")]
      .filter((e) => shown(e) && getComputedStyle(e).backgroundColor === "rgb(58, 47, 42)")
      .map(box)
      .sort((a, b) => b.w * b.h - a.w * a.h);
    const options = document.querySelector(".k-GameOptions").getBoundingClientRect();
    const banner = document.querySelector(".k-INFO_GAME .p-infoText .t");
    return {
      texts,
      buttons,
      graph: graphs[0] || null,
      options: { x: options.x, y: options.y, w: options.width, h: options.height },
      banner: banner ? banner.textContent : "",
    };
  });

async function tap(page, box) {
  const at = centre(box);
  await page.touchscreen.tap(at.x, at.y);
}

async function option(page, caption) {
  await tap(page, (await view(page)).options);
  await until(`the ${caption} button`, async () => (await view(page)).buttons[caption]);
  await sleep(900);  // unfolded
  await tap(page, (await view(page)).buttons[caption]);
}

for (const [name, viewport] of [
  ["phone upright", { width: 390, height: 844 }],
  ["phone turned", { width: 844, height: 390 }],
]) {
  test(`a review by taps steps to the blunder (${name})`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      await context.overridePermissions(env.site.url, PERMISSIONS);
      const { page, errors } = await openPage(context, viewport);
      await page.goto(env.site.url);
      await page.bringToFront();
      await startGame(page);
      await page.evaluate((t) => navigator.clipboard.writeText(t), GAME);
      await option(page, "Paste position");
      await until("Game pasted", async () => (await view(page)).banner === "Game pasted");
      await sleep(6500);  // the banner goes

      await option(page, "Review");
      const started = Date.now();
      await until("the progress", async () => (await view(page)).texts.some((t) => t.startsWith("Reviewing...")));
      await until("the review's end", async () => !(await view(page)).texts.some((t) => t.startsWith("Reviewing...")), 60000);
      const seconds = (Date.now() - started) / 1000;
      console.log(`review of a game of 5 moves (6 positions) in Chromium (${name}): ${seconds.toFixed(1)} s`);

      let v = await view(page);
      assert.ok(v.texts.some((t) => /^White: accuracy [\d.]+, \?! \d+, \? \d+, \?\? \d+$/.test(t)), v.texts.join(" | "));
      assert.ok(v.texts.includes("2... Qg5??"), v.texts.join(" | "));
      assert.ok(v.graph, "the graph");

      // The graph's column of the position after 2... Qg5 (the sixth of six positions is 3. d3).
      await page.touchscreen.tap(v.graph.x + (v.graph.w * 4.5) / 6, v.graph.y + 5);
      v = await until("the better move", async () => {
        const now = await view(page);
        return now.texts.some((t) => t.startsWith("Best was ")) ? now : null;
      });
      assert.ok(v.buttons["Try again"], "Try again at the blunder");
      await sleep(300);
      await page.screenshot({ path: join(SHOTS, `review-${viewport.width}x${viewport.height}.png`) });

      const note = (w) => w.texts.find((t) => t.startsWith("Best was "));
      const atBlunder = note(v);
      await tap(page, v.buttons.Next);
      await until("the next move", async () => note(await view(page)) !== atBlunder);
      await tap(page, (await view(page)).buttons.Back);
      await until("back at the blunder", async () => note(await view(page)) === atBlunder);
      assert.deepEqual(errors, [], "no script errors");
    } finally {
      await context.close();
    }
  });
}
