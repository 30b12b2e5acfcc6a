#!/bin/sh
# One Wine server for a whole test run: started before the prefix is made
# or brought up to date ("avvia"), stopped once the run's Wine tests are
# done ("ferma").
# Debian's wineserver ends the moment no program runs (-p0). Left to that,
# the server wineboot started went down just as the tests' first programs
# started side by side, and they raced to start the next one while the old
# one's services shut down. Once, in some thousands of starts, a program
# came up there with no console at all. One server for the run keeps its
# services up throughout; -p60 ends it a minute after a run cut short.
# Usage: server_wine.sh avvia WINE WINESERVER | ferma WINESERVER
set -eu
case $1 in
  avvia)
    wine=$2 wineserver=$3
    "$wineserver" -k 2>/dev/null || true # one left by an earlier run
    "$wineserver" -w 2>/dev/null || true
    # The server starts in the prefix's folder; wineboot fills it.
    mkdir -p "${WINEPREFIX:-$HOME/.wine}"
    # The server, and the services wineboot starts, live on past this
    # script: kept off the output the test runner reads to its end.
    "$wineserver" -p60 </dev/null >/dev/null 2>&1
    "$wine" wineboot -u </dev/null >/dev/null 2>&1
    ;;
  ferma)
    "$2" -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 avvia WINE WINESERVER | ferma WINESERVER" >&2
    exit 2
    ;;
esac
