// Keyboard and screen reader in the browser: axe-core finds no violation at the menu, in a game
// and at its end; a whole game is played with keys only; the accessibility tree names every
// button and square, reads no piece glyph, and the live region says each move and the end.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { join } from "node:path";
import { env, openPage, SHOTS, sleep, until } from "./helpers.mjs";

const require = createRequire(import.meta.url);
const AXE = require.resolve("axe-core/axe.min.js");

async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => {
    const r = await window.axe.run(document);
    return r.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => ({ target: n.target })) }));
  });
  return found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).slice(0, 5).join(", ")}`);
}

const focusName = (page) =>
  page.evaluate(() => {
    let el = document.activeElement;
    if (!el) return "";
    return el.getAttribute("aria-label") || "";
  });

// Tab until the focus is on an element whose name fits.
async function tabTo(page, fits) {
  for (let i = 0; i < 150; i++) {
    const name = await focusName(page);
    if (fits(name)) return name;
    await page.keyboard.press("Tab");
  }
  assert.fail("Tab never reached the control");
}

const focusedSquare = async (page) => (await focusName(page)).slice(0, 2);

// The arrow keys from the focus square to the square, on a board with white below.
async function arrowTo(page, sq) {
  for (let i = 0; i < 20; i++) {
    const now = await focusedSquare(page);
    if (now === sq) return;
    const df = sq.charCodeAt(0) - now.charCodeAt(0);
    const dr = sq.charCodeAt(1) - now.charCodeAt(1);
    await page.keyboard.press(df > 0 ? "ArrowRight" : df < 0 ? "ArrowLeft" : dr > 0 ? "ArrowUp" : "ArrowDown");
  }
  assert.fail(`the focus did not reach ${sq}: ${await focusName(page)}`);
}

const liveText = (page) => page.evaluate(() => document.querySelector('[aria-live="polite"]')?.textContent || "");

async function keyMove(page, from, to, said) {
  await arrowTo(page, from);
  await page.keyboard.press("Enter");
  await arrowTo(page, to);
  await page.keyboard.press("Enter");
  await until(`"${said}" in the live region`, async () => (await liveText(page)) === said, 10000);
}

// The interesting nodes of Chromium's accessibility tree, flattened.
async function axNodes(page) {
  const out = [];
  const walk = (n) => {
    if (!n) return;
    out.push({ role: n.role, name: n.name || "" });
    for (const c of n.children || []) walk(c);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: true }));
  return out;
}

test("keyboard only, at 1280 x 720: a whole game, axe at the menu, in the game and at its end", async () => {
  const context = await env.browser.createBrowserContext();
  const { page, errors } = await openPage(context, { width: 1280, height: 720 });
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.goto(env.site.url, { waitUntil: "load" });
  await until("the menu's buttons", () => page.$('[aria-label="Start"][tabindex="0"]'));
  await sleep(1500);

  assert.deepEqual(await violations(page), [], "axe at the menu");
  await tabTo(page, (n) => n === "Opponent: human");
  await page.keyboard.press("Enter");
  await until("the human opponent chosen", () =>
    page.$('[aria-label="Opponent: human"][aria-pressed="true"]'));
  await page.screenshot({ path: join(SHOTS, "focus-menu-1280x720.png") });
  await tabTo(page, (n) => n === "Start");
  await page.keyboard.press(" ");
  await until("the board's tab stop", () => page.$('[role="gridcell"][tabindex="0"]'));
  await sleep(2000);

  await tabTo(page, (n) => /^[a-h][1-8], /.test(n));
  assert.equal(await focusName(page), "e2, white pawn");
  await keyMove(page, "f2", "f3", "White: pawn to f3");
  await page.screenshot({ path: join(SHOTS, "focus-board-1280x720.png") });
  assert.deepEqual(await violations(page), [], "axe in a game");

  // The tree: real buttons with names, the board a grid of 64 named squares, the moves a list.
  const nodes = await axNodes(page);
  const buttons = nodes.filter((n) => n.role === "button");
  assert.ok(buttons.length >= 5, "buttons in the tree");
  for (const b of buttons) assert.notEqual(b.name, "", "every button has a name");
  for (const name of ["Game options", "Menu", "Piece look: flat", "Turn the screen"])
    assert.ok(buttons.some((b) => b.name === name), `a button "${name}"`);
  const cells = nodes.filter((n) => n.role === "gridcell");
  assert.equal(cells.length, 64, "64 squares in the grid");
  for (const c of cells) assert.match(c.name, /^[a-h][1-8], (empty|white|black)/);
  assert.ok(cells.some((c) => c.name === "f3, white pawn"));
  const structure = await page.evaluate(() => {
    const grid = document.querySelector('[role="grid"][aria-label="Board"]');
    const rows = grid ? [...grid.querySelectorAll(':scope > [role="row"]')] : [];
    const list = document.querySelector('[role="list"][aria-label="Moves"]');
    return {
      cellsPerRow: rows.map((r) => r.querySelectorAll(':scope > [role="gridcell"]').length),
      items: list ? list.querySelectorAll('[role="listitem"]').length : -1,
    };
  });
  assert.deepEqual(structure.cellsPerRow, [8, 8, 8, 8, 8, 8, 8, 8], "the board a grid of eight rows");
  assert.ok(structure.items >= 1, "the moves a list");
  assert.ok(!nodes.some((n) => /[\u2654-\u265f]/.test(n.name)), "no piece glyph is read");

  // The selected piece and its targets, said by the squares' names.
  await tabTo(page, (n) => /^[a-h][1-8], /.test(n));
  await arrowTo(page, "e7");
  await page.keyboard.press("Enter");
  await arrowTo(page, "e5");
  assert.equal(await focusName(page), "e5, empty, possible target");
  await page.keyboard.press("Escape");
  await until("the selection dropped", async () => (await focusName(page)) === "e5, empty", 3000);

  await keyMove(page, "e7", "e5", "Black: pawn to e5");
  await keyMove(page, "g2", "g4", "White: pawn to g4");
  // The last move typed in the field beside the board.
  await tabTo(page, (n) => n === "Type a move");
  await page.keyboard.type("Qh4#");
  await page.keyboard.press("Enter");
  await until("the mate said", async () => /Black wins: checkmate/.test(await liveText(page)), 10000);
  assert.deepEqual(await violations(page), [], "axe at the end of the game");
  await page.screenshot({ path: join(SHOTS, "focus-end-1280x720.png") });
  assert.deepEqual(errors, []);
  await context.close();
});

// The ring around the focused element, as the page shows it; null when none is shown.
const ringAround = (page) =>
  page.evaluate(() => {
    const ring = document.querySelector(".focus-ring");
    const el = document.activeElement;
    if (!ring || getComputedStyle(ring).display === "none" || !el) return null;
    const r = ring.getBoundingClientRect();
    const e = el.getBoundingClientRect();
    return r.left <= e.left && r.top <= e.top && r.right >= e.right && r.bottom >= e.bottom;
  });

for (const screen of [
  { name: "390x844", width: 390, height: 844 },
  { name: "800x480", width: 800, height: 480 },
  { name: "2048x1536", width: 2048, height: 1536 },
]) {
  test(`${screen.name}: the focus ring around a menu button, a square and the move field`, async () => {
    const context = await env.browser.createBrowserContext();
    const { page, errors } = await openPage(context, screen);
    await page.setViewport({ width: screen.width, height: screen.height, deviceScaleFactor: 1 });
    await page.goto(env.site.url, { waitUntil: "load" });
    await until("the menu's buttons", () => page.$('[aria-label="Start"][tabindex="0"]'));
    await sleep(1500);
    await tabTo(page, (n) => n === "Start");
    await until("the ring on Start", () => ringAround(page), 3000);
    await page.screenshot({ path: join(SHOTS, `focus-start-${screen.name}.png`) });
    await page.keyboard.press("Enter");
    await until("the board's tab stop", () => page.$('[role="gridcell"][tabindex="0"]'));
    await sleep(2000);
    await tabTo(page, (n) => /^[a-h][1-8], /.test(n));
    await page.keyboard.press("Enter");
    await page.keyboard.press("ArrowUp");
    await until("the ring on e3", async () => (await focusName(page)).startsWith("e3,") && ringAround(page), 3000);
    await page.screenshot({ path: join(SHOTS, `focus-square-${screen.name}.png`) });
    await tabTo(page, (n) => n === "Type a move");
    await page.keyboard.type("Nf3");
    await until("the ring on the field", () => ringAround(page), 3000);
    await page.screenshot({ path: join(SHOTS, `focus-field-${screen.name}.png`) });
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test("the new game panel is walked in reading order, and the arrow keys move its slider", async () => {
  const context = await env.browser.createBrowserContext();
  const { page, errors } = await openPage(context, { width: 390, height: 844 });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
  await page.goto(env.site.url, { waitUntil: "load" });
  await until("the menu's buttons", () => page.$('[aria-label="Start"][tabindex="0"]'));
  await sleep(1500);
  await tabTo(page, (n) => n === "Play white");
  const order = [];
  for (let i = 0; i < 10; i++) {
    const name = await focusName(page);
    order.push(name.startsWith("Computer level") ? "Computer level" : name);
    await page.keyboard.press("Tab");
  }
  assert.deepEqual(order, ["Play white", "Play black", "Random side", "Opponent: computer", "Opponent: human",
    "Computer level", "Sound", "Start", "Quick reply", "Close menu"]);

  await tabTo(page, (n) => n.startsWith("Computer level"));
  const level = () => page.evaluate(() => Number(document.activeElement.getAttribute("aria-valuenow")));
  const before = await level();
  await page.keyboard.press(before > 0 ? "ArrowLeft" : "ArrowRight");
  const want = before > 0 ? before - 1 : before + 1;
  await until("the slider moved by one", async () => (await level()) === want, 5000);
  // The pin's label, as long as it gets, fits in the pin, and the pin stays on the panel.
  const pinFits = () =>
    page.evaluate(() => {
      const pin = document.querySelector(".k-pinMC");
      const t = pin.querySelector(".p-cpuDifficultyTxt .t") || pin.querySelector(".p-cpuDifficultyTxt");
      const p = pin.getBoundingClientRect();
      const panel = document.querySelector(".k-newGameMc").getBoundingClientRect();
      return { text: t.textContent, over: t.scrollWidth - t.clientWidth, inPanel: p.left >= panel.left && p.right <= panel.right };
    });
  await page.keyboard.press("Home");
  await until("the slider at its start", async () => (await level()) === 0, 5000);
  for (const key of ["End", "Home"]) {
    await page.keyboard.press(key);
    await until(`the slider moved by ${key}`, async () => ((await level()) > 150) === (key === "End"), 5000);
    await sleep(300);
    const fit = await pinFits();
    assert.ok(fit.over <= 0 && fit.inPanel, `the pin at ${key}: ${JSON.stringify(fit)}`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});
