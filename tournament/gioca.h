// How a tournament is played, stage by stage, without showing it: the
// stages call these once, a simulation for every tournament. They are here,
// inline, so that a simulation's loop takes a whole tournament in one piece
// and finds this thread's tables once rather than at every step.
//
// The goals come from `gol`: Gol, which a test may script, unless a
// simulation, which never scripts them, passes GolDalGeneratore. Then no
// call can happen in the middle of a tournament, and the generator's
// positions stay in registers from draw to draw rather than go through
// memory (a quarter of a simulated tournament, bench/run).
#pragma once

#include "tournament/stato.h"

// A match's points, added to the standings rows of both teams, which must
// still be in team order: 3 for a win, 1 each for a draw. Looked up rather
// than branched on, as Classifica's exchanges are computed: the processor
// cannot foresee a random outcome, and each wrong guess costs more than the
// arithmetic (bench/run measures both).
inline void Punti(int squadra1, int gol1, int squadra2, int gol2)
{
    static constexpr int punti[3] = {0, 1, 3};       // lost, drawn, won
    const int esito = (gol1 > gol2) - (gol1 < gol2); // of squadra1: -1, 0, 1
    claqua[squadra1][2] += punti[1 + esito];
    claqua[squadra2][2] += punti[1 - esito];
}

// Ranks the group whose first standings row is `primo` (1 or 5): an
// exchange sort by points, highest first. Equal points never swap, so ties
// end in whatever order these exact comparisons leave. Each exchange is
// computed, not branched on.
inline void Classifica(int primo)
{
    // The group's four rows, from 0, worked on in registers.
    int squadre[4];
    int punti[4];
    for (int posto = 0; posto < 4; ++posto) {
        squadre[posto] = claqua[primo + posto][1];
        punti[posto] = claqua[primo + posto][2];
    }
    for (int a = 0; a <= 2; ++a)
        for (int b = a + 1; b <= 3; ++b) {
            const int squadraA = squadre[a];
            const int puntiA = punti[a];
            const int scambia = puntiA < punti[b]; // 1: the rows swap
            squadre[a] += scambia * (squadre[b] - squadraA);
            punti[a] += scambia * (punti[b] - puntiA);
            squadre[b] -= scambia * (squadre[b] - squadraA);
            punti[b] -= scambia * (punti[b] - puntiA);
        }
    for (int posto = 0; posto < 4; ++posto) {
        claqua[primo + posto][1] = squadre[posto];
        claqua[primo + posto][2] = punti[posto];
    }
}

// The group round, which the program's texts call the quarter-finals: a
// round robin in each group of four, into girone, claqua and semifi; the
// first two of each group go to the semifinals.
inline void GiocaQuarti(int (*gol)() = Gol)
{
    // Team numbers of the three rounds of a group, first team of the group = 1.
    static constexpr int calendario[3][4] = {{1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3}};
    fatto1 = true;
    for (int n = 1; n <= 8; ++n) {
        claqua[n][1] = n;
        claqua[n][2] = 0;
    }
    for (int k = 1; k <= 6; ++k) {
        const int base = k <= 3 ? 0 : 4;
        const int(&turno)[4] = calendario[(k - 1) % 3];
        girone[k][0] = (k - 1) % 3 + 1;
        for (int parte = 0; parte < 4; ++parte)
            girone[k][1 + 2 * parte] = base + turno[parte];
    }
    for (int k = 1; k <= 6; ++k)
        for (int colonna = 2; colonna <= 8; colonna += 2)
            girone[k][colonna] = gol();
    for (int k = 1; k <= 6; ++k) {
        Punti(girone[k][1], girone[k][2], girone[k][3], girone[k][4]);
        Punti(girone[k][5], girone[k][6], girone[k][7], girone[k][8]);
    }
    Classifica(1);
    semifi[1][1] = claqua[1][1];
    semifi[2][1] = claqua[2][1];
    Classifica(5);
    semifi[3][1] = claqua[5][1];
    semifi[4][1] = claqua[6][1];
    for (int posto = 1; posto <= 4; ++posto)
        if (semifi[posto][1] == ITALIA)
            ita = 1;
}

// A knockout match: draws the goals of both sides, first side first, again
// until they differ.
inline void Partita(int &gol1, int &gol2, int (*gol)())
{
    do {
        gol1 = gol();
        gol2 = gol();
    } while (gol1 == gol2);
}

// The semifinals, from semifi into finale: slot 1 against slot 4, slot 2
// against slot 3.
inline void GiocaSemifinali(int (*gol)() = Gol)
{
    fatto2 = true;
    Partita(semifi[1][2], semifi[4][2], gol);
    if (semifi[1][2] > semifi[4][2])
        finale[1][1] = semifi[1][1];
    else
        finale[1][1] = semifi[4][1];
    Partita(semifi[2][2], semifi[3][2], gol);
    if (semifi[2][2] > semifi[3][2])
        finale[2][1] = semifi[2][1];
    else
        finale[2][1] = semifi[3][1];
    if (finale[1][1] == ITALIA || finale[2][1] == ITALIA)
        ita = 2;
}

// The final, from finale to vincitrice.
inline void GiocaFinale(int (*gol)() = Gol)
{
    fatto3 = true;
    Partita(finale[1][2], finale[2][2], gol);
    if (finale[1][2] > finale[2][2])
        vincitrice = finale[1][1];
    else
        vincitrice = finale[2][1];
    if (vincitrice == ITALIA)
        ita = 3;
}
