"""Figures for one game of torneo fed "1 2 3 0" with its output redirected:
write calls and bytes per screen update, the share of escape sequences,
wall time against cat printing the same bytes, peak memory, instructions."""
import os
import re
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1]
GAME = b"1 2 3 0\n"
UPDATES = ["main screen", "group round", "semifinals", "final", "exit"]
ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
ENV = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")


def run(command, output):
    with open(output, "wb") as out:
        subprocess.run(command, input=GAME, stdout=out, stderr=subprocess.PIPE, env=ENV, check=True)


def writes(folder):
    """Sizes of the program's writes to standard output, in order."""
    trace = os.path.join(folder, "trace")
    run(["strace", "-e", "trace=write", "-s", "0", "-o", trace, PROGRAM], os.path.join(folder, "out"))
    sizes = []
    with open(trace) as lines:
        for line in lines:
            found = re.match(r"write\(1, .*\)\s+=\s+(\d+)", line)
            if found:
                sizes.append(int(found.group(1)))
    return sizes


def timed(command, stdin_path, out_path, rounds):
    """Mean wall time of `rounds` runs, each with a fresh process."""
    total = 0.0
    for _ in range(rounds):
        with open(stdin_path, "rb") as source, open(out_path, "wb") as out:
            start = time.perf_counter()
            subprocess.run(command, stdin=source, stdout=out, env=ENV, check=True)
            total += time.perf_counter() - start
    return total / rounds


def peak_rss_kib(folder):
    """Peak resident memory of a whole game, and of `true` for comparison,
    both started by the small helper peak.c."""
    helper = os.path.join(folder, "peak")
    subprocess.run(["cc", "-O2", "-o", helper, os.path.join(os.path.dirname(__file__), "peak.c")], check=True)
    figures = []
    for command in ([PROGRAM], ["true"]):
        with open(os.path.join(folder, "game"), "rb") as source:
            result = subprocess.run([helper] + command, stdin=source, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, env=ENV, check=True)
        figures.append(int(result.stderr.split()[-1]))
    return figures


def instructions(folder):
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", PROGRAM],
        input=GAME, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=ENV, check=True)
    found = re.search(rb"Collected : (\d+)", result.stderr)
    return int(found.group(1))


def main():
    with tempfile.TemporaryDirectory() as folder:
        game = os.path.join(folder, "game")
        with open(game, "wb") as f:
            f.write(GAME)
        screen = os.path.join(folder, "screen")
        run([PROGRAM], screen)
        with open(screen, "rb") as f:
            output = f.read()

        sizes = writes(folder)
        print(f"program: {PROGRAM}")
        print(f"write calls for {len(UPDATES)} screen updates: {len(sizes)}")
        offset = 0
        for name, size in zip(UPDATES + ["?"] * len(sizes), sizes):
            chunk = output[offset:offset + size]
            offset += size
            escapes = sum(len(m) for m in ESCAPE.findall(chunk))
            print(f"  {name:12} {size:6} bytes, {100 * escapes / size:4.1f}% escape sequences")
        repeated = len(re.findall(rb"(\x1b\[[0-9;]*m)(?:[^\x1b]|\x1b\[[0-9;]*H)*?\1", output))
        print(f"colour changes that repeat the colour in force: {repeated}")

        rounds = 300
        ratios = []
        for _ in range(5):  # side by side, several times, to see the spread
            ours = timed([PROGRAM], game, os.path.join(folder, "o1"), rounds)
            cats = timed(["cat", screen], game, os.path.join(folder, "o2"), rounds)
            ratios.append((ours, cats))
        ours = sorted(r[0] for r in ratios)[2]
        cats = sorted(r[1] for r in ratios)[2]
        print(f"wall time per run (median of 5 x {rounds}): torneo {ours * 1e3:.3f} ms, "
              f"cat {cats * 1e3:.3f} ms, ratio {ours / cats:.3f}")
        program_kib, true_kib = peak_rss_kib(folder)
        print(f"peak resident memory: {program_kib / 1024:.2f} MiB (true: {true_kib / 1024:.2f} MiB)")
        print(f"instructions (callgrind): {instructions(folder):,}")


if __name__ == "__main__":
    main()
