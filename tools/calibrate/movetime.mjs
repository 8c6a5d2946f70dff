#!/usr/bin/env node
// Sits between a match runner and a UCI engine and turns every clocked "go" into
// "go movetime N", so that the engine thinks a fixed time per move whatever the clock says.
// The time is capped at a tenth of the engine's own remaining clock, so it never flags.
//
//   node movetime.mjs MILLISECONDS ENGINE [ARGS...]
import { spawn } from 'node:child_process';
import readline from 'node:readline';

const [msArg, cmd, ...args] = process.argv.slice(2);
const ms = Number(msArg);
if (!cmd || !(ms > 0)) {
  console.error('usage: movetime.mjs MILLISECONDS ENGINE [ARGS...]');
  process.exit(2);
}

const engine = spawn(cmd, args, { stdio: ['pipe', 'inherit', 'inherit'] });
engine.on('exit', code => process.exit(code ?? 0));
engine.stdin.on('error', () => {});

// White is to move when the move list after the start position has even length.
let whiteToMove = true;

// The rewrite of one line from the runner: what the engine gets instead.
export function rewrite(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] === 'position') {
    const at = words.indexOf('moves');
    const n = at < 0 ? 0 : words.length - at - 1;
    const fenBlack = words[1] === 'fen' && words[3] === 'b';
    whiteToMove = (n % 2 === 0) !== fenBlack;
    return line;
  }
  if (words[0] !== 'go') return line;
  const value = key => {
    const i = words.indexOf(key);
    return i < 0 ? NaN : Number(words[i + 1]);
  };
  const own = value(whiteToMove ? 'wtime' : 'btime');
  if (Number.isNaN(own)) return line;
  return `go movetime ${Math.max(1, Math.round(Math.min(ms, own / 10)))}`;
}

readline.createInterface({ input: process.stdin }).on('line', line => {
  engine.stdin.write(rewrite(line) + '\n');
});
process.stdin.on('end', () => engine.stdin.end());
