// The one tournament a run plays: names, fixtures, standings, slots, flags.
// Every table is numbered from 1; entry or row 0 is never a team. Each
// thread has a tournament of its own, and a generator: the screens play in
// the main thread, a simulation in as many as there are cores.
#pragma once

#include <cstdint>
#include <string>

const int ITALIA = 5; // the team whose progress the program follows

extern const std::string squadra[9]; // full names, by team number
extern const std::string squarid[9]; // short names, by team number

// Group rounds: rows 1-3 group A, 4-6 group B. Column 0 the round number,
// then team and goals of each side: 1-2 and 3-4 match 1, 5-6 and 7-8 match 2.
extern thread_local constinit int girone[7][9];
// Standings, rows 1-4 group A and 5-8 group B: column 1 team, column 2 points.
extern thread_local constinit int claqua[9][4];
// Semifinal slots 1-4: column 1 team, column 2 goals in its semifinal.
extern thread_local constinit int semifi[5][3];
// Final slots 1-2: column 1 team, column 2 goals in the final.
extern thread_local constinit int finale[3][3];
extern thread_local constinit int vincitrice;

extern thread_local constinit bool fatto1; // group round played
extern thread_local constinit bool fatto2; // semifinals played
extern thread_local constinit bool fatto3; // final played
// How far ITALIA has come: 0 not (yet) a semifinalist, 1 semifinalist,
// 2 finalist, 3 winner. It only rises.
extern thread_local constinit int ita;

extern int scelta; // the last number read at the menu

// The random generator: the GNU C library's rand() after srand(seme),
// carried here so that a seed plays the same tournament on every platform.
void Semina(std::uint32_t seme);
int Casuale(); // 0 to 2147483647

// Where scores come from; Casuale unless a test scripts it.
extern int (*generatore)();

// The next score: 0 to 3 goals. The generator's values are never negative:
// taken as unsigned, the modulo is a mask.
inline int Gol() { return static_cast<int>(static_cast<unsigned>(generatore()) % 4); }

// Back to the state at load: nothing played, every table zero.
void AzzeraTorneo();

// Stages, one per menu choice: each plays its matches the first time, then
// shows them.
void Quarti_finale();
void Semifinali();
void Finale();

// Playing a stage without showing it, whatever was played before: the
// stages call these once, a simulation for every tournament.
void GiocaQuarti();     // the group round, into girone, claqua and semifi
void GiocaSemifinali(); // from semifi into finale
void GiocaFinale();     // from finale to vincitrice

// The group round's parts. Punti adds a match's points to the standings
// rows of both teams, which must still be in team order: 3 for a win, 1
// for a draw, looked up rather than branched on (see Classifica). It is
// here so that the group round can inline it.
inline void Punti(int squadra1, int gol1, int squadra2, int gol2)
{
    static constexpr int punti[3] = {0, 1, 3};       // lost, drawn, won
    const int esito = (gol1 > gol2) - (gol1 < gol2); // of squadra1: -1, 0, 1
    claqua[squadra1][2] += punti[1 + esito];
    claqua[squadra2][2] += punti[1 - esito];
}
// Ranks the group whose first standings row is `primo` (1 or 5).
void Classifica(int primo);
