// Reviews games with orvane-cli --review and reads the annotated PGN back with a standard
// reader (chess.js, strict): the same moves, an [%eval] comment after every move but a mating
// one, and each marked move's variation playable from the position before that move.
//
//   node review_readback.mjs <orvane-cli> <folder with node_modules/chess.js>
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { nagClass, readAnnotated } from '../../../tools/review_bench/games.mjs';

const [cli, moduleDir] = process.argv.slice(2);
const { Chess } = createRequire(join(moduleDir, 'package.json'))('chess.js');

// marks: the classes expected on the plies named, every other ply unmarked.
const games = [
  { name: 'a queen left hanging', pgn: '1. e4 e5 2. Nf3 Qg5 3. d3 *', marks: { 3: 'blunder', 4: 'blunder' } },
  {
    name: 'a missed mate, Black to move first',
    pgn: '[SetUp "1"]\n[FEN "4r1k1/R4ppp/8/8/8/8/5PPP/6K1 b - - 0 1"]\n\n1... h6 2. Ra8 Rxa8 *',
    marks: { 0: 'blunder', 1: 'blunder' },
  },
  { name: 'a game that ends in mate', pgn: '1. f3 e5 2. g4 Qh4# 0-1', marks: { 2: 'blunder' }, mated: true },
];

const work = mkdtempSync(join(tmpdir(), 'orvane-review-readback-'));
let failures = 0;
const fail = (game, what) => {
  failures++;
  console.log(`FAIL ${game.name}: ${what}`);
};

for (const [index, game] of games.entries()) {
  const failuresBefore = failures;
  const file = join(work, `game${index}.pgn`);
  writeFileSync(file, game.pgn + '\n');
  const run = spawnSync(cli, ['--review', file], { encoding: 'utf8' });
  if (run.status !== 0) {
    fail(game, `orvane-cli exited with ${run.status}: ${run.stderr}`);
    continue;
  }
  const plies = new Chess();
  plies.loadPgn(game.pgn, { strict: true });
  const expected = plies.history();
  if (!run.stderr.includes(`position ${expected.length + 1} of ${expected.length + 1}`))
    fail(game, `no progress up to the last position: ${run.stderr}`);

  const [annotated, summary = ''] = run.stdout.split(/\n(?=White: )/);
  if (!/^White: accuracy \d+\.\d, \d+ inaccurac(y|ies), \d+ mistakes?, \d+ blunders?\nBlack: accuracy \d+\.\d, \d+ inaccurac(y|ies), \d+ mistakes?, \d+ blunders?\n$/.test(summary))
    fail(game, `summary lines: ${JSON.stringify(summary)}`);

  const chess = new Chess();
  try {
    chess.loadPgn(annotated, { strict: true });
  } catch (e) {
    fail(game, `the reader refuses it: ${e.message}\n${annotated}`);
    continue;
  }
  if (chess.history().join(' ') !== expected.join(' ')) fail(game, `moves read back: ${chess.history().join(' ')}`);
  const comments = chess.getComments();
  const evalCount = expected.length - (game.mated ? 1 : 0);
  if (comments.length !== evalCount || !comments.every(c => /^\[%eval (-?\d+\.\d\d|#-?\d+)\]$/.test(c.comment)))
    fail(game, `comments: ${JSON.stringify(comments)}`);

  const moves = readAnnotated(annotated);
  if (moves.length !== expected.length) fail(game, `main line of ${moves.length} moves`);
  const replay = new Chess();
  replay.loadPgn(annotated, { strict: true });
  while (replay.undo());
  moves.forEach((m, ply) => {
    const kind = nagClass(m.nags);
    if (kind !== ((game.marks ?? {})[ply] ?? 'good')) fail(game, `ply ${ply} ${m.san}: ${kind}`);
    if ((kind === 'good') !== (m.variation === null)) fail(game, `ply ${ply} ${m.san}: variation ${m.variation}`);
    if (m.variation) {
      const v = new Chess(replay.fen());
      try {
        for (const san of m.variation) v.move(san, { strict: true });
      } catch (e) {
        fail(game, `ply ${ply}: variation ${m.variation.join(' ')} does not play: ${e.message}`);
      }
      if (m.variation[0] === m.san) fail(game, `ply ${ply}: the variation repeats the move played`);
    }
    replay.move(m.san, { strict: true });
  });
  if (failures === failuresBefore) console.log(`ok ${game.name}: ${moves.length} plies`);
}

// A file that does not read as a game is refused with the reader's message.
const bad = join(work, 'bad.pgn');
writeFileSync(bad, '1. e4 e5 2. Ke3 *\n');
const refused = spawnSync(cli, ['--review', bad], { encoding: 'utf8' });
const reason = `orvane-cli: ${bad} is not a game: Line 1: Move 2. Ke3: no legal move matches it\n`;
if (refused.status !== 1 || refused.stderr !== reason || refused.stdout !== '')
  fail({ name: 'a PGN that does not read' }, `status ${refused.status}, ${JSON.stringify(refused.stderr)}`);

rmSync(work, { recursive: true, force: true });
if (failures > 0) {
  console.log(`${failures} failure(s)`);
  process.exit(1);
}
