"""torneo and an ncurses peer (the same views drawn through ncursesw) play the
same tournament (the same seed) on a
pseudo-terminal of 80x27, and this prints what each screen update costs:
bytes per update, write calls, wall time against cat of the same bytes to
the same pseudo-terminal, peak memory, instructions.

Usage: measure.py TORNEO PEER"""
import fcntl
import os
import pty
import re
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

TORNEO, PEER = sys.argv[1], sys.argv[2]
SEED = ["--seed", "2026"]
KEYS = ["1", "2", "3", "0"]  # one screen update each, after the main screen
UPDATES = ["main screen", "group round", "semifinals", "final", "exit"]
# torneo speaks to each terminal as its terminfo entry says: the bytes of
# the same game on a few entries.
ENTRIES = ["xterm-256color", "tmux-256color", "screen-256color", "linux"]
RUNS = [("torneo", TORNEO, "xterm-256color"),
        ("ncurses, xterm-256color", PEER, "xterm-256color"),
        ("ncurses, screen-256color", PEER, "screen-256color")]


def environment(term):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM=term)
    env.pop("TMUX", None)
    return env


def terminal():
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 27, 80, 0, 0))
    return master, slave


def read_until_quiet(master, quiet=0.3):
    """What the terminal receives until nothing more comes for `quiet` s."""
    data = b""
    while True:
        ready, _, _ = select.select([master], [], [], quiet)
        if not ready:
            return data, False
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the program ended and the terminal closed
            return data, True
        if not chunk:
            return data, True
        data += chunk


def updates(program, term, trace):
    """Bytes of each update, a key typed after each, and the write calls."""
    master, slave = terminal()
    command = ["strace", "-e", "trace=write", "-o", trace, program] + SEED
    child = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                             env=environment(term), start_new_session=True)
    os.close(slave)
    sizes = []
    data, _ = read_until_quiet(master)
    sizes.append(len(data))
    for key in KEYS:
        os.write(master, key.encode() + b"\r")
        data, ended = read_until_quiet(master)
        sizes.append(len(data))
    child.wait()
    os.close(master)
    with open(trace) as lines:
        writes = sum(1 for line in lines if re.search(r"\bwrite\(1,", line))
    return sizes, writes


class Drain:
    """Reads a pseudo-terminal's master side until the slave closes."""

    def __init__(self, master):
        self.master = master
        self.data = bytearray()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.data += chunk


def piped_run(command, term, stdin_path, capture=False):
    """One run with the game on a pipe and the output on a fresh terminal:
    the seconds it took and, with `capture`, the bytes the terminal received.
    Timed runs are drained by cat, so that no Python thread wakes at each
    write the program makes."""
    master, slave = terminal()
    drain = Drain(master) if capture else subprocess.Popen(["cat"], stdin=master,
                                                             stdout=subprocess.DEVNULL,
                                                             stderr=subprocess.DEVNULL)
    with open(stdin_path, "rb") as source:
        start = time.perf_counter()
        subprocess.run(command, stdin=source, stdout=slave, stderr=subprocess.DEVNULL,
                       env=environment(term), check=True)
        elapsed = time.perf_counter() - start
    os.close(slave)
    if capture:
        drain.thread.join()
    else:
        drain.wait()
    os.close(master)
    return elapsed, bytes(drain.data) if capture else b""


def wall_ratio(program, term, folder, game):
    """Median over 15 rounds of the mean time of 10 runs, against cat
    printing the same bytes to the same kind of terminal. The two take turns
    round by round, so that the machine's drift touches both alike."""
    command = [program] + SEED
    _, screen = piped_run(command, term, game, capture=True)
    screen_path = os.path.join(folder, "screen")
    with open(screen_path, "wb") as f:
        f.write(screen)
    runs = 10
    ours, cats = [], []
    for _ in range(15):
        ours.append(sum(piped_run(command, term, game)[0] for _ in range(runs)) / runs)
        cats.append(sum(piped_run(["cat", screen_path], term, game)[0] for _ in range(runs)) / runs)
    return statistics.median(ours), statistics.median(cats)


def peak_kib(program, term, folder, game):
    helper = os.path.join(folder, "peak")
    if not os.path.exists(helper):
        subprocess.run(["cc", "-O2", "-o", helper, os.path.join(os.path.dirname(__file__), "peak.c")],
                       check=True)
    master, slave = terminal()
    drain = Drain(master)
    with open(game, "rb") as source:
        result = subprocess.run([helper, program] + SEED, stdin=source, stdout=slave,
                                stderr=subprocess.PIPE, env=environment(term), check=True)
    os.close(slave)
    drain.thread.join()
    os.close(master)
    return int(result.stderr.split()[-1])


def instructions(program, term, game):
    master, slave = terminal()
    drain = Drain(master)
    with open(game, "rb") as source:
        result = subprocess.run(["valgrind", "--tool=callgrind",
                                 "--callgrind-out-file=/dev/null", program] + SEED, stdin=source, stdout=slave, stderr=subprocess.PIPE,
                                env=environment(term), check=True)
    os.close(slave)
    drain.thread.join()
    os.close(master)
    return int(re.search(rb"Collected : (\d+)", result.stderr).group(1))


def main():
    figures = []
    entries = {}
    with tempfile.TemporaryDirectory() as folder:
        for term in ENTRIES:
            entries[term], _ = updates(TORNEO, term, os.path.join(folder, "trace"))
        game = os.path.join(folder, "game")
        with open(game, "wb") as f:
            f.write(b"1 2 3 0\n")
        for name, program, term in RUNS:
            sizes, writes = updates(program, term, os.path.join(folder, "trace"))
            ours, cat = wall_ratio(program, term, folder, game)
            figures.append({
                "name": name, "sizes": sizes, "writes": writes, "wall": ours / cat,
                "ms": ours * 1e3, "cat": cat * 1e3,
                "peak": peak_kib(program, term, folder, game) / 1024,
                "instructions": instructions(program, term, game),
            })

    print(f"{time.strftime('%Y-%m-%d')}, a game of '1 2 3 0' typed key by key on an 80x27 "
          f"pseudo-terminal, seed {SEED[1]}")
    print()
    print("| | " + " | ".join(f["name"] for f in figures) + " |")
    print("|---" * (len(figures) + 1) + "|")
    print("| bytes per update (" + ", ".join(UPDATES) + ") | "
          + " | ".join(", ".join(str(s) for s in f["sizes"]) for f in figures) + " |")
    print("| total bytes | " + " | ".join(f"{sum(f['sizes']):,}" for f in figures) + " |")
    print("| write calls | " + " | ".join(str(f["writes"]) for f in figures) + " |")
    print("| wall time against cat of its bytes (game on a pipe) | "
          + " | ".join(f"{f['wall']:.2f}x ({f['ms']:.2f} ms, cat {f['cat']:.2f} ms)" for f in figures) + " |")
    print("| peak resident memory | " + " | ".join(f"{f['peak']:.2f} MiB" for f in figures) + " |")
    print("| instructions (callgrind, game on a pipe) | "
          + " | ".join(f"{f['instructions'] / 1e6:.2f} M" for f in figures) + " |")
    print()
    print("torneo by terminfo entry, bytes per update (" + ", ".join(UPDATES) + "):")
    print()
    print("| TERM | bytes per update | total |")
    print("|---|---|---|")
    for term, sizes in entries.items():
        print(f"| {term} | {', '.join(str(s) for s in sizes)} | {sum(sizes):,} |")
    ours, peer = figures[0], figures[1]
    print()
    print(f"updates 2 to 5: torneo {sum(ours['sizes'][1:])} bytes, ncurses on xterm-256color "
          f"{sum(peer['sizes'][1:])}: {sum(ours['sizes'][1:]) / sum(peer['sizes'][1:]):.2f}x (goal: at most 0.9x)")
    print(f"main screen: torneo {ours['sizes'][0]} bytes, ncurses {peer['sizes'][0]} (goal: no more)")
    print(f"write calls per update: torneo {ours['writes'] / len(UPDATES):.1f} (goal: 1)")


if __name__ == "__main__":
    main()
