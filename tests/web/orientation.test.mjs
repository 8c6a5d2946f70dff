// The orientation button on a screen that cannot turn (the browser refuses to lock the
// orientation outside full screen): the stage turns on the screen instead, taps still land
// where the turned graphics are, and the second press turns it back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { SHOTS, assertOnScreen, centre, env, openPage, settled, sleep, startGame } from "./helpers.mjs";

const turnOf = (page) => page.evaluate(() => document.getElementById("stage").style.transform);
const buttonAt = (page) =>
  page.evaluate(() => {
    const b = document.querySelector(".k-reOrient");
    const r = b.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });

test("phone portrait: the orientation button turns the stage and back", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage(context, { width: 390, height: 844 });
    await page.goto(env.site.url);
    await startGame(page);
    assert.equal(await turnOf(page), "", "the stage starts upright");

    // The shell's button alternates between asking for upright and for landscape, upright
    // first: on a portrait screen the first press asks for what is there already.
    let at = centre(await buttonAt(page));
    for (let press = 0; press < 2 && (await turnOf(page)) === ""; press++) {
      await page.touchscreen.tap(at.x, at.y);
      await sleep(500);
    }
    let s = await settled(page, "the turned stage", (x) => x.squares.length === 64 && [x.squares, x.buttons]);
    assert.match(await turnOf(page), /rotate\(90deg\)/);
    // Turned, the board lies across the portrait screen: its squares are still on it.
    assertOnScreen(s, "turned stage");
    await page.screenshot({ path: join(SHOTS, "phone-390x844-stage-turned.png") });

    // The button is found again where the turned stage shows it, and turns the stage back.
    at = centre(await buttonAt(page));
    await page.touchscreen.tap(at.x, at.y);
    s = await settled(page, "the stage upright again", (x) => x.squares.length === 64 && [x.squares, x.buttons]);
    assert.equal(await turnOf(page), "");
    assertOnScreen(s, "upright again");
    assert.deepEqual(errors, [], "no script errors");
  } finally {
    await context.close();
  }
});
