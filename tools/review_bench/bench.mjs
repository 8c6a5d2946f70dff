#!/usr/bin/env node
// The review against a referee, by hand (not a test): each game is reviewed by orvane-cli
// --review and judged again by a referee engine (Debian's stockfish) at a much larger node
// budget with the same formulas (winning chance with the scale 0.00368208, the drop of the
// mover's chance, the thresholds 10/20/30; no drop for the referee's own move). Book moves
// (data/book/lines.txt) and forced moves are left out on both sides. Prints how many of
// Orvane's blunders are the referee's (precision) and how many of the referee's Orvane finds
// (recall), the same for mistakes or worse, and the review time per game.
//
//   node tools/review_bench/bench.mjs --cli build/bin/orvane-cli [--referee /usr/games/stockfish]
//        [--referee-nodes 400000] [--jobs 2] [--nodes N] [--scale K] [--cache referee.json]
//        [--games 20] games.pgn...
//
// The referee's verdicts are kept in the --cache file (by game), so a second run with another
// budget or scale for Orvane only reviews again.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { homedir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { nagClass, pool, readAnnotated, readGames, reviewGame } from './games.mjs';

const args = { referee: '/usr/games/stockfish', refereeNodes: 400000, jobs: 2, nodes: 0, games: 20, files: [] };
for (let i = 2; i < process.argv.length; i++) {
  const k = process.argv[i], v = process.argv[i + 1];
  if (k === '--cli') { args.cli = v; i++; } else if (k === '--referee') { args.referee = v; i++; }
  else if (k === '--referee-nodes') { args.refereeNodes = Number(v); i++; } else if (k === '--jobs') { args.jobs = Number(v); i++; }
  else if (k === '--nodes') { args.nodes = Number(v); i++; } else if (k === '--scale') { args.scale = v; i++; }
  else if (k === '--cache') { args.cache = v; i++; } else if (k === '--games') { args.games = Number(v); i++; }
  else args.files.push(k);
}
if (!args.cli || args.files.length === 0) {
  console.error('usage: bench.mjs --cli <orvane-cli> [--referee CMD] [--referee-nodes N] [--jobs N] [--nodes N] [--scale K] [--cache FILE] [--games N] games.pgn...');
  process.exit(2);
}

function loadChess() {
  const dir = path.join(process.env.XDG_CACHE_HOME || path.join(homedir(), '.cache'), 'orvane-match');
  return createRequire(path.join(dir, 'x.js'))('chess.js').Chess;
}
const Chess = loadChess();
const SCALE = 0.00368208;
const win = s => (s.mate !== undefined ? (s.mate > 0 ? 100 : 0) : 100 / (1 + Math.exp(-SCALE * s.cp)));
const classOf = drop => (drop >= 30 ? 'blunder' : drop >= 20 ? 'mistake' : drop >= 10 ? 'inaccuracy' : 'good');
const fenKey = fen => fen.split(' ').slice(0, 4).join(' ');

// The opening book's (position, move) pairs, as the review's book test knows them.
function bookPairs() {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const pairs = new Set();
  for (const line of readFileSync(path.join(root, 'data/book/lines.txt'), 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const c = new Chess();
    for (const m of line.trim().split(/\s+/)) {
      const key = fenKey(c.fen());
      try {
        const made = c.move({ from: m.slice(0, 2), to: m.slice(2, 4), promotion: m[4] });
        pairs.add(`${key} ${made.lan}`);
      } catch { break; }
    }
  }
  return pairs;
}

// A UCI engine with one search at a time.
class Uci {
  constructor(cmd) {
    this.p = spawn('/bin/sh', ['-c', cmd], { stdio: ['pipe', 'pipe', 'ignore'] });
    this.buf = ''; this.waiter = null; this.lines = [];
    this.p.stdout.on('data', d => {
      this.buf += d;
      let i;
      while ((i = this.buf.indexOf('\n')) >= 0) {
        const l = this.buf.slice(0, i).trim(); this.buf = this.buf.slice(i + 1);
        this.lines.push(l);
        if (this.waiter && this.waiter.pred(l)) { const w = this.waiter; this.waiter = null; w.res(this.lines.splice(0)); }
      }
    });
  }
  send(s) { this.p.stdin.write(s + '\n'); }
  until(pred) { return new Promise(res => { this.lines = []; this.waiter = { pred, res }; }); }
  async init() {
    const ok = this.until(l => l === 'uciok'); this.send('uci'); await ok;
    this.send('setoption name Threads value 1'); this.send('setoption name Hash value 64');
    const ready = this.until(l => l === 'readyok'); this.send('isready'); await ready;
  }
  // The score of the side to move and the best move, from the last full line of the search.
  async judge(fen, nodes) {
    this.send('ucinewgame'); this.send(`position fen ${fen}`);
    const done = this.until(l => l.startsWith('bestmove'));
    this.send(`go nodes ${nodes}`);
    const lines = await done;
    let score = null;
    for (const l of lines) {
      if (!l.startsWith('info') || / (lower|upper)bound/.test(l)) continue;
      const m = l.match(/ score (cp|mate) (-?\d+)/);
      if (m) score = m[1] === 'cp' ? { cp: Number(m[2]) } : { mate: Number(m[2]) };
    }
    return { score, best: lines[lines.length - 1].split(' ')[1] };
  }
  quit() { this.send('quit'); }
}

async function refereeGame(game) {
  const c = new Chess();
  c.loadPgn(game.pgn);
  const moves = c.history({ verbose: true });
  while (c.undo());
  const engine = new Uci(args.referee);
  await engine.init();
  const positions = [];
  for (let i = 0; i <= moves.length; i++) {
    if (c.isCheckmate()) positions.push({ score: { mate: 0 }, best: null });
    else if (c.isStalemate()) positions.push({ score: { cp: 0 }, best: null });
    else positions.push(await engine.judge(c.fen(), args.refereeNodes));
    if (i < moves.length) c.move(moves[i].san);
  }
  engine.quit();
  return positions;
}

const book = bookPairs();
const games = readGames(args.files).slice(0, args.games);
const cache = args.cache && existsSync(args.cache) ? JSON.parse(readFileSync(args.cache, 'utf8')) : {};
let refDone = 0;
await pool(games, args.jobs, async g => {
  if (!cache[g.pgn]) {
    cache[g.pgn] = await refereeGame(g);
    if (args.cache) writeFileSync(args.cache, JSON.stringify(cache));
  }
  console.error(`referee ${++refDone}/${games.length}`);
});

const cliArgs = [];
const times = [];
const counts = { blunder: { ours: 0, ref: 0, both: 0 }, mistakeOrWorse: { ours: 0, ref: 0, both: 0 } };
const tally = (bucket, ours, ref) => {
  counts[bucket].ours += ours; counts[bucket].ref += ref; counts[bucket].both += ours && ref;
};
let judged = 0;
const reviews = await pool(games, args.jobs, g => reviewGame(args.cli, g.pgn, args.nodes, args.scale));
games.forEach((g, gi) => {
  const ref = cache[g.pgn];
  const ours = readAnnotated(reviews[gi].text);
  times.push(reviews[gi].millis);
  const c = new Chess();
  c.loadPgn(g.pgn);
  const moves = c.history({ verbose: true });
  while (c.undo());
  moves.forEach((m, i) => {
    const skip = c.moves().length === 1 || book.has(`${fenKey(c.fen())} ${m.lan}`);
    c.move(m.san);
    if (skip) return;
    judged++;
    const before = win(ref[i].score), after = 100 - win(ref[i + 1].score);
    const drop = ref[i].best === m.lan ? 0 : Math.max(0, before - after);
    const refClass = classOf(drop), ourClass = nagClass(ours[i].nags);
    tally('blunder', ourClass === 'blunder', refClass === 'blunder');
    tally('mistakeOrWorse', ourClass === 'blunder' || ourClass === 'mistake', refClass === 'blunder' || refClass === 'mistake');
  });
});
const pct = (a, b) => (b ? `${((100 * a) / b).toFixed(1)}%` : '-');
console.log(`${games.length} games, ${judged} moves judged (book and forced moves left out); ` +
            `referee ${args.referee} at ${args.refereeNodes} nodes; Orvane ${args.nodes || 'default'} nodes` +
            (args.scale ? `, scale ${args.scale}` : ''));
for (const [name, k] of Object.entries(counts))
  console.log(`${name}: Orvane ${k.ours}, referee ${k.ref}, both ${k.both}: precision ${pct(k.both, k.ours)}, recall ${pct(k.both, k.ref)}`);
times.sort((a, b) => a - b);
console.log(`review time per game: median ${(times[times.length >> 1] / 1000).toFixed(2)} s, ` +
            `max ${(times[times.length - 1] / 1000).toFixed(2)} s, mean plies ${(judged / games.length).toFixed(0)} judged`);
