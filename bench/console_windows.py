"""The Windows program under Wine on an 80x27 pseudo-terminal, the same game
as measure.py plays ('1 2 3 0', seed 2026): the calls it makes that write
to the console, per screen update and by call, read from Wine's relay
trace of the program's own process.

Usage: console_windows.py TORNEO.EXE [WINE]"""
import collections
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import fcntl
import termios

EXE = sys.argv[1]
WINE = sys.argv[2] if len(sys.argv) > 2 else "wine"
SEED = ["--seed", "2026"]
KEYS = ["1", "2", "3", "0"]
UPDATES = ["main screen", "group round", "semifinals", "final", "exit"]
# What writes to the console or to a file, and the read that ends each
# wait for keys, which marks where one update ends and the next begins.
WRITES = ["WriteConsoleW", "WriteConsoleA", "WriteConsoleOutputW", "WriteConsoleOutputA",
          "WriteConsoleOutputCharacterW", "WriteConsoleOutputCharacterA", "WriteConsoleOutputAttribute",
          "FillConsoleOutputCharacterW", "FillConsoleOutputCharacterA", "FillConsoleOutputAttribute",
          "ScrollConsoleScreenBufferW", "SetConsoleCursorPosition", "SetConsoleCursorInfo",
          "SetConsoleTextAttribute", "WriteFile"]
READ = "ReadConsoleInputW"
PROCESS = "GetConsoleMode"  # called by the program, never by Wine's console


def wine_environment(prefix, debug):
    return dict(os.environ, WINEPREFIX=prefix, WINEDEBUG=debug, WINEDLLOVERRIDES="mscoree,mshtml=",
                LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")


def prepare(prefix):
    """A Wine prefix of the benchmark's own, tracing only the calls counted."""
    include = ";".join(f"kernel32.{name}" for name in WRITES + [READ, PROCESS])
    subprocess.run([WINE, "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude", "/t", "REG_SZ",
                    "/d", include, "/f"], env=wine_environment(prefix, "-all"), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def quiet(master, seconds):
    while True:
        ready, _, _ = select.select([master], [], [], seconds)
        if not ready:
            return
        try:
            if not os.read(master, 65536):
                return
        except OSError:
            return


def trace(prefix, path):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 27, 80, 0, 0))
    with open(path, "w") as log:
        child = subprocess.Popen([WINE, EXE] + SEED, stdin=slave, stdout=slave, stderr=log,
                                 env=wine_environment(prefix, "+pid,+relay"), start_new_session=True)
        os.close(slave)
        quiet(master, 3.0)
        for key in KEYS:
            os.write(master, key.encode() + b"\r")
            quiet(master, 1.0)
        child.wait(timeout=60)
    os.close(master)


def count(path):
    """The program's writes between its reads of keys, and by call."""
    call = re.compile(r"^([0-9a-f]+):[0-9a-f]+:Call (?:KERNEL32|kernel32|KERNELBASE|kernelbase)\.(\w+)\(")
    lines = []
    with open(path, errors="replace") as log:
        for line in log:
            found = call.match(line)
            if found:
                lines.append(found.groups())
    programs = {pid for pid, name in lines if name == PROCESS}
    if len(programs) != 1:
        sys.exit(f"console_windows.py: cannot tell the program's process in the trace: {sorted(programs)}")
    updates = [collections.Counter()]
    for pid, name in lines:
        if pid not in programs:
            continue
        if name == READ:
            updates.append(collections.Counter())
        elif name in WRITES:
            updates[-1][name] += 1
    return updates


def main():
    os.makedirs("build/bench", exist_ok=True)
    prefix = os.path.abspath("build/bench/wine")
    prepare(prefix)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "relay")
        trace(prefix, path)
        updates = count(path)
    total = collections.Counter()
    for update in updates:
        total.update(update)
    calls = [sum(update.values()) for update in updates]
    print(f"Windows program under Wine, the same game on an 80x27 pseudo-terminal: console calls per update "
          f"({', '.join(UPDATES)}): {', '.join(str(n) for n in calls)}; "
          f"{sum(calls) / len(calls):.1f} per update (goal: 1)")
    print("  by call: " + ", ".join(f"{name} {n}" for name, n in total.most_common()))


if __name__ == "__main__":
    main()
