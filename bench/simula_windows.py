"""--simula's time per tournament in the Windows program under Wine, side by
side with the Linux program's, both on one core (the same seeds, the same
count): each program's start, and Wine's, taken off by timing --simula 0,
which starts, prints the exact chances and ends. Best of three each.

Usage: simula_windows.py TORNEO TORNEO.EXE [WINE] [TOURNAMENTS]"""
import os
import subprocess
import sys
import tempfile
import time

TORNEO, EXE = sys.argv[1], sys.argv[2]
WINE = sys.argv[3] if len(sys.argv) > 3 else "wine"
TOURNAMENTS = int(sys.argv[4]) if len(sys.argv) > 4 else 20_000_000
CORE = "0"


def seconds(command, tournaments):
    """The best of three wall-clock times of `command --simula N`, on one core."""
    best = None
    for _ in range(3):
        start = time.monotonic()
        subprocess.run(["taskset", "-c", CORE, *command, "--simula", str(tournaments), "--seed", "7"],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        elapsed = time.monotonic() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def per_tournament(command):
    start = seconds(command, 0)
    run = seconds(command, TOURNAMENTS)
    return (run - start) / TOURNAMENTS, start


linux, linux_start = per_tournament([TORNEO])
with tempfile.TemporaryDirectory() as prefix:
    # A Wine prefix of the benchmark's own, made before anything is timed.
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    subprocess.run([WINE, "wineboot", "-u"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    windows, windows_start = per_tournament([WINE, EXE])
    subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
print(f"| --simula {TOURNAMENTS:,} --seed 7, one core | ns per tournament | start and --simula 0 |")
print("|---|---|---|")
print(f"| Linux | {linux * 1e9:.1f} | {linux_start * 1e3:.0f} ms |")
print(f"| Windows, under Wine | {windows * 1e9:.1f} | {windows_start * 1e3:.0f} ms |")
print(f"| Windows against Linux | {windows / linux:.2f}x | |")
