// Looking back in the browser: "Flip board" turns the board over (white goes to the top, the
// board-order graphic says so), "Back" shows the position before the computer's answer and
// "Forward" shows it again; on a phone and a tablet.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SHOTS, centre, env, openPage, playE4, sleep, snapshot, square, startGame, until } from "./helpers.mjs";

// The option buttons shown, by their captions, and the options button.
const optionButtons = (page) =>
  page.evaluate(() => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    };
    const buttons = {};
    for (const b of document.querySelectorAll(".k-ActionButton"))
      if (b.getClientRects().length > 0) buttons[b.textContent] = box(b);
    return { buttons, options: box(document.querySelector(".k-GameOptions")) };
  });

async function option(page, caption) {
  const { options } = await optionButtons(page);
  let at = centre(options);
  await page.touchscreen.tap(at.x, at.y);
  await until(`the ${caption} button`, async () => (await optionButtons(page)).buttons[caption]);
  await sleep(900);  // unfolded
  at = centre((await optionButtons(page)).buttons[caption]);
  await page.touchscreen.tap(at.x, at.y);
}

const blackAnswered = (rows) => rows.some((r) => /^1\.\s*e4\s+\S+/.test(r));

for (const viewport of [{ width: 390, height: 844 }, { width: 2048, height: 1536 }]) {
  const name = `${viewport.width}x${viewport.height}`;
  test(`${name}: flip the board, step back and forward`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      const { page, errors } = await openPage(context, viewport);
      await page.goto(env.site.url);
      let s = await playE4(page, await startGame(page));
      const e4 = square(s, "e4");

      await option(page, "Flip board");
      s = await until("the flipped board", async () => {
        const now = await snapshot(page);
        return !now.whiteBelow ? now : null;
      });
      // The square e4 is now where e5 was seen from white's side: the board turned, not the window.
      assert.notDeepEqual(square(s, "e4"), e4);
      assert.equal(s.width, viewport.width);
      await sleep(1200);
      await page.screenshot({ path: join(SHOTS, `flipped-${name}.png`) });

      await option(page, "Back");
      s = await until("the position before the answer", async () => {
        const now = await snapshot(page);
        return !blackAnswered(now.rows) && now.rows.some((r) => /^1\.\s*e4/.test(r)) ? now : null;
      });
      await sleep(900);
      await page.screenshot({ path: join(SHOTS, `stepped-back-${name}.png`) });
      await option(page, "Forward");
      await until("the answer again", async () => blackAnswered((await snapshot(page)).rows));
      assert.deepEqual(errors, [], "no script errors");
    } finally {
      await context.close();
    }
  });
}
