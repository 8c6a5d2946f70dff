#!/usr/bin/env python3
"""orvane-cli on hostile input: cli_input_test.py <orvane-cli> <case>.

Files and lines are made by each case in a fresh temporary folder; nothing large is stored."""
import os
import stat
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
WAIT = 120  # seconds: catches a hang, measures nothing
MAX_LINE = 64 * 1024


def run(args, data, cwd):
    return subprocess.run([CLI, "--quiet", "--white", "human", "--black", "human"] + args, input=data,
                          capture_output=True, cwd=cwd, timeout=WAIT)


def case_pgn_targets():
    with tempfile.TemporaryDirectory() as tmp:
        os.mkdir(os.path.join(tmp, "dir"))
        os.mkfifo(os.path.join(tmp, "fifo"))
        os.mkdir(os.path.join(tmp, "d"))
        os.symlink("/dev/null", os.path.join(tmp, "d", "null"))  # a device behind a link
        os.symlink("fifo", os.path.join(tmp, "fifo-link"))
        os.symlink("no-such-file", os.path.join(tmp, "dangling"))
        with open(os.path.join(tmp, "real.pgn"), "w") as f:
            f.write("old\n")
        os.symlink("real.pgn", os.path.join(tmp, "link.pgn"))

        # (target, refused with, what the name is afterwards, the file the game is in)
        cases = [
            ("dir", "Is a directory", stat.S_ISDIR, None),
            ("fifo", "not a regular file", stat.S_ISFIFO, None),
            ("d/null", "not a regular file", stat.S_ISLNK, None),
            ("fifo-link", "not a regular file", stat.S_ISLNK, None),
            ("dangling", "a symbolic link to no file", stat.S_ISLNK, None),
            ("link.pgn", None, stat.S_ISLNK, "real.pgn"),  # followed: the link stays
            ("new.pgn", None, stat.S_ISREG, "new.pgn"),
        ]
        for target, refusal, kind, written in cases:
            # A game that would end on its own: the refusal must come before it is played.
            out = run(["--pgn", target], b"e2e4\n", tmp)
            err = out.stderr.decode()
            if refusal:
                assert out.returncode == 2, (target, out.returncode, err)
                assert f"cannot write the game to {target}: {refusal}" in err, (target, err)
                assert out.stdout == b"", (target, out.stdout)  # nothing played
            else:
                assert out.returncode == 0, (target, out.returncode, err)
                with open(os.path.join(tmp, written)) as f:
                    assert "1. e4 *" in f.read(), target
            assert kind(os.lstat(os.path.join(tmp, target)).st_mode), target
        assert stat.S_ISCHR(os.stat("/dev/null").st_mode)
        assert os.listdir(os.path.join(tmp, "d")) == ["null"]  # no temporary file left beside it


def case_long_lines():
    # (input, lines expected in the output): a line past the cap is refused once with a short
    # message and the rest of it dropped; the lines after it are read as usual.
    big = b"x" * (8 * MAX_LINE)
    cases = [
        (big + b"\ngetpos\n", 2),
        (b"e2e4" + big + b"\ngetpos\n", 2),
        (big + b"\n" + big + b"\ngetpos\n", 3),
        (b"y" * MAX_LINE + b"\ngetpos\n", 2),  # at the cap: an unknown command, quoted short
        (b"getpos\n" + big, 2),  # the last line without a break
        (b"e2e4\r\ne7e5\r\ngetpos\r\n", 1),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for data, count in cases:
            out = run([], data, tmp)
            assert out.returncode == 0, out.stderr
            lines = out.stdout.decode(errors="replace").splitlines()
            assert len(lines) == count, (data[:20], lines)
            assert all(len(l) < 200 for l in lines), [l[:80] for l in lines]
            if data.startswith(b"getpos"):
                assert lines[0].startswith("rnbqkbnr/pppppppp/"), lines
            elif data.startswith(b"e2e4\r"):
                assert lines[-1].startswith("rnbqkbnr/pppp1ppp/8/4p3/4P3/"), lines
            else:
                assert lines[-1].startswith("rnbqkbnr/pppppppp/"), lines
            refused = [l for l in lines if l.startswith("Line too long")]
            assert len(refused) == data.count(big), lines


if __name__ == "__main__":
    globals()["case_" + sys.argv[2]]()
    print("ok")
