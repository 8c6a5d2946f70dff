// orvane-cli --pgn ended by a signal: the game so far is written as PGN, read back by a standard
// reader (chess.js, strict) with its moves and "*", and the program ends by that signal.
//
//   node interrupt.mjs <orvane-cli> <folder with node_modules/chess.js>
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [cli, moduleDir] = process.argv.slice(2);
const { Chess } = createRequire(join(moduleDir, 'package.json'))('chess.js');
const HANG_SECONDS = 60; // a bound that catches a program that does not end; it measures nothing
const FEN_LINE = /^[1-8pnbrqkPNBRQK/]+ [wb] /;

// input: the lines typed; waitFor: the output line after which the signal is sent (and how
// many such lines); moves: the moves the file must hold, or minPlies: at least so many.
const cases = [
  {
    name: 'SIGINT while waiting for input',
    args: ['--white', 'human', '--black', 'human', '--quiet'],
    input: ['e2e4', 'e7e5', 'g1f3', 'getpos'],
    waitFor: FEN_LINE,
    signal: 'SIGINT',
    moves: ['e2e4', 'e7e5', 'g1f3'],
  },
  {
    name: 'SIGTERM after the computer answered, a move taken back',
    args: ['--white', 'human', '--black', 'computer', '--difficulty', '0', '--seed', '2', '--quiet'],
    input: ['d2d4', 'undo', 'undo', 'e2e4', 'getpos'],
    waitFor: FEN_LINE,
    signal: 'SIGTERM',
    minPlies: 2,
    first: 'e2e4',
  },
  {
    // The computers play on without input: the signal comes while one of them is searching
    // (past the opening book), and its unfinished search's move is not played.
    name: 'SIGINT while the computers play',
    args: ['--white', 'computer', '--black', 'computer', '--difficulty', '199', '--seed', '4'],
    input: null,
    waitFor: /^Thinking\.\.\.$/,
    count: 16,
    signal: 'SIGINT',
    minPlies: 15,
  },
];

function runCase(c, file) {
  return new Promise((resolve) => {
    const child = spawn(cli, [...c.args, '--pgn', file], { stdio: ['pipe', 'pipe', 'pipe'] });
    let pending = '';
    let seen = 0;
    let sent = false;
    let stderr = '';
    const guard = setTimeout(() => {
      child.kill('SIGKILL');
      resolve({ error: `no end within ${HANG_SECONDS} s (signal sent: ${sent})` });
    }, HANG_SECONDS * 1000);
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      pending += chunk;
      let nl;
      while ((nl = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, nl);
        pending = pending.slice(nl + 1);
        if (!sent && c.waitFor.test(line) && ++seen >= (c.count ?? 1)) {
          sent = true;
          child.kill(c.signal);
        }
      }
    });
    child.stderr.on('data', (d) => (stderr += d));
    child.stdin.on('error', () => {}); // a program that ended early: told by its exit
    child.on('exit', (code, signal) => {
      clearTimeout(guard);
      resolve({ code, signal, sent, stderr });
    });
    // The input stays open: only the signal may end the session.
    if (c.input) child.stdin.write(c.input.map((l) => l + '\n').join(''));
  });
}

const work = mkdtempSync(join(tmpdir(), 'orvane-interrupt-'));
let failures = 0;
for (const [index, c] of cases.entries()) {
  const failuresBefore = failures;
  const fail = (what) => {
    failures++;
    console.log(`FAIL ${c.name}: ${what}`);
  };
  const file = join(work, `game${index}.pgn`);
  const run = await runCase(c, file);
  if (run.error) {
    fail(run.error);
    continue;
  }
  if (!run.sent) fail(`ended before the signal: status ${run.code}, ${run.stderr}`);
  if (run.signal !== c.signal) fail(`ended with status ${run.code} / signal ${run.signal}, not by ${c.signal}`);
  let text;
  try {
    text = readFileSync(file, 'utf8');
  } catch (e) {
    fail(`no game file: ${e.message}`);
    continue;
  }
  const chess = new Chess();
  try {
    chess.loadPgn(text, { strict: true });
  } catch (e) {
    fail(`the reader refuses it: ${e.message}\n${text}`);
    continue;
  }
  const played = chess.history({ verbose: true }).map((m) => m.from + m.to + (m.promotion ?? ''));
  if (c.moves && played.join(' ') !== c.moves.join(' ')) fail(`moves read back: ${played.join(' ')}`);
  if (c.minPlies && played.length < c.minPlies) fail(`${played.length} plies read back: ${played.join(' ')}`);
  if (c.first && played[0] !== c.first) fail(`first move ${played[0]}`);
  const marker = text.trimEnd().split(/\s+/).pop();
  if (chess.getHeaders().Result !== '*' || marker !== '*') fail(`result ${chess.getHeaders().Result} / ${marker}`);
  if (failures === failuresBefore) console.log(`ok ${c.name}: ${played.length} plies, *`);
}
rmSync(work, { recursive: true, force: true });
if (failures > 0) {
  console.log(`${failures} failure(s)`);
  process.exit(1);
}
