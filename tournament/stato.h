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
// carried here so that a seed plays the same tournament on every platform:
// an additive feedback generator over 31 words, x[i] = x[i-31] + x[i-3]
// (modulo 2^32), each value given without its lowest bit. The words x[0]
// to x[30] come from the seed through the Park-Miller generator, and the
// first 310 values are thrown away. One per thread.
struct Generatore {
    std::uint32_t parole[31]; // x[i] in word i modulo 31
    int avanti;               // the word that takes the next sum, x[i-31]
    int indietro;             // the word added to it, x[i-3]
};
extern thread_local constinit Generatore casuale;

void Semina(std::uint32_t seme);

// The next value, 0 to 2147483647.
inline int Casuale()
{
    Generatore &g = casuale;
    const std::uint32_t somma = g.parole[g.avanti] + g.parole[g.indietro];
    g.parole[g.avanti] = somma;
    g.avanti = g.avanti == 30 ? 0 : g.avanti + 1; // round the ring
    g.indietro = g.indietro == 30 ? 0 : g.indietro + 1;
    return static_cast<int>(somma >> 1);
}

// Seeding, for a simulation that plays a tournament per seed, done for
// semiInSerie seeds in a row at once, as many words at a time as the
// processor's vector registers take: the words of seeds primo, primo + 1,
// ... (modulo 2^32), a row per word, a column per seed.
const int semiInSerie = 16;
struct SerieDiSemi {
    alignas(64) std::uint32_t parole[31][semiInSerie];
};
void SeminaInSerie(std::uint32_t primo, SerieDiSemi &serie);
// Its two steps: x[0] to x[30] from the seeds, in rows 0 to 30; then the
// 310 values thrown away, after which row n holds the one of x[313] to
// x[343] whose index is n modulo 31.
void ParkMillerInSerie(std::uint32_t primo, SerieDiSemi &serie);
void ScartaInSerie(SerieDiSemi &serie);

// This thread's generator as Semina(primo + colonna) leaves it. Unrolled:
// a loop's end, at each tournament, costs more than the copy.
inline void RiprendiDaSerie(const SerieDiSemi &serie, int colonna)
{
#pragma GCC unroll 31
    for (int n = 0; n < 31; ++n)
        casuale.parole[n] = serie.parole[n][colonna];
    casuale.avanti = 3;
    casuale.indietro = 0;
}

// A score, 0 to 3 goals, from a value of the generator, which is never
// negative: taken as unsigned, the modulo is a mask.
inline int GolDa(int valore) { return static_cast<int>(static_cast<unsigned>(valore) % 4); }

// The next score from the game's generator.
inline int GolDalGeneratore() { return GolDa(Casuale()); }

// Where scores come from: the generator, unless a test scripts them here.
extern int (*generatore)();

// The next score, as the stages draw it: scripted, or from the generator.
inline int Gol() { return generatore ? GolDa(generatore()) : GolDalGeneratore(); }

// This thread's tournament as at load: nothing played, every table zero.
inline void SvuotaTorneo()
{
    for (auto &turno : girone)
        for (int &cella : turno)
            cella = 0;
    for (auto &posto : claqua)
        for (int &cella : posto)
            cella = 0;
    for (auto &posto : semifi)
        for (int &cella : posto)
            cella = 0;
    for (auto &posto : finale)
        for (int &cella : posto)
            cella = 0;
    vincitrice = 0;
    fatto1 = fatto2 = fatto3 = false;
    ita = 0;
}

// Back to the state at load: the tournament, and no choice made.
void AzzeraTorneo();

// Stages, one per menu choice: each plays its matches the first time, then
// shows them (how they play: tournament/gioca.h).
void Quarti_finale();
void Semifinali();
void Finale();
