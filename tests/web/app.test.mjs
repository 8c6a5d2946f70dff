// The browser app in headless Chromium, on the site served from 127.0.0.1, with touch on phone
// and tablet screens in both orientations: start a game from the menu, play e2-e4 by taps,
// wait for the computer's answer in the move list, turn the screen and check that everything
// is still on it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SCREENS, SHOTS, assertOnScreen, env, openPage, playE4, settled, startGame } from "./helpers.mjs";

for (const screen of SCREENS) {
  for (const portrait of [true, false]) {
    const viewport = portrait
      ? { width: screen.width, height: screen.height }
      : { width: screen.height, height: screen.width };
    const name = `${screen.name}-${portrait ? "portrait" : "landscape"}`;

    test(`${name}: start, e2-e4 by touch, the computer answers, the screen turns`, async () => {
      const context = await env.browser.createBrowserContext();
      try {
        const { page, errors } = await openPage(context, viewport);
        await page.goto(env.site.url);
        let s = await startGame(page);
        assertOnScreen(s, name);

        // The computer thinks, waits up to five seconds, then its move joins the list.
        s = await playE4(page, s);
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

