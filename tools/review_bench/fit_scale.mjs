#!/usr/bin/env node
// Fits the logistic scale of the review's winning chance, 100 / (1 + exp(-k * cp)), to the
// results of games: every position of every game is judged by orvane-cli --review (the
// review's own search and budget), and k is the one that best predicts the game's result
// from White's score (least squares on the score 1, 1/2, 0; mate scores left out).
//
//   node tools/review_bench/fit_scale.mjs --cli build/bin/orvane-cli [--jobs 2] [--nodes N]
//        [--skip-plies 8] [--evals out.json] games.pgn...
//
// The games are best our own between equal players (match.mjs --pgn of orvane-uci against
// itself at several difficulties): the result then follows the position, not the players.
import { writeFileSync } from 'node:fs';
import { pool, readAnnotated, readGames, reviewGame } from './games.mjs';

const args = { jobs: 2, nodes: 0, skipPlies: 8, files: [] };
for (let i = 2; i < process.argv.length; i++) {
  const k = process.argv[i], v = process.argv[i + 1];
  if (k === '--cli') { args.cli = v; i++; } else if (k === '--jobs') { args.jobs = Number(v); i++; }
  else if (k === '--nodes') { args.nodes = Number(v); i++; } else if (k === '--skip-plies') { args.skipPlies = Number(v); i++; }
  else if (k === '--evals') { args.evals = v; i++; } else args.files.push(k);
}
if (!args.cli || args.files.length === 0) {
  console.error('usage: fit_scale.mjs --cli <orvane-cli> [--jobs N] [--nodes N] [--skip-plies N] [--evals out.json] games.pgn...');
  process.exit(2);
}

const RESULT = { '1-0': 1, '0-1': 0, '1/2-1/2': 0.5 };
const games = readGames(args.files).filter(g => g.tags.Result in RESULT);
console.error(`${games.length} games with a result`);
let done = 0;
const reviewed = await pool(games, args.jobs, async g => {
  const r = await reviewGame(args.cli, g.pgn, args.nodes);
  console.error(`game ${++done}/${games.length}: ${(r.millis / 1000).toFixed(1)} s`);
  return { result: RESULT[g.tags.Result], evals: readAnnotated(r.text).map(m => m.eval) };
});
if (args.evals) writeFileSync(args.evals, JSON.stringify(reviewed));

const samples = [];
for (const g of reviewed)
  g.evals.forEach((e, ply) => {
    if (ply + 1 < args.skipPlies || e === null || e.startsWith('#')) return;
    samples.push([Math.round(Number(e) * 100), g.result]);
  });

const error = k => {
  let sum = 0;
  for (const [cp, r] of samples) {
    const p = 1 / (1 + Math.exp(-k * cp));
    sum += (p - r) * (p - r);
  }
  return sum / samples.length;
};
// Golden-section search: the error is unimodal in k over this range.
let lo = 0.0002, hi = 0.02;
const g = (Math.sqrt(5) - 1) / 2;
for (let it = 0; it < 100; it++) {
  const a = hi - g * (hi - lo), b = lo + g * (hi - lo);
  if (error(a) < error(b)) hi = b; else lo = a;
}
const k = (lo + hi) / 2;
console.log(`games ${reviewed.length}, positions ${samples.length}`);
console.log(`fitted k ${k.toFixed(6)} (mean squared error ${error(k).toFixed(5)}); ` +
            `k 0.00368208 gives ${error(0.00368208).toFixed(5)}`);
for (const cp of [50, 100, 200, 300, 500, 1000])
  console.log(`  ${cp} cp: ${(100 / (1 + Math.exp(-k * cp))).toFixed(1)}% (with 0.00368208: ${(100 / (1 + Math.exp(-0.00368208 * cp))).toFixed(1)}%)`);
