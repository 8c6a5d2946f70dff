// The site offline: after a first visit the service worker has it all, and the app starts
// again with the server gone.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SHOTS, SITE, env, inside, openPage, serve, settled, startGame, until } from "./helpers.mjs";

test("offline: after the first visit the site starts with no server", async () => {
  const offlineSite = await serve(SITE);
  const context = await env.browser.createBrowserContext();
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
