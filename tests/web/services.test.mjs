// Services of the web platform that leave the page: a web link opens in a new tab through
// window.open (recorded here, so that no request leaves the machine), and sound stays silent
// until the first touch, as browsers require.
import { test } from "node:test";
import assert from "node:assert/strict";
import { centre, env, openPage, settled, startGame } from "./helpers.mjs";

test("the more-games button opens its page in a new tab; sound waits for the first touch", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, { width: 844, height: 390 });
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await page.evaluateOnNewDocument(() => {
      window.__opened = [];
      window.open = (...args) => {
        window.__opened.push(args);
        return null;
      };
      window.__played = [];
      const play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function () {
        window.__played.push({ src: this.src, muted: this.muted });
        return play.call(this);
      };
    });
    await page.goto(env.site.url);
    await settled(page, "the menu", (s) => s.start);
    assert.deepEqual(await page.evaluate(() => window.__played), [], "nothing plays before a touch");
    assert.ok(lines.includes("sound: silent until the first touch"), "the intro sound waits, with a log line");

    await startGame(page);
    const more = await page.evaluate(() => {
      const b = document.querySelector(".k-moreGamesMc").getBoundingClientRect();
      return { x: b.x, y: b.y, w: b.width, h: b.height };
    });
    const at = centre(more);
    await page.touchscreen.tap(at.x, at.y);
    const opened = await page.evaluate(() => window.__opened);
    assert.equal(opened.length, 1);
    assert.match(opened[0][0], /^https:\/\//);
    assert.equal(opened[0][1], "_blank");
    assert.equal(opened[0][2], "noopener");
    assert.ok(lines.some((l) => l === "openUrl " + opened[0][0]), "the platform logs the link");
    // The first touch (on Start) let the page prime its sounds, muted.
    const played = await page.evaluate(() => window.__played);
    assert.ok(played.length > 0 && played.every((p) => p.muted), JSON.stringify(played));
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});
