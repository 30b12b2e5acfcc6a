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
// first 310 values are thrown away.
//
// Written over its word W: std::uint32_t for one generator, or a vector of
// them for the generators of as many seeds side by side, one in each lane,
// which all draw at once (tournament/simula.cpp).
template <typename W> struct GeneratoreDi {
    W parole[31]; // x[i] in word i modulo 31
    int avanti;   // the word that takes the next sum, x[i-31]
    int indietro; // the word added to it, x[i-3]
};
using Generatore = GeneratoreDi<std::uint32_t>;
extern thread_local constinit Generatore casuale; // one per thread

// The Park-Miller step, 16807 x modulo 2^31 - 1, for any x below 2^32, in
// 32-bit words. With x = alta 2^16 + bassa, 16807 x is 16807 alta 2^16 +
// 16807 bassa, and as 2^31 leaves 1 modulo 2^31 - 1, a = 16807 alta (below
// 2^31) times 2^16 leaves a's bits from 15 up plus its low 15 bits times
// 2^16. The sum stays below twice the modulo: one subtraction ends it.
template <typename W> void ParkMiller(W &x)
{
    const W a = (x >> 16) * 16807u;
    x = (a >> 15) + ((a & 0x7FFFu) << 16) + (x & 0xFFFFu) * 16807u;
    x = x >= 2147483647u ? x - 2147483647u : x;
}

// srand(seme) for `K` generators, g[0] to g[K - 1] from seme[0] to
// seme[K - 1], each step of one beside the same step of the others, so that
// the processor takes them together rather than each waiting for the one
// before it. Seed 0 is taken as 1, and the C library takes the seed as a
// signed 32-bit word: from 2^31 up it is the seed less 2^32, which is the
// seed less 2 modulo 2^31 - 1. Then the 310 values thrown away, ten times
// round the ring, each word taking the sum that x[i-3] three words back
// adds to it; that leaves the next sum to word 3.
template <int K, typename W> void Semina(GeneratoreDi<W> *g, const W *seme)
{
    W parola[K];
    for (int j = 0; j < K; ++j) {
        g[j].parole[0] = seme[j] == 0u ? 1u : seme[j];
        parola[j] = g[j].parole[0] >= 0x80000000u ? g[j].parole[0] - 2u : g[j].parole[0];
    }
    for (int n = 1; n < 31; ++n)
        for (int j = 0; j < K; ++j) {
            ParkMiller(parola[j]);
            g[j].parole[n] = parola[j];
        }
    for (int giro = 0; giro < 10; ++giro)
#pragma GCC unroll 31
        for (int n = 0; n < 31; ++n)
            for (int j = 0; j < K; ++j)
                g[j].parole[n < 28 ? n + 3 : n - 28] += g[j].parole[n];
    for (int j = 0; j < K; ++j) {
        g[j].avanti = 3;
        g[j].indietro = 0;
    }
}

template <typename W> void Semina(GeneratoreDi<W> &g, const W &seme) { Semina<1>(&g, &seme); }

// The next sum, into `somma`: the generator's value is the sum without its
// lowest bit.
template <typename W> void Somma(GeneratoreDi<W> &g, W &somma)
{
    somma = g.parole[g.avanti] += g.parole[g.indietro];
    g.avanti = g.avanti == 30 ? 0 : g.avanti + 1; // round the ring
    g.indietro = g.indietro == 30 ? 0 : g.indietro + 1;
}

// This thread's generator.
inline void Semina(std::uint32_t seme) { Semina(casuale, seme); }

// The next value, 0 to 2147483647.
inline int Casuale()
{
    std::uint32_t somma;
    Somma(casuale, somma);
    return static_cast<int>(somma >> 1);
}

// A score, 0 to 3 goals, from a value of the generator, which is never
// negative: taken as unsigned, the modulo is a mask. Over lanes, V is a
// vector of unsigned values and L one of ints.
template <typename V, typename L> void GolDa(const V &valore, L &gol) { gol = L(valore % 4u); }
inline int GolDa(int valore)
{
    int gol;
    GolDa(static_cast<unsigned>(valore), gol);
    return gol;
}

// Where scores come from: the generator, unless a test scripts them here.
extern int (*generatore)();

// The next score, as the stages draw it: scripted, or from the generator.
inline int Gol() { return GolDa(generatore ? generatore() : Casuale()); }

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
