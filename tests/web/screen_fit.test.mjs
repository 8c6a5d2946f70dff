// The screen as a phone's owner meets it: the page may be zoomed, everything lies inside the
// safe area of a notched phone, and Sound and Quick reply show whether they are on, with
// their captions inside their buttons and their text readable against its background.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { centre, env, openPage, settled, SHOTS, sleep, startGame, until } from "./helpers.mjs";

// A screen, and the safe-area insets its browser reports (a notch and a home bar).
async function open(context, screen) {
  const { page, errors } = await openPage(context, { width: screen.width, height: screen.height });
  if (screen.insets) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: screen.insets });
  }
  await page.goto(env.site.url, { waitUntil: "domcontentloaded" });
  await settled(page, "the menu", (s) => s.start && s.squares.length === 64 && s.start);
  return { page, errors };
}

// What is on the screen that a finger or an eye reaches: controls, squares and text, in
// viewport pixels, with its own box; elements wholly off the screen (a panel parked beside
// it) are left out.
const reached = (page) => page.evaluate(() => {
  const out = [];
  const sel = "#stage [role=button], #stage [role=slider], #stage [role=gridcell], #stage .list, " +
    "#stage .t, #stage .label, #stage .caption, #stage .onOff";
  for (const el of document.querySelectorAll(sel)) {
    if (el.getClientRects().length === 0 || el.closest("[aria-hidden=true]") && !el.matches(".t, .label, .caption")) continue;
    let hidden = false;
    for (let e = el; e && e !== document.body; e = e.parentElement) {
      const cs = getComputedStyle(e);
      if (cs.visibility === "hidden" || Number(cs.opacity) === 0) hidden = true;
    }
    if (hidden || !el.textContent.trim() && !el.matches("[role], .list")) continue;
    const r = el.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) continue;
    if (r.right <= 0 || r.bottom <= 0 || r.left >= innerWidth || r.top >= innerHeight) continue;
    out.push({ what: (el.getAttribute("aria-label") || el.textContent.trim()).slice(0, 24) || el.className,
      x: r.x, y: r.y, right: r.right, bottom: r.bottom });
  }
  return out;
});

function assertInside(items, safe, where) {
  assert.ok(items.length > 20, `${where}: the screen's controls and texts are found (${items.length})`);
  for (const b of items) {
    assert.ok(b.x >= safe.left - 0.5 && b.y >= safe.top - 0.5 && b.right <= safe.right + 0.5 && b.bottom <= safe.bottom + 0.5,
      `${where}: "${b.what}" leaves the safe area ${JSON.stringify(safe)}: ${JSON.stringify(b)}`);
  }
}

const NOTCHED = [
  { name: "notched-390x844", width: 390, height: 844, insets: { top: 47, bottom: 34 } },
  { name: "notched-844x390", width: 844, height: 390, insets: { left: 47, right: 34 } },
];

for (const screen of NOTCHED) {
  test(`${screen.name}: the menu and a game lie inside the safe area`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      const { page, errors } = await open(context, screen);
      const i = { top: 0, right: 0, bottom: 0, left: 0, ...screen.insets };
      const safe = { left: i.left, top: i.top, right: screen.width - i.right, bottom: screen.height - i.bottom };
      assertInside(await reached(page), safe, "the menu");
      await page.screenshot({ path: join(SHOTS, `fit-${screen.name}-menu.png`) });
      await startGame(page);
      assertInside(await reached(page), safe, "a game");
      await page.screenshot({ path: join(SHOTS, `fit-${screen.name}-game.png`) });
      // Two fingers may zoom the page: the viewport does not forbid it, nor does the stage.
      const zoom = await page.evaluate(() => ({
        viewport: document.querySelector("meta[name=viewport]").content,
        touch: getComputedStyle(document.getElementById("stage")).touchAction,
      }));
      assert.doesNotMatch(zoom.viewport, /user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?\b/);
      assert.match(zoom.touch, /pinch-zoom|auto|manipulation/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// WCAG's contrast ratio of two computed colours ("rgb(r, g, b)").
const contrast = (a, b) => {
  const lum = (c) => {
    const [r, g, bl] = c.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const s = Number(v) / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};

const toggles = (page) => page.evaluate(() => Object.fromEntries(["soundBtn", "quickReplyBtn"].map((name) => {
  const b = document.querySelector(`.k-newGameMc > .p-${name}`);
  const r = b.getBoundingClientRect();
  const words = [...b.querySelectorAll(".caption, .onOff")].map((e) => {
    const q = e.getBoundingClientRect();
    const after = getComputedStyle(e, "::after").content;
    const text = e.textContent + (after && after !== "none" ? after.replace(/^"|"$/g, "") : "");
    return { text, x: q.x, y: q.y, right: q.right, bottom: q.bottom, overflows: e.scrollWidth > e.clientWidth + 1 };
  });
  const cs = getComputedStyle(b);
  return [name, { box: { x: r.x, y: r.y, right: r.right, bottom: r.bottom, w: r.width, h: r.height },
    words, color: cs.color, background: cs.backgroundColor, state: b.dataset.state }];
})));

for (const screen of [{ name: "390x844", width: 390, height: 844 }, { name: "800x480", width: 800, height: 480 },
  { name: "2048x1536", width: 2048, height: 1536 }]) {
  test(`${screen.name}: Sound and Quick reply show their state, fit their buttons, and the menu reads well`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      const { page } = await open(context, screen);
      const before = await toggles(page);
      for (const [name, t] of Object.entries(before)) {
        for (const w of t.words) {
          assert.ok(w.x >= t.box.x && w.right <= t.box.right + 0.5 && w.y >= t.box.y && w.bottom <= t.box.bottom + 0.5 && !w.overflows,
            `${name}: "${w.text}" runs out of its button: ${JSON.stringify(w)} in ${JSON.stringify(t.box)}`);
        }
        assert.ok(contrast(t.color, t.background) >= 4.5, `${name}: contrast ${contrast(t.color, t.background).toFixed(2)}`);
      }
      await page.screenshot({ path: join(SHOTS, `fit-${screen.name}-menu.png`) });
      // A tap turns each one over; the button then looks different and says so.
      for (const name of ["soundBtn", "quickReplyBtn"]) {
        await page.touchscreen.tap(centre(before[name].box).x, centre(before[name].box).y);
        const after = await until(`${name} turned over`, async () => {
          const now = (await toggles(page))[name];
          return now.state !== before[name].state ? now : null;
        });
        assert.notEqual(after.background, before[name].background, `${name}: on and off look the same`);
        assert.notDeepEqual(after.words.map((w) => w.text), before[name].words.map((w) => w.text), `${name}: its words`);
        assert.ok(contrast(after.color, after.background) >= 4.5, `${name} turned: contrast`);
        await sleep(100);
      }
      await page.screenshot({ path: join(SHOTS, `fit-${screen.name}-menu-toggled.png`) });
      // The menu's coloured buttons: white text readable on them.
      const coloured = await page.evaluate(() => [".k-newGameMc > .p-startBtn", ".k-moreGamesMc"].map((sel) => {
        const cs = getComputedStyle(document.querySelector(sel));
        return [sel, cs.color, cs.backgroundColor];
      }));
      for (const [sel, fg, bg] of coloured) assert.ok(contrast(fg, bg) >= 4.5, `${sel}: contrast ${contrast(fg, bg).toFixed(2)}`);
    } finally {
      await context.close();
    }
  });
}
