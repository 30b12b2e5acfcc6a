"""torneo and an ncurses peer (the same views drawn through ncursesw) play the
same tournament (the same seed) on a
pseudo-terminal of 80x27, and this prints what each screen update costs:
bytes per update, write calls, wall time against cat of the same bytes to
the same pseudo-terminal, peak memory, instructions; and what torneo's
start costs: from its start to its first screen, then Ctrl-D.

The keys of a whole game are typed ahead on the terminal, before the
program starts, with the terminal's echo off: the program reads them from
its keyboard as fast as it takes them.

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


def terminal(keys=b""):
    """A pseudo-terminal of 80x27, with `keys` typed ahead and not echoed."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 27, 80, 0, 0))
    if keys:
        settings = termios.tcgetattr(slave)
        settings[3] &= ~termios.ECHO
        termios.tcsetattr(slave, termios.TCSANOW, settings)
        os.write(master, keys)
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


def typed_run(command, term, keys, capture=False):
    """One run on a fresh terminal with the game's keys typed ahead: the
    seconds it took and, with `capture`, the bytes the terminal received.
    Timed runs are drained by cat, so that no Python thread wakes at each
    write the program makes."""
    master, slave = terminal(keys)
    drain = Drain(master) if capture else subprocess.Popen(["cat"], stdin=master,
                                                             stdout=subprocess.DEVNULL,
                                                             stderr=subprocess.DEVNULL)
    start = time.perf_counter()
    subprocess.run(command, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                   env=environment(term), check=True)
    elapsed = time.perf_counter() - start
    os.close(slave)
    if capture:
        drain.thread.join()
    else:
        drain.wait()
    os.close(master)
    return elapsed, bytes(drain.data) if capture else b""


def wall_ratio(program, term, folder, keys):
    """Median over 15 rounds of the mean time of 10 runs, against cat
    printing the same bytes to the same kind of terminal. The two take turns
    round by round, so that the machine's drift touches both alike."""
    command = [program] + SEED
    _, screen = typed_run(command, term, keys, capture=True)
    screen_path = os.path.join(folder, "screen")
    with open(screen_path, "wb") as f:
        f.write(screen)
    runs = 10
    ours, cats = [], []
    for _ in range(15):
        ours.append(sum(typed_run(command, term, keys)[0] for _ in range(runs)) / runs)
        cats.append(sum(typed_run(["cat", screen_path], term, b"")[0] for _ in range(runs)) / runs)
    return statistics.median(ours), statistics.median(cats)


def peak_kib(program, term, folder, keys):
    helper = os.path.join(folder, "peak")
    if not os.path.exists(helper):
        subprocess.run(["cc", "-O2", "-o", helper, os.path.join(os.path.dirname(__file__), "peak.c")],
                       check=True)
    master, slave = terminal(keys)
    drain = Drain(master)
    result = subprocess.run([helper, program] + SEED, stdin=slave, stdout=slave,
                            stderr=subprocess.PIPE, env=environment(term), check=True)
    os.close(slave)
    drain.thread.join()
    os.close(master)
    return int(result.stderr.split()[-1])


def instructions(program, term, keys):
    master, slave = terminal(keys)
    drain = Drain(master)
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program] + SEED,
                            stdin=slave, stdout=slave, stderr=subprocess.PIPE, env=environment(term), check=True)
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
        game = "".join(key + "\r" for key in KEYS).encode()
        # 0 ends the menu as Ctrl-D does; typed ahead, Ctrl-D would be the
        # terminal's end of file before the program takes its keys.
        start = {"instructions": instructions(TORNEO, "xterm-256color", b"0\r"),
                 "peak": peak_kib(TORNEO, "xterm-256color", folder, b"0\r") / 1024}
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
    print("| wall time against cat of its bytes (keys typed ahead) | "
          + " | ".join(f"{f['wall']:.2f}x ({f['ms']:.2f} ms, cat {f['cat']:.2f} ms)" for f in figures) + " |")
    print("| peak resident memory | " + " | ".join(f"{f['peak']:.2f} MiB" for f in figures) + " |")
    print("| instructions (callgrind, keys typed ahead) | "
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
    print(f"start, first screen, end: {start['instructions'] / 1e6:.2f} M instructions "
          f"(goal: within 1.3x of 4.57 M, {1.3 * 4.57:.2f} M), peak {start['peak']:.2f} MiB (goal: under 4 MiB)")


if __name__ == "__main__":
    main()
