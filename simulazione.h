// torneo --simula N: N tournaments played without showing them, and each
// team's chances, played and exact, as a table of text and, on a terminal,
// a picture beside it.
#pragma once

#include "tournament/simula.h"

#include <cstdint>
#include <string>

// The table: a line saying how many tournaments were played (of how many
// asked for, when stopped) from which seed, then for each team, in the main
// screen's order, how often it went through the group round, reached the
// final and won, in percent, each with the exact figure and the difference
// in standard errors, a line saying that the exact figures depend on the
// slot alone, and one saying what the columns are; with no tournament
// played, the exact figures alone. After all 2^32 seeds, every one the
// program can start from, the first line says so and the difference is in
// percentage points.
// Italian numbers (1.000.000, 51,19), aligned columns of six characters,
// lines of at most 79 characters whatever the figures. Nothing in it
// depends on how the run went but the counts.
std::string Tabella(const Conteggi &conteggi, const Probabilita &esatte, std::uint64_t chiesti, std::uint32_t seme);

// The picture: each team's chance to win as bars, played and exact, in the
// main screen's frame and colours; 13 lines of 78 columns with the escape
// sequences of sixteen colours, the frame and bars in UTF-8 or, without it,
// in ASCII.
std::string Quadro(const Conteggi &conteggi, const Probabilita &esatte, bool utf8);

// The progress line: a bar with the part done, the tournaments played, the
// rate, the time left, as much of that as fits in `colonne` less three
// (room for the ^C a terminal echoes).
std::string Avanzamento(std::uint64_t giocati, std::uint64_t chiesti, double secondi, int colonne, bool utf8);

// The whole command: plays `n` tournaments from `seme` on every core, with
// the progress line on standard error while both it and standard output
// are terminals, then prints the table, and the picture when standard
// output is a terminal with colours (not `semplice`, NO_COLOR or a dumb
// TERM). Ctrl-C stops it between two tournaments and prints what was
// played. Returns the exit status: 0, 1 when output fails, 130 after Ctrl-C.
int Simulazione(std::uint64_t n, std::uint32_t seme, bool semplice);
