// Reads back, with a standard PGN reader (chess.js, strict), the PGN texts that the shell's
// "Copy game" put on the clipboard in games played by taps (orvane-copy-games): the same start
// position, moves and result as the shell's own game, and the seven tags in their order.
//
//   node copy_readback.mjs <orvane-copy-games> <folder with node_modules/chess.js>
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const [tool, moduleDir] = process.argv.slice(2);
const { Chess } = createRequire(join(moduleDir, 'package.json'))('chess.js');
const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

const run = spawnSync(tool, [], { encoding: 'utf8', maxBuffer: 1 << 24 });
if (run.status !== 0) {
  console.log(`FAIL orvane-copy-games exited with ${run.status}: ${run.stderr}`);
  process.exit(1);
}
const games = JSON.parse(run.stdout);
let failures = 0;
const fail = (game, what) => {
  failures++;
  console.log(`FAIL ${game.name}: ${what}\n${game.pgn}`);
};
const kinds = new Set();

for (const game of games) {
  const before = failures;
  const chess = new Chess();
  try {
    chess.loadPgn(game.pgn, { strict: true });
  } catch (e) {
    fail(game, `the reader refuses it: ${e.message}`);
    continue;
  }
  const headers = chess.getHeaders();
  const tagOrder = [...game.pgn.matchAll(/^\[(\w+) /gm)].map((m) => m[1]).slice(0, 7);
  if (tagOrder.join(' ') !== 'Event Site Date Round White Black Result') fail(game, `tags ${tagOrder}`);
  if (headers.Event !== 'Orvane game') fail(game, `Event ${headers.Event}`);

  const history = chess.history({ verbose: true });
  const played = history.map((m) => m.from + m.to + (m.promotion ?? ''));
  if (played.join(' ') !== game.moves.join(' ')) fail(game, `moves read back: ${played.join(' ')}`);
  for (const m of history) {
    if (m.isKingsideCastle() || m.isQueensideCastle()) kinds.add('castling');
    if (m.isEnPassant()) kinds.add('en passant');
    if (m.isPromotion()) kinds.add('promotion');
  }

  const first = new Chess();
  first.loadPgn(game.pgn, { strict: true });
  while (first.undo());
  if (first.fen() !== game.start) fail(game, `start position read back: ${first.fen()}`);
  if ((headers.FEN !== undefined) !== (game.start !== START)) fail(game, `FEN tag ${headers.FEN}`);
  if (game.start !== START) kinds.add('set position');

  const marker = game.pgn.trimEnd().split(/\s+/).pop();
  if (headers.Result !== game.result || marker !== game.result) {
    fail(game, `result tag ${headers.Result}, marker ${marker}, the shell's ${game.result}`);
  }
  if (game.result !== '*' && chess.isGameOver()) {
    const end = chess.isCheckmate() ? (chess.turn() === 'w' ? '0-1' : '1-0') : '1/2-1/2';
    if (end !== game.result) fail(game, `the reader finds the end ${end}, the shell ${game.result}`);
  }
  if (failures === before) console.log(`ok ${game.name}: ${played.length} plies, ${headers.Result}`);
}
// The set covers what a writer can get wrong.
for (const kind of ['castling', 'en passant', 'promotion', 'set position']) {
  if (!kinds.has(kind)) {
    failures++;
    console.log(`FAIL no game holds ${kind}`);
  }
}
if (failures > 0) {
  console.log(`${failures} failure(s)`);
  process.exit(1);
}
