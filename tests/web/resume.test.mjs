// The game kept across a reload: two moves played by touch, the page loaded again, and the
// board comes back with the same moves in the list and the menu closed.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SHOTS, env, openPage, playE4, settled, startGame } from "./helpers.mjs";

test("a reload resumes the game in play", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, { width: 390, height: 844 });
    await page.goto(env.site.url);
    let s = await playE4(page, await startGame(page));
    const played = s.rows.find((r) => /^1\./.test(r)).trim();

    await page.reload();
    s = await settled(page, "the resumed board", (x) => x.squares.length === 64 && x.rows.length > 0 && [x.rows, x.start]);
    assert.equal(s.start, null, "the menu stays closed");
    assert.ok(s.rows.some((r) => r.trim() === played), `the list shows ${played}: ${JSON.stringify(s.rows)}`);
    await page.screenshot({ path: join(SHOTS, "resumed-phone-390x844.png") });
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});
