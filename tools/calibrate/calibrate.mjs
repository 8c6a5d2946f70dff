#!/usr/bin/env node
// Calibration of the computer player's levels on an Elo scale.
//
//   node tools/calibrate/calibrate.mjs play --plan PLAN [--out DIR] [--jobs N] [--match MATCH]
//        [--engine BIN] [--stockfish BIN] [--chunk GAMES] [--until HH:MM] [--max-load L]
//   node tools/calibrate/calibrate.mjs same [--out DIR]...
//   node tools/calibrate/calibrate.mjs fit [--out DIR]... [--same dA,dB,...]... [--tsv FILE]
//        [--results FILE] [--markdown FILE] [--provisional] [--anchors-only]
//
// "play" runs the matches of a plan with the match runner (match.mjs; --match or the
// ORVANE_MATCH environment variable give its path), several at a time, in chunks of a few
// games with different openings. Each finished chunk leaves a log and a PGN in DIR, and a run
// that is started again plays only the chunks that are missing; with --until no chunk is begun
// after that time of day (UTC), so a run ends on time without cutting a match short. With
// --max-load only one chunk at a time is begun while the machine's load average is above L
// (a starved engine plays weaker than its rating); each log records the load at its start
// and end. A plan has one match a line:
//
//   PLAYER  PLAYER  GAMES  BASE+INC
//
// and a player is one of
//   dN      orvane-uci at Difficulty N (the app's computer player; its book on, as in the app)
//   fullMS  orvane-uci at full strength, thinking MS milliseconds a move (movetime.mjs)
//   sfE     stockfish with UCI_LimitStrength and UCI_Elo E: the fixed points of the scale
//
// "same" lists the levels that played move for move the same games against the same
// opponent: levels whose limits hardly ever bind differently play as one player, and "fit"
// takes each such group as one (--same d20,d35,d40: one rating, written for each of them).
//
// "fit" reads every log, adds up win/draw/loss per pair of players, and fits one rating per
// player by maximum likelihood under the logistic model (a draw counts half a win and half a
// loss), with the stockfish players held at their UCI_Elo. The 95% interval is the rating
// plus or minus 1.96 standard errors from the inverse of the observed information matrix.
// It writes the ratings table (--tsv), the table of pairs behind it (--results) and the
// ratings as a Markdown table (--markdown).
import { spawn } from 'node:child_process';
import os from 'node:os';
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// ---------------------------------------------------------------- players

export function parsePlayer(name) {
  let m;
  if ((m = /^d(\d+)$/.exec(name)) && Number(m[1]) <= 199) return { kind: 'level', difficulty: Number(m[1]) };
  if ((m = /^full(\d+)$/.exec(name))) return { kind: 'full', ms: Number(m[1]) };
  if ((m = /^sf(\d+)$/.exec(name))) return { kind: 'anchor', elo: Number(m[1]) };
  return null;
}

function engineArgs(name, which, cfg) {
  const p = parsePlayer(name);
  if (!p) throw new Error(`unknown player ${name}`);
  const o = which === 1 ? '--opt1' : '--opt2', e = which === 1 ? '--e1' : '--e2';
  if (p.kind === 'level') return [e, `uci:${cfg.engine}`, o, `Difficulty=${p.difficulty}`];
  if (p.kind === 'full')
    return [e, `uci:node ${path.join(here, 'movetime.mjs')} ${p.ms} ${cfg.engine}`, o, 'Difficulty=-1'];
  return [e, `uci:${cfg.stockfish}`, o, 'UCI_LimitStrength=true', o, `UCI_Elo=${p.elo}`, o, 'Threads=1', o, 'Hash=16'];
}

// ---------------------------------------------------------------- play

function readPlan(file) {
  const out = [];
  for (const raw of readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [a, b, games, tc] = line.split(/\s+/);
    if (!parsePlayer(a) || !parsePlayer(b) || !(Number(games) > 0) || !/^\d+(\.\d+)?\+\d+(\.\d+)?$/.test(tc))
      throw new Error(`bad plan line: ${raw}`);
    out.push({ a, b, games: Number(games), tc });
  }
  return out;
}

// The seed (first opening) of the i-th chunk of a match: the chunks go round the runner's
// twenty openings, each round one opening further on, so that no two of the first twenty
// chunks start alike. The runner takes the seed modulo twenty, so each further twenty chunks
// play those openings again under seeds 20 higher, which keeps every chunk's name its own.
export function chunkSeed(i, chunk) {
  const step = Math.ceil(chunk / 2), perRound = Math.ceil(20 / step), j = i % 20;
  return 1 + ((j % perRound) * step) % 20 + Math.floor(j / perRound) + 20 * Math.floor(i / 20);
}

function chunkName(c) { return `${c.a}_${c.b}_${c.tc}_s${c.seed}.log`; }

async function play(opts) {
  const cfg = {
    match: opts.match || process.env.ORVANE_MATCH,
    engine: path.resolve(opts.engine || 'build/bin/orvane-uci'),
    stockfish: opts.stockfish || '/usr/games/stockfish',
  };
  if (!cfg.match || !existsSync(cfg.match)) throw new Error('give the match runner with --match or ORVANE_MATCH');
  const out = opts.out || 'calibration';
  mkdirSync(out, { recursive: true });
  const chunk = Number(opts.chunk || 10), jobs = Number(opts.jobs || 4);
  const until = opts.until === undefined ? Infinity : untilTime(opts.until, new Date());
  // Chunks of different matches interleave, so that every match has some games early on.
  const perMatch = readPlan(opts.plan).map(m => {
    const list = [];
    for (let i = 0, g = 0; g < m.games; i++, g += chunk)
      list.push({ ...m, games: Math.min(chunk, m.games - g), seed: chunkSeed(i, chunk) });
    return list;
  });
  const queue = [];
  for (let i = 0; perMatch.some(l => i < l.length); i++) for (const l of perMatch) if (i < l.length) queue.push(l[i]);
  const todo = queue.filter(c => !existsSync(path.join(out, chunkName(c))));
  console.log(`${queue.length - todo.length} chunks done, ${todo.length} to play, ${jobs} at a time`);
  const runOne = c => new Promise(resolve => {
    const file = path.join(out, chunkName(c));
    const args = [cfg.match, ...engineArgs(c.a, 1, cfg), ...engineArgs(c.b, 2, cfg),
      '--games', String(c.games), '--tc', c.tc, '--seed', String(c.seed), '--pgn', file.replace(/\.log$/, '.pgn')];
    const child = spawn('node', args, { stdio: ['ignore', 'pipe', 'inherit'] });
    const load = () => os.loadavg().map(v => v.toFixed(1)).join(' ');
    let text = `# ${c.a} ${c.b} ${c.tc} seed ${c.seed} games ${c.games}\n# load at start ${load()}\n`;
    child.stdout.on('data', d => { text += d; });
    child.on('exit', code => {
      if (code === 0 && /faults:/.test(text)) {
        text += `# load at end ${load()}\n`;
        writeFileSync(file + '.part', text);
        renameSync(file + '.part', file);
        console.log(`${chunkName(c)}: ${text.trim().split('\n').at(-2)}`);
      } else console.log(`${chunkName(c)}: failed (exit ${code})`);
      resolve();
    });
  });
  let next = 0;
  const maxLoad = Number(opts['max-load'] || Infinity);
  const pause = ms => new Promise(r => setTimeout(r, ms));
  const worker = async first => {
    while (next < todo.length && Date.now() < until) {
      if (!first && os.loadavg()[0] > maxLoad) { await pause(15000); continue; }
      await runOne(todo[next++]);
    }
  };
  await Promise.all(Array.from({ length: jobs }, (_, i) => worker(i === 0)));
  if (next < todo.length) console.log(`stopped at ${opts.until}: ${todo.length - next} chunks not begun`);
}

// The next moment after now at the time of day HH:MM (UTC), in milliseconds.
export function untilTime(text, now) {
  const m = /^(\d\d?):(\d\d)$/.exec(text);
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) throw new Error(`--until needs HH:MM, got ${text}`);
  const t = new Date(now);
  t.setUTCHours(Number(m[1]), Number(m[2]), 0, 0);
  return t.getTime() <= now.getTime() ? t.getTime() + 86400000 : t.getTime();
}

// ---------------------------------------------------------------- results

// The games of one log: the first player's score in each, from the runner's game lines.
// The first player has white in the odd-numbered games. Games not decided on the board are
// left out and counted in lost.
export function parseLog(text) {
  const head = /^# (\S+) (\S+) (\S+) seed (\d+)/m.exec(text);
  if (!head || !/faults:/.test(text)) return null;
  const r = { a: head[1], b: head[2], tc: head[3], seed: Number(head[4]), w: 0, d: 0, l: 0, games: [], lost: 0 };
  for (const m of text.matchAll(/^game (\d+): .* (1-0|0-1|1\/2-1\/2) \((.*)\)$/gm)) {
    const round = Number(m[1]), firstWhite = round % 2 === 1;
    // A game lost on time, by a crash or by silence says nothing about the play: on a
    // loaded machine an engine can be starved of time.
    if (/lost on time|crashed|did not start/.test(m[3])) {
      r.lost++;
      continue;
    }
    const score = m[2] === '1/2-1/2' ? 0.5 : (m[2] === '1-0') === firstWhite ? 1 : 0;
    if (score === 0.5) r.d++;
    else if (score === 1) r.w++;
    else r.l++;
    r.games.push({ round, firstWhite, score });
  }
  return r;
}

// The move text of each game of a PGN written by the runner, by round.
export function pgnMoves(text) {
  const moves = new Map();
  for (const game of text.split(/\n\n(?=\[Event )/)) {
    const round = /\[Round "(\d+)"\]/.exec(game);
    if (!round) continue;
    const body = game.split('\n').filter(l => !l.startsWith('[')).join(' ').replace(/\s+/g, ' ').trim();
    moves.set(Number(round[1]), body);
  }
  return moves;
}

// Win/draw/loss per pair, the pair written with its players in a fixed order.
export function tally(logs) {
  const pairs = new Map();
  for (const r of logs) {
    const flip = r.a > r.b;
    const [a, b] = flip ? [r.b, r.a] : [r.a, r.b];
    const key = `${a}\t${b}\t${r.tc}`;
    const p = pairs.get(key) || { a, b, tc: r.tc, w: 0, d: 0, l: 0 };
    p.w += flip ? r.l : r.w; p.d += r.d; p.l += flip ? r.w : r.l;
    pairs.set(key, p);
  }
  return [...pairs.values()].sort((x, y) => (x.a + x.b + x.tc < y.a + y.b + y.tc ? -1 : 1));
}

// ---------------------------------------------------------------- fit

const K = Math.log(10) / 400;  // logistic slope per Elo point

function solve(A, b) {
  const n = b.length, M = A.map((row, i) => [...row, b[i]]);
  for (let c = 0; c < n; c++) {
    let p = c;
    for (let r = c + 1; r < n; r++) if (Math.abs(M[r][c]) > Math.abs(M[p][c])) p = r;
    [M[c], M[p]] = [M[p], M[c]];
    if (Math.abs(M[c][c]) < 1e-300) throw new Error('singular system');
    for (let r = 0; r < n; r++) {
      if (r === c) continue;
      const f = M[r][c] / M[c][c];
      for (let k = c; k <= n; k++) M[r][k] -= f * M[c][k];
    }
  }
  return M.map((row, i) => row[n] / row[i]);
}

function inverse(A) {
  const n = A.length;
  return A.map((_, j) => solve(A, A.map((__, i) => (i === j ? 1 : 0)))).map((col, j, cols) => cols.map(c => c[j]));
}

// pairs: [{a, b, w, d, l}] (w, d, l from a's side); fixed: Map name → rating held constant.
// Returns Map name → {elo, se, games} for the free players. A free player needs at least one
// path of games to a fixed one; a player with only wins (or only losses) against everyone
// has no finite estimate and is reported with elo ±Infinity.
export function fit(pairs, fixed) {
  const names = new Set();
  for (const p of pairs) { names.add(p.a); names.add(p.b); }
  const free = [...names].filter(n => !fixed.has(n)).sort();
  const idx = new Map(free.map((n, i) => [n, i]));
  const rating = n => (fixed.has(n) ? fixed.get(n) : x[idx.get(n)]);
  const x = free.map(() => (fixed.size ? [...fixed.values()].reduce((s, v) => s + v, 0) / fixed.size : 0));
  const games = new Map(free.map(n => [n, 0]));
  for (const p of pairs) for (const n of [p.a, p.b]) if (games.has(n)) games.set(n, games.get(n) + p.w + p.d + p.l);

  // gradient and negative Hessian of the log-likelihood in the free ratings
  const derivs = () => {
    const g = free.map(() => 0), H = free.map(() => free.map(() => 0));
    for (const p of pairs) {
      const n = p.w + p.d + p.l;
      if (n === 0) continue;
      const s = p.w + p.d / 2;
      const e = 1 / (1 + Math.exp(-K * (rating(p.a) - rating(p.b))));
      const gi = K * (s - n * e), hi = K * K * n * e * (1 - e);
      const ia = idx.get(p.a), ib = idx.get(p.b);
      if (ia !== undefined) { g[ia] += gi; H[ia][ia] += hi; }
      if (ib !== undefined) { g[ib] -= gi; H[ib][ib] += hi; }
      if (ia !== undefined && ib !== undefined) { H[ia][ib] -= hi; H[ib][ia] -= hi; }
    }
    return { g, H };
  };
  // Newton steps, each capped so that a far start cannot overshoot; a small ridge keeps the
  // system solvable while a rating runs off towards infinity.
  for (let it = 0; it < 500; it++) {
    const { g, H } = derivs();
    const step = solve(H.map((row, i) => row.map((v, j) => v + (i === j ? 1e-9 : 0))), g);
    let big = 0;
    for (let i = 0; i < free.length; i++) {
      const s = Math.max(-200, Math.min(200, step[i]));
      x[i] += s; big = Math.max(big, Math.abs(s));
    }
    if (big < 1e-7) break;
  }
  const { H } = derivs();
  const cov = inverse(H.map((row, i) => row.map((v, j) => v + (i === j ? 1e-12 : 0))));
  const res = new Map();
  free.forEach((n, i) => {
    const se = Math.sqrt(Math.max(0, cov[i][i]));
    const runaway = Math.abs(x[i]) > 1e5 || se > 1e4;
    res.set(n, { elo: runaway ? Math.sign(x[i]) * Infinity : x[i], se: runaway ? Infinity : se, games: games.get(n) });
  });
  return res;
}

// ---------------------------------------------------------------- tables

// One row per level (a group's rating on each of its members) and one for full strength,
// whose difficulty is written -1 as orvane-uci's Difficulty option has it.
export function ratingsTable(ratings, groups, status) {
  const rows = [];
  for (const [n, r] of ratings) {
    const p = parsePlayer(n);
    if (p.kind === 'full') rows.push({ d: -1, r });
    if (p.kind !== 'level') continue;
    const members = [...groups].filter(([, head]) => head === n).map(([m]) => m);
    for (const m of members.length ? members : [n]) rows.push({ d: parsePlayer(m).difficulty, r });
  }
  rows.sort((x, y) => (x.d < 0) - (y.d < 0) || x.d - y.d);
  const lines = ['difficulty\telo\tlow\thigh\tgames\tstatus'];
  for (const { d, r } of rows) {
    const lo = r.elo - 1.96 * r.se, hi = r.elo + 1.96 * r.se;
    lines.push([d, Math.round(r.elo), Math.round(lo), Math.round(hi), r.games, status].join('\t'));
  }
  return lines.join('\n') + '\n';
}

// The same ratings as a Markdown table, one row per group of levels (by the range of its
// difficulties) and one for full strength.
export function markdownTable(ratings, groups) {
  const rows = [];
  for (const [n, r] of ratings) {
    const p = parsePlayer(n);
    if (p.kind === 'anchor') continue;
    const ds = [...groups].filter(([, head]) => head === n).map(([m]) => parsePlayer(m).difficulty);
    const lo = Math.min(...(ds.length ? ds : [p.difficulty])), hi = Math.max(...(ds.length ? ds : [p.difficulty]));
    const what = p.kind === 'full' ? `full strength, ${p.ms / 1000} s a move` : lo === hi ? `${lo}` : `${lo}–${hi}`;
    rows.push({ key: p.kind === 'full' ? 1e9 : lo, line: `| ${what} | ${Math.round(r.elo)} | ` +
      `${Math.round(r.elo - 1.96 * r.se)}–${Math.round(r.elo + 1.96 * r.se)} | ${r.games} |` });
  }
  rows.sort((x, y) => x.key - y.key);
  return ['| difficulty | Elo | 95% interval | games |', '|---|---|---|---|', ...rows.map(r => r.line)].join('\n') + '\n';
}

function resultsTable(pairs) {
  const lines = ['player\topponent\ttc\twins\tdraws\tlosses'];
  for (const p of pairs) lines.push([p.a, p.b, p.tc, p.w, p.d, p.l].join('\t'));
  return lines.join('\n') + '\n';
}

// Levels that play the same moves (their limits hardly ever bind differently) are one player:
// groups maps each member to the group's first name. Their games with each other say
// nothing and are dropped. Two levels play the same game again when they meet again with
// the same opening in the same state (neither draws at random), so between two levels a
// game whose moves were seen before, with the same colours, counts once.
export function mergeSame(logs, groups) {
  const name = n => groups.get(n) || n;
  const seen = new Set(), out = [];
  for (const r of logs) {
    const a = name(r.a), b = name(r.b);
    if (a === b) continue;
    const levels = parsePlayer(a).kind === 'level' && parsePlayer(b).kind === 'level';
    const kept = { ...r, a, b, w: 0, d: 0, l: 0 };
    for (const g of r.games) {
      if (levels) {
        const key = [g.firstWhite ? a : b, g.firstWhite ? b : a, r.tc, g.moves ?? `${r.seed} ${g.round}`].join('|');
        if (seen.has(key)) continue;
        seen.add(key);
      }
      if (g.score === 1) kept.w++;
      else if (g.score === 0) kept.l++;
      else kept.d++;
    }
    out.push(kept);
  }
  return out;
}

// Groups of levels that played move for move the same games against the same opponent:
// for every chunk, the first players whose games had the same moves.
export function sameGames(logs) {
  const byGames = new Map();
  for (const r of logs) {
    if (r.games.some(g => g.moves === undefined)) continue;
    const key = [r.b, r.tc, r.seed, ...r.games.map(g => g.moves)].join('|');
    const e = byGames.get(key) || { b: r.b, tc: r.tc, seed: r.seed, games: r.games.length, players: [] };
    if (!e.players.includes(r.a)) e.players.push(r.a);
    byGames.set(key, e);
  }
  return [...byGames.values()];
}

function readLogs(dirs) {
  const logs = [];
  for (const dir of dirs)
    for (const f of readdirSync(dir).filter(f => f.endsWith('.log')).sort()) {
      const r = parseLog(readFileSync(path.join(dir, f), 'utf8'));
      if (!r) continue;
      const pgn = path.join(dir, f.replace(/\.log$/, '.pgn'));
      if (existsSync(pgn)) {
        const moves = pgnMoves(readFileSync(pgn, 'utf8'));
        for (const g of r.games) g.moves = moves.get(g.round);
      }
      logs.push(r);
    }
  return logs;
}

function runFit(opts) {
  const logs = readLogs([].concat(opts.out || 'calibration'));
  const groups = new Map();
  for (const g of [].concat(opts.same || [])) {
    const members = g.split(',');
    for (const m of members) groups.set(m, members[0]);
  }
  // --anchors-only: only the games against the fixed points, without the levels' games
  // with each other (which spread the levels wider than their games against others do).
  const pairs = tally(mergeSame(logs, groups)).filter(
    p => !opts['anchors-only'] || parsePlayer(p.a).kind === 'anchor' || parsePlayer(p.b).kind === 'anchor');
  // Each player is one rating whatever the time control of its games.
  const fixed = new Map();
  for (const p of pairs) for (const n of [p.a, p.b]) { const q = parsePlayer(n); if (q.kind === 'anchor') fixed.set(n, q.elo); }
  const ratings = fit(pairs, fixed);
  const table = ratingsTable(ratings, groups, opts.provisional ? 'provisional' : 'measured');
  process.stdout.write(table);
  for (const p of pairs) console.error(`${p.a} - ${p.b} ${p.tc}: +${p.w} =${p.d} -${p.l}`);
  console.error(`${pairs.reduce((s, p) => s + p.w + p.d + p.l, 0)} games; ` +
    `${logs.reduce((s, r) => s + r.lost, 0)} more lost on time or by a crash, left out`);
  if (opts.tsv) writeFileSync(opts.tsv, table);
  if (opts.results) writeFileSync(opts.results, resultsTable(pairs));
  if (opts.markdown) writeFileSync(opts.markdown, markdownTable(ratings, groups));
}

// ---------------------------------------------------------------- command line

function parseOpts(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i++) {
    const k = argv[i];
    if (!k.startsWith('--')) throw new Error(`unexpected ${k}`);
    const name = k.slice(2);
    if (name === 'provisional' || name === 'anchors-only') { o[name] = true; continue; }
    const v = argv[++i];
    if (v === undefined) throw new Error(`${k} needs a value`);
    if ((name === 'out' || name === 'same') && o[name] !== undefined) o[name] = [].concat(o[name], v);
    else o[name] = v;
  }
  return o;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [cmd, ...rest] = process.argv.slice(2);
  try {
    const opts = parseOpts(rest);
    if (cmd === 'play' && opts.plan) await play(opts);
    else if (cmd === 'fit') runFit(opts);
    else if (cmd === 'same')
      for (const e of sameGames(readLogs([].concat(opts.out || 'calibration'))))
        console.log(`${e.players.join(' ')}: the same ${e.games} games against ${e.b} (${e.tc}, seed ${e.seed})`);
    else {
      console.error('usage: calibrate.mjs play --plan PLAN [--out DIR] [--jobs N] [--match MATCH] ...\n' +
        '       calibrate.mjs fit [--out DIR]... [--same dA,dB,...]... [--tsv FILE] [--results FILE] [--markdown FILE] [--provisional] [--anchors-only]\n' +
        '       calibrate.mjs same [--out DIR]...');
      process.exit(2);
    }
  } catch (e) {
    console.error(e.message);
    process.exit(2);
  }
}
