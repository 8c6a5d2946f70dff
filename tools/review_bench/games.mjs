// What the review's scripts share: PGN files split into games, the annotated PGN of
// orvane-cli --review read move by move, and orvane-cli run on one game.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The games of PGN files, each once: a game played twice the same way (the match runner's
// colours reversed between identical engines) counts once. The runner writes the result
// twice at the end; the copy is dropped.
export function readGames(files) {
  const seen = new Set();
  const games = [];
  for (const file of files) {
    const text = readFileSync(file, 'utf8').replace(/\r/g, '');
    for (const chunk of text.split(/\n(?=\[Event )/)) {
      const body = chunk.trim();
      if (!body.startsWith('[')) continue;
      const tags = {};
      for (const m of body.matchAll(/^\[(\w+) "((?:[^"\\]|\\.)*)"\]$/gm)) tags[m[1]] = m[2];
      const movetext = body.replace(/^\[.*\]$/gm, '').trim()
        .replace(/(1-0|0-1|1\/2-1\/2|\*)\s+(1-0|0-1|1\/2-1\/2|\*)$/, '$1');
      if (seen.has(movetext)) continue;
      seen.add(movetext);
      const header = Object.entries(tags).map(([k, v]) => `[${k} "${v}"]`).join('\n');
      games.push({ tags, pgn: `${header}\n\n${movetext}\n` });
    }
  }
  return games;
}

// The moves of an annotated PGN's main line: SAN, NAGs, the [%eval] after the move (White's
// side: pawns, or '#N'), and the variation given instead of it, as SAN.
export function readAnnotated(text) {
  const body = text.replace(/^\[.*\]$/gm, '');
  const tokens = body.match(/\{[^}]*\}|\(|\)|\$\d+|[^\s(){}]+/g) ?? [];
  const moves = [];
  let depth = 0;
  let variation = null;
  for (const t of tokens) {
    if (t === '(') {
      depth++;
      if (depth === 1) variation = [];
      continue;
    }
    if (t === ')') {
      depth--;
      if (depth === 0 && moves.length) moves[moves.length - 1].variation = variation;
      continue;
    }
    if (depth > 0) {
      if (depth === 1 && !/^\d+\.+$/.test(t) && !t.startsWith('{') && !t.startsWith('$')) variation.push(t);
      continue;
    }
    if (t.startsWith('{')) {
      const m = t.match(/\[%eval ([^\]\s]+)\]/);
      if (m && moves.length) moves[moves.length - 1].eval = m[1];
    } else if (t.startsWith('$')) {
      if (moves.length) moves[moves.length - 1].nags.push(Number(t.slice(1)));
    } else if (/^\d+\.+$/.test(t) || /^(1-0|0-1|1\/2-1\/2|\*)$/.test(t)) {
      continue;
    } else {
      moves.push({ san: t.replace(/^\d+\.+/, ''), nags: [], eval: null, variation: null });
    }
  }
  return moves;
}

// The class a move's NAGs give.
export function nagClass(nags) {
  if (nags.includes(4)) return 'blunder';
  if (nags.includes(2)) return 'mistake';
  if (nags.includes(6)) return 'inaccuracy';
  return 'good';
}

// orvane-cli --review on one game: { text, millis } (the time is the process's wall time).
export function reviewGame(cli, pgn, nodes, scale) {
  const dir = mkdtempSync(join(tmpdir(), 'orvane-review-'));
  const file = join(dir, 'game.pgn');
  writeFileSync(file, pgn);
  const args = ['--review', file];
  if (nodes) args.push('--nodes', String(nodes));
  if (scale) args.push('--scale', String(scale));
  const t0 = Date.now();
  return new Promise((resolve, reject) => {
    const p = spawn(cli, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    p.stdout.on('data', d => { out += d; });
    p.stderr.on('data', d => { err += d; });
    p.on('exit', code => {
      if (code === 0) resolve({ text: out, millis: Date.now() - t0 });
      else reject(new Error(`orvane-cli --review failed (${code}): ${err.split('\n').filter(Boolean).pop()}`));
    });
  });
}

// Runs work(item) for every item, at most jobs at once; the results in item order.
export async function pool(items, jobs, work) {
  const results = new Array(items.length);
  let next = 0;
  async function worker() {
    while (next < items.length) {
      const i = next++;
      results[i] = await work(items[i], i);
    }
  }
  await Promise.all(Array.from({ length: Math.min(jobs, items.length) }, worker));
  return results;
}
