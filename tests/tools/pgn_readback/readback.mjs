// Plays games through orvane-cli --pgn and reads each written file back with a standard PGN
// reader (chess.js, strict): the same moves, start position and result must come out.
//
//   node readback.mjs <orvane-cli> <folder with node_modules/chess.js>
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [cli, moduleDir] = process.argv.slice(2);
const { Chess } = createRequire(join(moduleDir, 'package.json'))('chess.js');
const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const PEOPLE = ['--white', 'human', '--black', 'human'];

// input: the lines typed; moves: the line of moves the PGN must hold, in coordinate form.
const games = [
  {
    name: 'castling on both sides',
    input: ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1c4', 'd7d6', 'e1g1', 'c8g4', 'd2d3', 'd8d7', 'b1c3', 'e8c8'],
    result: '*',
  },
  { name: 'en passant', input: ['e2e4', 'a7a6', 'e4e5', 'd7d5', 'e5d6', 'c7d6', 'g2g4', 'h7h5', 'g4h5'], result: '*' },
  {
    name: 'promotions: capture with check, rook, knight, queen',
    start: 'r3k3/1P4P1/8/8/8/8/1p4p1/4K3 w - - 0 1',
    input: ['b7a8r', 'e8e7', 'g7g8n', 'e7d6', 'a8a7', 'b2b1q', 'e1e2', 'g2g1b'],
    result: '*',
  },
  { name: 'mate', input: ['f2f3', 'e7e5', 'g2g4', 'd8h4'], result: '0-1' },
  { name: 'resignation', input: ['d2d4', 'g8f6', 'c2c4', 'resign'], moves: ['d2d4', 'g8f6', 'c2c4'], result: '1-0' },
  { name: 'draw agreed', input: ['draw offer e2e4', 'draw accept'], moves: ['e2e4'], result: '1/2-1/2' },
  {
    name: 'taken back and replayed',
    input: ['e2e4', 'e7e5', 'undo', 'c7c5', 'g1f3', 'undo', 'redo', 'd7d6', 'undo'],
    moves: ['e2e4', 'c7c5', 'g1f3'],
    result: '*',
  },
  {
    name: 'set position, black first, ending in stalemate',
    start: '7k/8/5Q2/8/8/8/8/K7 b - - 12 60',
    input: ['h8g8', 'a1b2', 'g8h7', 'f6f7', 'h7h8', 'b2c3'],
    result: '1/2-1/2',
  },
  { name: 'no moves', input: [], result: '*' },
  // The computer's game to its end: many kinds of moves; the result follows from the position.
  { name: 'computer against computer', args: ['--white', 'computer', '--black', 'computer', '--difficulty', '0', '--seed', '3'] },
];

const work = mkdtempSync(join(tmpdir(), 'orvane-readback-'));
let failures = 0;
const fail = (game, what) => {
  failures++;
  console.log(`FAIL ${game.name}: ${what}`);
};

for (const [index, game] of games.entries()) {
  const failuresBefore = failures;
  const file = join(work, `game${index}.pgn`);
  const lines = game.start ? [`setpos ${game.start}`, ...game.input] : game.input ?? [];
  const run = spawnSync(cli, [...(game.args ?? PEOPLE), '--quiet', '--pgn', file], {
    input: lines.map((l) => l + '\n').join(''),
    encoding: 'utf8',
  });
  if (run.status !== 0) {
    fail(game, `orvane-cli exited with ${run.status}: ${run.stderr}`);
    continue;
  }
  const text = readFileSync(file, 'utf8');
  const chess = new Chess();
  try {
    chess.loadPgn(text, { strict: true });
  } catch (e) {
    fail(game, `the reader refuses it: ${e.message}\n${text}`);
    continue;
  }
  const headers = chess.getHeaders();
  const tagOrder = [...text.matchAll(/^\[(\w+) /gm)].map((m) => m[1]).slice(0, 7);
  if (tagOrder.join(' ') !== 'Event Site Date Round White Black Result') fail(game, `tags ${tagOrder}`);
  if (headers.Event !== 'Orvane game') fail(game, `Event ${headers.Event}`);

  const played = chess.history({ verbose: true }).map((m) => m.from + m.to + (m.promotion ?? ''));
  const moves = game.moves ?? game.input;
  if (moves && played.join(' ') !== moves.join(' ')) fail(game, `moves read back: ${played.join(' ')}`);

  const first = new Chess();
  first.loadPgn(text, { strict: true });
  while (first.undo());
  const startFen = game.start ?? START;
  if (first.fen() !== startFen) fail(game, `start position read back: ${first.fen()}`);
  if ((headers.FEN !== undefined) !== (game.start !== undefined)) fail(game, `FEN tag ${headers.FEN}`);

  let result = game.result;
  if (result === undefined) {
    if (!chess.isGameOver()) fail(game, 'the computers stopped before the end');
    result = chess.isCheckmate() ? (chess.turn() === 'w' ? '0-1' : '1-0') : '1/2-1/2';
  }
  const marker = text.trimEnd().split(/\s+/).pop();
  if (headers.Result !== result || marker !== result) {
    fail(game, `result tag ${headers.Result}, marker ${marker}, expected ${result}`);
  }
  if (failures === failuresBefore) console.log(`ok ${game.name}: ${played.length} plies, ${headers.Result}`);
}
rmSync(work, { recursive: true, force: true });
if (failures > 0) {
  console.log(`${failures} failure(s)`);
  process.exit(1);
}
