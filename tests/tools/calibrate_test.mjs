// The calibration's fit on small tables whose answer is known in closed form, and the
// reading of the match runner's logs.
import assert from 'node:assert/strict';
import { chunkSeed, fit, markdownTable, mergeSame, parseLog, pgnMoves, ratingsTable, sameGames, tally, untilTime } from '../../tools/calibrate/calibrate.mjs';

const cases = [];
const test = (name, fn) => cases.push({ name, fn });
const near = (actual, expected, tol, what) =>
  assert.ok(Math.abs(actual - expected) <= tol, `${what}: ${actual} is not within ${tol} of ${expected}`);
const K = Math.log(10) / 400;

test('one player against one fixed rating: the rating of its score', () => {
  // 7 of 10: 400 log10(0.7 / 0.3) above the opponent; the information is K^2 n p (1 - p)
  const r = fit([{ a: 'd60', b: 'sf1500', w: 6, d: 2, l: 2 }], new Map([['sf1500', 1500]])).get('d60');
  near(r.elo, 1500 + 400 * Math.log10(7 / 3), 1e-6, 'elo');
  near(r.se, 1 / (K * Math.sqrt(10 * 0.7 * 0.3)), 1e-6, 'standard error');
  assert.equal(r.games, 10);
});

test('the order of a pair does not matter', () => {
  const r = fit([{ a: 'sf1500', b: 'd60', w: 2, d: 2, l: 6 }], new Map([['sf1500', 1500]])).get('d60');
  near(r.elo, 1500 + 400 * Math.log10(7 / 3), 1e-6, 'elo');
});

test('a chain: each link gives the difference of its score', () => {
  // d20 scores half against the fixed point, d60 three quarters against d20
  const pairs = [{ a: 'd20', b: 'sf1500', w: 4, d: 2, l: 4 }, { a: 'd60', b: 'd20', w: 14, d: 2, l: 4 }];
  const res = fit(pairs, new Map([['sf1500', 1500]]));
  near(res.get('d20').elo, 1500, 1e-6, 'd20');
  near(res.get('d60').elo, 1500 + 400 * Math.log10(3), 1e-6, 'd60');
  // the chain's errors add up: var(d60) = var(d20) + var(link)
  const v = (n, p) => 1 / (K * K * n * p * (1 - p));
  near(res.get('d60').se, Math.sqrt(v(10, 0.5) + v(20, 0.75)), 1e-3, 'se of d60');
});

test('halfway between two fixed ratings when the scores against both mirror each other', () => {
  const pairs = [{ a: 'd100', b: 'sf1400', w: 7, d: 2, l: 3 }, { a: 'd100', b: 'sf1600', w: 3, d: 2, l: 7 }];
  const r = fit(pairs, new Map([['sf1400', 1400], ['sf1600', 1600]])).get('d100');
  near(r.elo, 1500, 1e-6, 'elo');
});

test('only wins give no finite rating', () => {
  const r = fit([{ a: 'd199', b: 'sf1320', w: 10, d: 0, l: 0 }], new Map([['sf1320', 1320]])).get('d199');
  assert.equal(r.elo, Infinity);
});

test('a log: the first player has white in the odd games; a game lost on time is left out', () => {
  const log = [
    '# d40 sf1500 10+0.1 seed 6 games 4',
    '# load at start 3.1 2.0 1.5',
    'game 1: Orvane 0.1.0 - Stockfish 15.1 1-0 (mate)',
    'game 2: Stockfish 15.1 - Orvane 0.1.0 1-0 (mate)',
    'game 3: Orvane 0.1.0 - Stockfish 15.1 1/2-1/2 (repetition)',
    'game 4: Stockfish 15.1 - Orvane 0.1.0 0-1 (Stockfish 15.1 resigns)',
    'game 5: Orvane 0.1.0 - Stockfish 15.1 1-0 (Stockfish 15.1 lost on time)',
    'Orvane 0.1.0 vs Stockfish 15.1: +3 =1 -1, score 3.5/5, elo 87, Orvane 0.1.0 faults: illegal 0, time 0, crash 0',
  ].join('\n');
  const r = parseLog(log);
  assert.deepEqual({ ...r, games: undefined }, { a: 'd40', b: 'sf1500', tc: '10+0.1', seed: 6, w: 2, d: 1, l: 1, games: undefined, lost: 1 });
  assert.deepEqual(r.games.map(g => [g.round, g.firstWhite, g.score]), [[1, true, 1], [2, false, 0], [3, true, 0.5], [4, false, 1]]);
  assert.equal(parseLog(log.split('\n').slice(0, 3).join('\n')), null, 'an unfinished log');
});

test('tally adds both orders of a pair from the same side', () => {
  const t = tally([
    { a: 'd40', b: 'sf1500', tc: '10+0.1', w: 3, d: 1, l: 0 },
    { a: 'sf1500', b: 'd40', tc: '10+0.1', w: 2, d: 0, l: 1 },
  ]);
  assert.deepEqual(t, [{ a: 'd40', b: 'sf1500', tc: '10+0.1', w: 4, d: 1, l: 2 }]);
});

test('the moves of each game of a PGN, by round', () => {
  const pgn = '[Event "?"]\n[Round "1"]\n[Result "1-0"]\n\n1. f3 e5 2. g4 Qh4# 0-1 0-1\n\n' +
    '[Event "?"]\n[Round "2"]\n[Result "1/2-1/2"]\n\n1. e4 e5\n2. Nf3 1/2-1/2 1/2-1/2\n\n';
  assert.deepEqual([...pgnMoves(pgn)], [[1, '1. f3 e5 2. g4 Qh4# 0-1 0-1'], [2, '1. e4 e5 2. Nf3 1/2-1/2 1/2-1/2']]);
});

// A log record as readLogs makes it: games with their moves.
const chunk = (a, b, seed, games) => ({
  a, b, tc: '10+0.1', seed,
  games: games.map(([score, moves], i) => ({ round: i + 1, firstWhite: i % 2 === 0, score, moves })),
});

test('levels that play alike: one player, their games with each other and repeated games dropped', () => {
  const groups = new Map([['d20', 'd20'], ['d35', 'd20']]);
  const logs = [
    chunk('d20', 'd35', 1, [[1, 'x'], [0, 'y']]),
    chunk('d20', 'd60', 1, [[0, 'a'], [0.5, 'b']]),
    chunk('d35', 'd60', 1, [[0, 'a'], [0.5, 'b']]),  // the same two games again
    chunk('d35', 'd60', 6, [[1, 'c'], [0, 'a']]),  // 'a' again, but with the other colours
    chunk('d60', 'd35', 1, [[0, 'a'], [1, 'd']]),  // 'a' with d60 white: seen
    chunk('d35', 'sf1400', 1, [[1, 'e'], [0, 'e']]),  // against a player that draws at random
    chunk('d20', 'sf1400', 1, [[1, 'e']]),
  ];
  const t = tally(mergeSame(logs, groups));
  assert.deepEqual(t, [
    { a: 'd20', b: 'd60', tc: '10+0.1', w: 1, d: 1, l: 3 },
    { a: 'd20', b: 'sf1400', tc: '10+0.1', w: 2, d: 0, l: 1 },
  ]);
});

test('levels that played the same games against the same opponent are found', () => {
  const logs = [
    chunk('d20', 'd60', 1, [[0, 'a'], [0.5, 'b']]),
    chunk('d35', 'd60', 1, [[0, 'a'], [0.5, 'b']]),
    chunk('d60', 'd100', 1, [[0, 'c'], [0, 'd']]),
    chunk('d75', 'd100', 1, [[0, 'c'], [0, 'e']]),
  ];
  assert.deepEqual(sameGames(logs).map(e => e.players), [['d20', 'd35'], ['d60'], ['d75']]);
});

test('the table: a row for each member of a group, full strength last as -1', () => {
  const ratings = new Map([
    ['full1000', { elo: 2301.4, se: 10, games: 40 }],
    ['d20', { elo: 1500.2, se: 50, games: 30 }],
    ['d0', { elo: 1000, se: 25, games: 20 }],
  ]);
  const groups = new Map([['d20', 'd20'], ['d35', 'd20']]);
  assert.equal(ratingsTable(ratings, groups, 'measured'), [
    'difficulty\telo\tlow\thigh\tgames\tstatus',
    '0\t1000\t951\t1049\t20\tmeasured',
    '20\t1500\t1402\t1598\t30\tmeasured',
    '35\t1500\t1402\t1598\t30\tmeasured',
    '-1\t2301\t2282\t2321\t40\tmeasured',
    '',
  ].join('\n'));
});

test('the Markdown table: a row per group by its range of difficulties', () => {
  const ratings = new Map([
    ['full1000', { elo: 2301.4, se: 10, games: 40 }],
    ['d20', { elo: 1500.2, se: 50, games: 30 }],
    ['d0', { elo: 1000, se: 25, games: 20 }],
  ]);
  const groups = new Map([['d20', 'd20'], ['d59', 'd20'], ['d35', 'd20']]);
  assert.equal(markdownTable(ratings, groups), [
    '| difficulty | Elo | 95% interval | games |', '|---|---|---|---|',
    '| 0 | 1000 | 951–1049 | 20 |', '| 20–59 | 1500 | 1402–1598 | 30 |',
    '| full strength, 1 s a move | 2301 | 2282–2321 | 40 |', '',
  ].join('\n'));
});

test('the first twenty chunks of a match start on twenty different openings, and no two chunks share a seed', () => {
  for (const chunk of [2, 4, 10]) {
    const starts = Array.from({ length: 20 }, (_, i) => chunkSeed(i, chunk) % 20);
    assert.equal(new Set(starts).size, 20, `chunk ${chunk}: ${starts}`);
    assert.deepEqual(starts.slice(0, 20 / Math.ceil(chunk / 2)).map(s => (s + 19) % 20 + 1),
      Array.from({ length: 20 / Math.ceil(chunk / 2) }, (_, i) => 1 + i * Math.ceil(chunk / 2)),
      `chunk ${chunk}: the first round covers the openings one after another`);
    const seeds = Array.from({ length: 50 }, (_, i) => chunkSeed(i, chunk));
    assert.equal(new Set(seeds).size, 50, `chunk ${chunk}: every chunk has a seed of its own`);
    assert.deepEqual(seeds.slice(20, 40).map(s => s - 20), seeds.slice(0, 20), `chunk ${chunk}: the next twenty again`);
  }
});

test('--until: the next such time of day, refused when it does not read', () => {
  const now = new Date('2026-12-25T05:40:00Z');
  for (const [text, expected] of [['07:05', '2026-12-25T07:05:00.000Z'], ['5:41', '2026-12-25T05:41:00.000Z'],
    ['05:40', '2026-12-26T05:40:00.000Z'], ['00:00', '2026-12-26T00:00:00.000Z']])
    assert.equal(new Date(untilTime(text, now)).toISOString(), expected, text);
  for (const text of ['7', '24:00', '07:60', '07:05:00', '7h05'])
    assert.throws(() => untilTime(text, now), /--until needs HH:MM/, text);
});

let failed = 0;
for (const c of cases) {
  try {
    c.fn();
    console.log(`ok   ${c.name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}\n     ${e.message}`);
  }
}
process.exit(failed ? 1 : 0);
