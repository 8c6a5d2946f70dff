#!/usr/bin/env python3
"""orvane-cli as a person plays it: cli_play_test.py <orvane-cli> <case>."""
import subprocess
import sys

CLI = sys.argv[1]
WAIT = 120  # seconds: catches a hang, measures nothing
PEOPLE = ["--white", "human", "--black", "human"]


def run(lines, args=None):
    out = subprocess.run([CLI] + (PEOPLE + ["--quiet"] if args is None else args),
                         input="".join(l + "\n" for l in lines).encode(), capture_output=True, timeout=WAIT)
    assert out.returncode == 0, (lines, out.returncode, out.stderr)
    return out.stdout.decode().splitlines()


PROMOTE = "setpos 3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1"  # e7 may go to e8 or take on d8
KNIGHTS = "setpos 4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1"  # Nd2 is ambiguous
CASTLE = "setpos r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"


def case_san():
    # (lines before, the move, the position after it): SAN and coordinates alike.
    cases = [
        ([], "Nf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"),
        ([], "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
        (["e4", "d5"], "exd5", "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2"),
        (["e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6"], "Qxf7#",
         "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4"),
        ([CASTLE], "O-O", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"),
        ([CASTLE], "0-0-0", "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1"),
        ([CASTLE, "O-O"], "O-O-O", "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2"),
        ([PROMOTE], "e8=Q+", "3rQ2k/8/8/8/8/8/8/4K3 b - - 0 1"),
        ([PROMOTE], "exd8=N", "3N3k/8/8/8/8/8/8/4K3 b - - 0 1"),
        ([PROMOTE], "e7e8r", "3rR2k/8/8/8/8/8/8/4K3 b - - 0 1"),
        ([KNIGHTS], "Nbd2", "4k3/8/8/8/8/8/3N4/4KN2 b - - 1 1"),
    ]
    for before, move, fen in cases:
        lines = run(before + [move, "getpos"])
        refused = [l for l in lines if l.startswith(("Illegal", "Promotion", "Unknown"))]
        assert lines[-1] == fen and not refused, (before, move, lines)


def case_refusals():
    # (lines before, the line, the message): an illegal move, a promotion without its piece and
    # a line that is no command nor move are told apart.
    illegal, promotion, unknown = "Illegal move: ", "Promotion needs the piece the pawn becomes: ", "Unknown command: "
    cases = [
        ([], "e2e5", illegal + "e2e5"),
        ([], "Nf6", illegal + "Nf6 (no legal move matches it)"),
        ([], "O-O", illegal + "O-O (castling to that side is not possible here)"),
        ([KNIGHTS], "Nd2", illegal + "Nd2 (more than one legal move matches it)"),
        (["resign"], "e2e4", illegal + "e2e4 (the game has ended)"),
        (["resign"], "Nf3", illegal + "Nf3 (the game has ended)"),
        ([PROMOTE], "e7e8", promotion + "e7e8q, e7e8r, e7e8b or e7e8n"),
        ([PROMOTE], "e8", promotion + "e8=Q, e8=R, e8=B or e8=N"),
        ([PROMOTE], "exd8+", promotion + "exd8=Q, exd8=R, exd8=B or exd8=N"),
        ([], "hello", unknown + "hello (help lists the commands)"),
        ([], "", unknown + "an empty line (help lists the commands)"),
        ([], "timex 5", unknown + "timex 5 (help lists the commands)"),
        ([], "book maybe", unknown + "book maybe (help lists the commands)"),
        (["resign"], "hello", unknown + "hello (help lists the commands)"),
    ]
    for before, line, said in cases:
        lines = run(before + [line, "getpos"])
        assert lines[-2] == said, (before, line, lines)
        # Nothing was played.
        assert lines[-1] == run(before + ["getpos"])[-1], (before, line, lines)


def case_board():
    lines = run([], PEOPLE)
    board = lines[1:19]
    assert board[0] == "  +----+----+----+----+----+----+----+----+", board
    assert [l[:3] for l in board[1:16:2]] == [f"{r} |" for r in "87654321"], board
    assert board[15] == "1 |:wR:|.wN.|:wB:|.wQ.|:wK:|.wB.|:wN:|.wR.|", board
    assert board[16] == board[0], board
    files = board[17]
    # Each file's letter stands under the piece letter of its squares.
    assert files.strip() == "a    b    c    d    e    f    g    h", files
    for x, letter in enumerate("abcdefgh"):
        assert files.index(letter) == 5 + 5 * x and board[15][5 + 5 * x] == "RNBQKBNR"[x], (letter, files)


def case_help():
    for flag in ["--help", "-h"]:
        out = subprocess.run([CLI, flag], input=b"e2e4\n", capture_output=True, timeout=WAIT)
        said = out.stdout.decode() + out.stderr.decode()
        assert out.returncode == 0, (flag, out.returncode, said)
        assert out.stdout.decode().startswith("usage: orvane-cli"), said
        assert "bad argument" not in said and "--pgn FILE" in said and "Type help" not in said, said
    out = subprocess.run([CLI, "--hlep"], capture_output=True, timeout=WAIT)
    assert out.returncode == 2 and "bad argument: --hlep" in out.stderr.decode(), out

    text = run(["help"])
    go = [l for l in text if l.startswith("go ")]
    swap = [l for l in text if l.startswith("swap ")]
    assert len(go) == 1 and len(swap) == 1 and go[0][4:] != swap[0][5:], text
    assert "computer" in go[0] and "side to move" in go[0], go
    assert any(l.startswith("Nf3") for l in text), text
    # What go says it does: the computer plays white's move, black is left to the person.
    after = run(["go", "getpos"], ["--white", "human", "--black", "computer", "--seed", "3", "--quiet"])
    assert len(after) == 1 and " b KQkq " in after[0], after


if __name__ == "__main__":
    globals()["case_" + sys.argv[2]]()
    print("ok")
