// torneo --simula N: N tournaments played without showing them, and each
// team's chances, played and exact, as a table of text and, on a terminal,
// a picture beside it.
#pragma once

#include "terminale/griglia.h"
#include "tournament/simula.h"

#include <cstdint>
#include <string>
#include <vector>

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
// main screen's frame and colours; 13 rows of 78 cells. Without `colori`,
// the bars tell played from exact by their glyphs alone.
std::vector<std::vector<Cella>> Quadro(const Conteggi &conteggi, const Probabilita &esatte, bool colori);

// The progress line: a bar with the part done, the tournaments played, the
// rate, the time left, as much of that as fits in `colonne`; code page 437
// glyphs, as the screen's.
std::string Avanzamento(std::uint64_t giocati, std::uint64_t chiesti, double secondi, int colonne);

// The whole command: plays `n` tournaments from `seme` on every core, with
// the progress line on standard error where it is a terminal, then prints
// the table, and the picture where standard output is a terminal wide enough
// (not `semplice` or a dumb TERM). Ctrl-C, a hangup or SIGTERM stop it
// between two tournaments, print what was played, and end the program as
// the signal would. Returns the exit status: 0 (a write that fails ends the
// program with 1).
int Simulazione(std::uint64_t n, std::uint32_t seme, bool semplice);
