#!/bin/sh
# Runs a Windows test program under Wine with a console of its own. Wine
# gives a program a console only on a terminal, so the program runs on a
# pseudo-terminal (script); its report goes to a file, shown afterwards.
# Usage: in_una_console.sh WINE PROGRAM
set -u
rapporto=$(mktemp)
script -qec "'$1' '$2' > '$rapporto' 2>&1" /dev/null < /dev/null > /dev/null
stato=$?
cat "$rapporto"
rm -f "$rapporto"
exit $stato
