#!/usr/bin/env python3
"""orvane-uci through a pipe: uci_test.py <orvane-uci> <orvane-bench> <signature file> <case>.

Each case starts the engine, talks to it and checks the answers. Legality of a bestmove is
checked by the engine's own position command: appending the move must draw no complaint.
Waits have generous bounds; they catch a hang, they do not measure speed."""
import queue
import re
import subprocess
import sys
import threading
import time

UCI, BENCH, SIGNATURE = sys.argv[1], sys.argv[2], sys.argv[3]
WAIT = 20.0  # seconds before an expected line counts as missing
MOVE_RE = re.compile(r"^bestmove ([a-h][1-8][a-h][1-8][qrbn]?|0000)$")


class Engine:
    def __init__(self):
        self.p = subprocess.Popen([UCI], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.p.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, *cmds):
        for c in cmds:
            self.p.stdin.write(c + "\n")
        self.p.stdin.flush()

    def expect(self, pred, what, wait=WAIT):
        """The lines up to and including the first one that pred accepts."""
        got = []
        end = time.monotonic() + wait
        while True:
            try:
                line = self.lines.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"no {what} within {wait} s; got {got}")
            if line is None:
                raise AssertionError(f"engine ended before {what}; got {got}")
            got.append(line)
            self.seen.append(line)
            if pred(line):
                return got

    def bestmove(self, wait=WAIT):
        got = self.expect(lambda l: l.startswith("bestmove"), "bestmove", wait)
        m = MOVE_RE.match(got[-1])
        assert m, f"malformed {got[-1]!r}"
        return m.group(1), got

    def searching(self):
        """Waits until a search has begun: its first info line with a depth."""
        return self.expect(lambda l: l.startswith("info depth"), "the search's first info")

    def sync(self):
        self.send("isready")
        return self.expect(lambda l: l == "readyok", "readyok")

    def quit(self):
        self.send("quit")
        rc = self.p.wait(timeout=WAIT)
        assert rc == 0, f"exit status {rc}"


def assert_legal(position, move):
    """The engine accepts move after the position command (its own legality test)."""
    assert move != "0000", f"no move in {position}"
    e = Engine()
    e.send(position + (" moves " if " moves " not in position else " ") + move)
    complaints = [l for l in e.sync() if l.startswith("info string")]
    e.quit()
    assert not complaints, f"{move} is not legal after '{position}': {complaints}"


def info_field(lines, name):
    """The values of one numeric field of the info lines."""
    vals = []
    for l in lines:
        m = re.search(r"\b" + name + r" (-?\d+)", l) if l.startswith("info ") else None
        if m:
            vals.append(int(m.group(1)))
    return vals


def case_handshake():
    e = Engine()
    e.send("uci")
    got = e.expect(lambda l: l == "uciok", "uciok")
    assert re.fullmatch(r"id name Orvane \d+\.\d+\.\d+", got[0]), got
    assert got[1] == "id author The Orvane developers", got
    assert "option name OwnBook type check default true" in got, got
    assert "option name Difficulty type spin default -1 min -1 max 199" in got, got
    assert any(l.startswith("option name Move Overhead type spin default 30") for l in got), got
    assert "option name Hash type spin default 64 min 1 max 256" in got, got
    assert "option name Clear Hash type button" in got, got
    assert "option name Threads type spin default 1 min 1 max 64" in got, got
    assert "option name UCI_LimitStrength type check default false" in got, got
    elo = [re.fullmatch(r"option name UCI_Elo type spin default (\d+) min (\d+) max (\d+)", l) for l in got]
    elo = [m for m in elo if m]
    assert elo and int(elo[0].group(2)) < int(elo[0].group(3)) == int(elo[0].group(1)), got
    e.sync()
    e.send("ucinewgame")
    e.sync()
    e.quit()


def case_depth():
    e = Engine()
    pos = "position startpos moves e2e4 e7e5"
    e.send("setoption name OwnBook value false", pos, "go depth 5")
    move, got = e.bestmove()
    depths = info_field(got, "depth")
    assert depths and max(depths) == 5, depths
    assert any(" pv " in l and " score cp " in l for l in got), got
    e.quit()
    assert_legal(pos, move)


def case_infinite_stop():
    e = Engine()
    e.send("position startpos", "go infinite")
    e.searching()
    e.send("isready")  # answered while the search runs, before any bestmove
    got = e.expect(lambda l: l == "readyok" or l.startswith("bestmove"), "readyok")
    assert got[-1] == "readyok", got
    e.send("stop")
    move, _ = e.bestmove(wait=5)
    e.quit()
    assert_legal("position startpos", move)


def case_clock():
    e = Engine()
    pos = "position startpos moves d2d4 d7d5 c2c4"
    e.send("setoption name OwnBook value false", pos, "go wtime 1000 btime 1000")
    move, got = e.bestmove()
    times = info_field(got, "time")
    assert times and max(times) < 1000, times  # the engine's own count: inside the clock
    # A clock that was sent is a time, however small or past zero: an answer without stop.
    for t in (-100, -1, 0, 1):
        e.send(f"go wtime {t} btime {t}")
        move, got = e.bestmove(wait=5)
        assert move != "0000", got
    e.quit()
    assert_legal(pos, move)


def case_nodes():
    e = Engine()
    pos = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"
    e.send(pos, "go nodes 10000")
    move, got = e.bestmove()
    nodes = info_field(got, "nodes")
    assert nodes and 0 < nodes[-1] <= 10000, nodes  # the node limit is met exactly
    e.quit()
    assert_legal(pos, move)


def case_difficulty():
    pos = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"
    for difficulty, deepest in ((0, 1), (199, 6)):
        e = Engine()
        e.send(f"setoption name Difficulty value {difficulty}", pos, "go wtime 60000 btime 60000")
        move, got = e.bestmove()
        depths = info_field(got, "depth")
        # the computer player's depth limit d / 40 lets the iteration d / 40 + 1 be searched
        assert depths and max(depths) <= deepest, (difficulty, depths)
        if difficulty == 0:
            assert info_field(got, "nodes")[-1] < 5000, got
        else:
            assert max(depths) >= 3, depths
        e.quit()
        assert_legal(pos, move)


def case_hash():
    e = Engine()
    pos = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"
    # (value, what the engine says): out of range is clamped, sizes round down to a power of two
    for value, said in (("1", None), ("0", "1..256"), ("100", "64 MB"), ("9999", "1..256"), ("abc", "number"),
                        ("256", None)):
        e.send("setoption name Hash value " + value)
        notes = [l for l in e.sync() if l.startswith("info string")]
        assert (said is None and not notes) or (said and notes and said in notes[0]), (value, notes)
        e.send(pos, "go depth 6")
        move, _ = e.bestmove()
        assert_legal(pos, move)
    e.send("setoption name Clear Hash")
    assert e.sync() == ["readyok"]
    e.send("go depth 4")
    move, got = e.bestmove()
    assert max(info_field(got, "depth")) == 4, got
    e.quit()


def multipv_lines(got):
    """(depth, multipv, score, first move) of each multipv info line, in order."""
    rows = []
    for l in got:
        m = re.match(r"info depth (\d+) seldepth (\d+) multipv (\d+) score (cp|mate) (-?\d+) .*\bpv (\S+)", l)
        if m:
            assert int(m.group(2)) >= int(m.group(1)), l
            score = int(m.group(5)) if m.group(4) == "cp" else 100000 * (1 if int(m.group(5)) > 0 else -1)
            rows.append((int(m.group(1)), int(m.group(3)), score, m.group(6)))
    return rows


def case_multipv():
    e = Engine()
    e.send("uci")
    assert "option name MultiPV type spin default 1 min 1 max 64" in e.expect(lambda l: l == "uciok", "uciok")
    # (position, lines asked, lines there are, the first line's move when it is forced)
    cases = [
        ("position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", 4, 4, None),
        ("position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 3, 3, "a1a8"),
        ("position fen 7k/8/8/8/8/8/6PP/7K w - - 0 1", 10, 5, None),  # five legal moves
    ]
    for pos, asked, there, first in cases:
        e.send("setoption name MultiPV value " + str(asked), "setoption name OwnBook value false", pos, "go depth 5")
        move, got = e.bestmove()
        rows = multipv_lines(got)
        for depth in range(1, 6):
            at = [r for r in rows if r[0] == depth]
            assert [r[1] for r in at] == list(range(1, there + 1)), (pos, depth, at)
            assert len({r[3] for r in at}) == there, (pos, depth, at)  # a different move per line
            assert all(a[2] >= b[2] for a, b in zip(at, at[1:])), (pos, depth, at)  # best first
        assert rows[-there][3] == move, (rows[-there:], move)
        if first:
            assert move == first, move
        assert_legal(pos, move)
    # One line: the usual info lines, with seldepth and hashfull, and no multipv field.
    e.send("setoption name MultiPV value 1", cases[0][0], "go depth 4")
    _, got = e.bestmove()
    pv = [l for l in got if " pv " in l]
    assert pv and not any(" multipv " in l for l in pv), got
    assert all(d >= 1 for d in info_field(pv, "seldepth")) and len(info_field(pv, "seldepth")) == len(pv), pv
    assert all(0 <= h <= 1000 for h in info_field(got, "hashfull")) and info_field(got, "hashfull"), got
    e.quit()


def case_currmove():
    e = Engine()
    pos = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"
    e.send(pos, "go infinite")
    got = e.expect(lambda l: " currmove " in l, "currmove")
    m = re.match(r"info depth \d+ currmove ([a-h][1-8][a-h][1-8][qrbn]?) currmovenumber (\d+)$", got[-1])
    assert m, got[-1]
    assert 1 <= int(m.group(2)) <= 40, got[-1]
    e.send("stop")
    e.bestmove()
    e.quit()
    assert_legal(pos, m.group(1))


def case_threads():
    e = Engine()
    pos = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"
    for value in ("0", "65"):
        e.send("setoption name Threads value " + value)
        assert any("1..64" in l for l in e.sync()), "Threads " + value
    for threads, go in (("4", "go depth 7"), ("4", "go nodes 20000"), ("3", "go wtime 2000 btime 2000"),
                        ("1", "go depth 5"), ("4", "go depth 1")):
        e.send("setoption name Threads value " + threads, pos, go)
        move, got = e.bestmove()
        assert_legal(pos, move)
        if "depth" in go:
            assert max(info_field(got, "depth")) == int(go.split()[-1]), got
        if "nodes" in go:  # searched alone, so the count is that of one search
            assert info_field(got, "nodes")[-1] < 40000, got
    # Stopped, cleared and quit while the helpers search.
    e.send(pos, "go infinite")
    e.searching()
    e.send("stop")
    move, _ = e.bestmove()
    assert_legal(pos, move)
    e.send("ucinewgame", "setoption name Clear Hash", "position startpos", "go infinite")
    e.searching()
    e.quit()


def case_limit_strength():
    e = Engine()
    e.send("uci")
    got = e.expect(lambda l: l == "uciok", "uciok")
    lo, hi = [int(x) for l in got if l.startswith("option name UCI_Elo")
              for x in re.search(r"min (\d+) max (\d+)", l).groups()]
    pos = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"

    def choose(value):
        e.send("setoption name UCI_Elo value " + str(value))
        notes = [l for l in e.sync() if l.startswith("info string")]
        m = re.search(r"UCI_Elo (\d+) plays (full strength|difficulty (\d+)) \(Elo (\d+)\)", notes[-1])
        assert m, notes
        return notes, int(m.group(1)), (int(m.group(3)) if m.group(3) else -1), int(m.group(4))

    notes, asked, weakest, weakest_elo = choose(lo - 400)  # clamped to the range, with a word
    assert asked == lo and weakest_elo == lo and any(f"{lo}..{hi}" in n for n in notes), notes
    _, asked, strongest, strongest_elo = choose(hi + 400)
    assert asked == hi and strongest_elo == hi, (asked, strongest_elo)
    _, _, _, mid_elo = choose((lo + hi) // 2)
    assert lo <= mid_elo <= hi

    e.send("setoption name UCI_LimitStrength value maybe")
    assert e.sync()[0].startswith("info string"), "bad check value"
    # Limited: the weakest level's depth limit holds; unlimited again: the depth asked for.
    choose(lo)
    e.send("setoption name UCI_LimitStrength value true", "setoption name OwnBook value false", pos,
           "go wtime 60000 btime 60000")
    move, got = e.bestmove()
    assert max(info_field(got, "depth")) <= (weakest + 20) // 40 + 1, (weakest, got)
    assert_legal(pos, move)
    e.send("setoption name UCI_LimitStrength value false", pos, "go depth 6")
    _, got = e.bestmove()
    assert max(info_field(got, "depth")) == 6, got
    e.quit()


def case_ponder():
    e = Engine()
    pos = "position startpos moves e2e4 c7c5"
    e.send("setoption name OwnBook value false", pos, "go ponder wtime 5000 btime 5000")
    e.searching()
    e.send("isready")
    got = e.expect(lambda l: l == "readyok" or l.startswith("bestmove"), "readyok")
    assert got[-1] == "readyok", got  # no answer while pondering
    e.send("ponderhit")
    move, _ = e.bestmove()
    e.quit()
    assert_legal(pos, move)


def case_bad_input():
    e = Engine()
    e.send("xyzzy 42")
    assert e.sync()[0].startswith("info string"), "unknown command"
    e.send("setoption name NoSuchOption value 3")
    assert e.sync()[0].startswith("info string"), "unknown option"
    e.send("setoption name Difficulty value many")
    assert e.sync()[0].startswith("info string"), "bad spin value"

    # A FEN that does not read keeps the position before it.
    e.send("setoption name OwnBook value false", "position startpos moves e2e4")
    e.sync()
    e.send("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1 moves e2e4")
    assert any(l.startswith("info string") for l in e.sync()), "bad FEN"
    e.send("go depth 2")
    black, _ = e.bestmove()

    # An illegal move keeps the moves before it.
    e.send("position startpos moves e2e4 e7e5 e1e3 g1f3")
    assert any("e1e3" in l for l in e.sync() if l.startswith("info string")), "illegal move"
    e.send("go depth 2")
    white, _ = e.bestmove()

    # Odd and broken commands: none hangs, kills or gets an illegal answer.
    for line in ["", "   ", "position", "position fen", "position startpos moves", "go depth -3",
                 "go wtime abc btime", "go movetime 0", "go nodes 0", "go depth 1 searchmoves a1a1",
                 "setoption", "setoption name", "setoption name Move Overhead value 99999",
                 "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "position startpos moves " + "e2e4 " * 300,
                 "x" * 100000, "stop", "ponderhit", "debug on"]:
        e.send(line)
        if line.startswith("go wtime abc"):
            e.send("stop")  # no usable limit: it searches until told to stop
        if line.startswith("go"):
            m, _ = e.bestmove()
            assert m != "0000", line
        e.sync()

    # No legal move: bestmove 0000, mate and stalemate alike.
    for fen in ["rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"]:
        e.send("position fen " + fen, "go depth 3")
        m, _ = e.bestmove()
        assert m == "0000", (fen, m)
        e.send("position fen " + fen, "go infinite")
        e.sync()
        e.send("stop")
        m, _ = e.bestmove()
        assert m == "0000", (fen, m)
    e.sync()
    e.quit()
    assert_legal("position startpos moves e2e4", black)
    assert_legal("position startpos moves e2e4 e7e5", white)


MIDDLEGAME = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"


def case_numbers():
    # (go line, what the engine says of its number, whether it then searches until stop)
    cases = [
        ("go mate 4611686018427387904", "mate lies in 1..", True),
        ("go mate -9223372036854775808", "mate lies in 1..", False),
        ("go depth 99999999999999999999", "depth lies in 1..", True),
        ("go depth -3", "depth lies in 1..", False),
        ("go nodes -5", "nodes lies in 0..", False),
        ("go nodes 99999999999999999999", "nodes lies in 0..", True),
        ("go movetime -20", "movetime lies in 0..", False),
        ("go movetime 9223372036854775807", "movetime lies in 0..", True),
        ("go wtime 99999999999999999999 btime 1000", "wtime lies in", True),
        ("go wtime 500 btime -99999999999999999999", "btime lies in", False),
        ("go wtime 300 movestogo 99999999999999999999", "movestogo lies in 0..1000", False),
        ("go wtime 300 winc -7", "winc lies in 0..", False),
    ]
    e = Engine()
    e.send("setoption name OwnBook value false")
    for go, said, deep in cases:
        e.send(MIDDLEGAME, go)
        got = e.expect(lambda l: l.startswith("info string") or l.startswith("bestmove"), "a note on " + go)
        assert said in got[-1], (go, got)
        if deep:
            # a limit brought inside its range, not a one-ply search
            e.expect(lambda l: l.startswith("info depth 4 "), "depth 4 of " + go)
            e.send("stop")
        move, got = e.bestmove()
        assert_legal(MIDDLEGAME, move)
    e.send("setoption name Hash value 99999999999999999999")
    assert any("1..256" in l for l in e.sync()), "Hash"
    e.quit()


def case_clock_other_side():
    # A clock given for the side not to move only: an answer as under a clock at zero, without stop.
    cases = [
        ("position startpos moves e2e4", "go wtime 1000 winc 10"),
        ("position startpos", "go btime 1000 binc 10"),
        ("position startpos", "go winc 100"),
        ("position startpos moves e2e4", "go binc 100 wtime 5000 btime -5"),
    ]
    e = Engine()
    e.send("setoption name OwnBook value false")
    for pos, go in cases:
        e.send(pos, go)
        move, _ = e.bestmove()
        assert_legal(pos, move)
    e.quit()


def case_order():
    # (lines sent at once, the answers expected before a stop, after it): isready is answered
    # while a search runs whatever waits behind it, stop ends the search that runs, and the
    # other lines are applied in order once it has answered. "bestmove N" is a search whose
    # deepest iteration is N.
    after_e4 = "position startpos moves e2e4"
    cases = [
        ([MIDDLEGAME, "go depth 60", MIDDLEGAME, "position startpos", "isready"], ["readyok"], ["bestmove"]),
        ([MIDDLEGAME, "go depth 60", after_e4, "go depth 3", "stop"], ["bestmove", "bestmove 3"], []),
        ([MIDDLEGAME, "go depth 60", "go depth 60", "isready", "stop"], ["readyok", "bestmove"], ["bestmove"]),
        ([MIDDLEGAME, "go infinite", "stop"], ["bestmove"], []),
        ([MIDDLEGAME, "go depth 60", "setoption name MultiPV value 2", "isready", "isready"], ["readyok", "readyok"],
         ["bestmove"]),
    ]
    for lines, before, after in cases:
        e = Engine()
        e.send("setoption name OwnBook value false")
        e.sync()
        e.send(*lines)
        positions = [l for l in lines if l.startswith("position")]
        searches = 0
        for expected in (before, after):
            for want in expected:
                got = e.expect(lambda l: l == "readyok" or l.startswith("bestmove"), want)
                assert got[-1].split()[0] == want.split()[0], (lines, want, got[-1])
                if want.startswith("bestmove"):
                    if " " in want:
                        assert max(info_field(got, "depth")) == int(want.split()[1]), (lines, got)
                    assert_legal(positions[min(searches, len(positions) - 1)], got[-1].split()[1])
                    searches += 1
            if expected is before:
                e.send("stop")
        e.sync()
        e.quit()


def case_long_lines():
    # (input, the notes expected, in order): a line past the 1 MiB cap is refused with a short
    # note and dropped whole; what comes after it is read as usual; quotes stay short and
    # printable.
    cap = 1 << 20
    cases = [
        (b"x" * (8 * cap) + b"\n", ["line too long: more than 1048576 bytes; ignored"]),
        (b"position startpos moves " + b"e2e4 " * cap + b"\ngo depth 1\n", ["line too long"]),
        (b"y" * cap + b"\n", ["unknown command: " + "y" * 40 + "..."]),
        (b"\x00\x1b[2Jfoo \xff\n", ["unknown command: \\x00\\x1b[2Jfoo \\xff"]),
        (b"go depth 1 searchmoves e2e4 " + b"\xc3" * 100 + b"\n", ["go: unknown parameter " + "\\xc3" * 40 + "..."]),
        (b"position fen " + b"8/" * cap + b"\n", ["line too long"]),
        (b"position fen " + b"8" * 5000 + b" w - - 0 1\n", ["invalid FEN (", "..."]),
    ]
    for data, notes in cases:
        out = subprocess.run([UCI], input=b"setoption name OwnBook value false\n" + data + b"isready\n",
                             capture_output=True, timeout=WAIT * 3)
        assert out.returncode == 0, out.returncode
        lines = out.stdout.decode("utf-8").splitlines()
        assert all(len(l) < 300 for l in lines), [l[:80] for l in lines]
        said = [l for l in lines if l.startswith("info string")]
        assert len(said) == 1 and all(n in said[0] for n in notes), (data[:30], said)
        assert "readyok" in lines, lines[-3:]
        if b"go depth 1" in data:  # the position before the refused line: the start
            assert_legal("position startpos", [l for l in lines if l.startswith("bestmove")][0].split()[1])


def case_script():
    # Commands sent while a search under limits runs take effect after its answer, so a
    # script of several searches gets each of them whole; quit still ends it at once.
    e = Engine()
    e.send("setoption name OwnBook value false",
           "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "go depth 4",
           "position startpos moves e2e4", "go depth 3")
    first, _ = e.bestmove()
    second, got = e.bestmove()
    assert first == "a1a8", first  # the mate in one, found by the first search
    assert max(info_field(got, "depth")) == 3, got
    e.send("position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", "go depth 60",
           "position startpos", "go depth 60")
    e.searching()
    e.quit()
    assert_legal("position startpos moves e2e4", second)


def case_quit_while_searching():
    e = Engine()
    e.send("position startpos", "go infinite")
    e.searching()
    e.quit()


def case_quit_answers_queue():
    # Lines that still wait when quit is read are answered before the engine ends: each
    # readyok and uciok, and a bestmove for every go (its search stopped at once).
    cases = [
        (["isready"], 1, 0),
        (["uci", "isready", "isready"], 2, 0),
        (["position startpos", "go depth 60", "isready", "position startpos moves e2e4", "go infinite",
          "setoption name Hash value 2", "go depth 60", "isready"], 2, 3),
    ]
    for cmds, readyoks, bestmoves in cases:
        data = "".join(c + "\n" for c in ["setoption name OwnBook value false"] + cmds + ["quit"])
        out = subprocess.run([UCI], input=data, capture_output=True, text=True, timeout=WAIT * 3)
        assert out.returncode == 0, (cmds, out.returncode)
        lines = out.stdout.splitlines()
        assert lines.count("readyok") == readyoks, (cmds, lines[-5:])
        assert lines.count("uciok") == cmds.count("uci"), (cmds, lines[-5:])
        moves = [MOVE_RE.match(l) for l in lines if l.startswith("bestmove")]
        assert len(moves) == bestmoves and all(moves), (cmds, lines[-5:])
        assert not [l for l in lines if l.startswith("info string")], (cmds, lines)


def case_bench():
    def run(cmd):
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
        assert out.returncode == 0, (cmd, out.stderr)
        return [l for l in out.stdout.splitlines() if not l.startswith(("Nodes/second", "Time (ms)"))]
    uci = run([UCI, "bench", "--depth", "5"])
    bench = run([BENCH, "search", "--depth", "5"])
    assert uci == bench, (uci, bench)
    total = [l for l in uci if l.startswith("Nodes searched")]
    with open(SIGNATURE) as f:
        assert total == ["Nodes searched : " + f.read().strip()], total


if __name__ == "__main__":
    globals()["case_" + sys.argv[4]]()
    print("ok")
