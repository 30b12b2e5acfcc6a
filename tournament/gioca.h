// How a tournament is played, without showing it. The rules are written
// once, over a lane type L: int, for the one tournament that the stages
// play into the program's own tables; or a vector of ints, for as many
// seeds' tournaments side by side, one in each lane of the processor's
// vector registers (the simulation, tournament/simula.cpp). On a vector a
// comparison gives a mask, lane by lane, and ?: picks lane by lane, so the
// same lines play every lane's own tournament. They take L by reference: a
// vector goes by value only between functions built for the same vector
// registers. Scores come from `gol(x)`, which draws one into x.
#pragma once

#include "tournament/stato.h"

#include <type_traits>

// The tables a tournament is played into, as the program's own are laid
// out (tournament/stato.h): numbered from 1, a team and its goals or points
// in columns 1 and 2.
template <typename L> struct Tavole {
    L (&girone)[7][9];
    L (&claqua)[9][4];
    L (&semifi)[5][3];
    L (&finale)[3][3];
    L &vincitrice;
};

// This thread's tournament, the one the stages play and show.
inline Tavole<int> TavoleDelTorneo() { return {girone, claqua, semifi, finale, vincitrice}; }

// `x` takes `se` where `condizione` holds, else `altrimenti`, without a
// branch: the processor cannot foresee a random outcome, and each wrong
// guess costs more than the arithmetic (a quarter of a tournament played
// one at a time). An int's comparison gives 1 where it holds, a vector's
// -1, every bit, in each lane where it holds; on a vector ?: picks lane by
// lane, with no branch.
template <typename L>
void Seleziona(L &x, const std::type_identity_t<L> &condizione, const std::type_identity_t<L> &se,
               const std::type_identity_t<L> &altrimenti)
{
    if constexpr (std::is_integral_v<L>)
        x = altrimenti ^ ((se ^ altrimenti) & -condizione);
    else
        x = condizione ? se : altrimenti;
}

// A match's points, 3 for a win, 1 each for a draw, added to both teams'.
template <typename L> void Punti(L &punti1, const L &gol1, L &punti2, const L &gol2)
{
    L pari;
    Seleziona(pari, gol1 == gol2, L{} + 1, L{});
    L punti;
    Seleziona(punti, gol1 > gol2, L{} + 3, pari);
    punti1 += punti;
    Seleziona(punti, gol2 > gol1, L{} + 3, pari);
    punti2 += punti;
}

// Ranks the group whose first standings row is `primo` (1 or 5): an
// exchange sort by points, highest first. Equal points never swap, so ties
// end in whatever order these exact comparisons leave.
template <typename L> void Classifica(L (&righe)[9][4], int primo)
{
    for (int a = primo; a <= primo + 2; ++a)
        for (int b = a + 1; b <= primo + 3; ++b) {
            const L scambia = righe[a][2] < righe[b][2]; // the rows swap
            const L squadraA = righe[a][1];
            const L puntiA = righe[a][2];
            Seleziona(righe[a][1], scambia, righe[b][1], squadraA);
            Seleziona(righe[a][2], scambia, righe[b][2], puntiA);
            Seleziona(righe[b][1], scambia, squadraA, righe[b][1]);
            Seleziona(righe[b][2], scambia, puntiA, righe[b][2]);
        }
}

// The group round, which the program's texts call the quarter-finals: a
// round robin in each group of four, into girone, claqua and semifi; the
// first two of each group go to the semifinals.
template <typename L, typename Estrai> void GiocaGirone(const Tavole<L> &t, Estrai &gol)
{
    // Team numbers of the three rounds of a group, first team of the group = 1.
    static constexpr int calendario[3][4] = {{1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3}};
    for (int n = 1; n <= 8; ++n) {
        t.claqua[n][1] = L{} + n;
        t.claqua[n][2] = L{};
    }
    for (int k = 1; k <= 6; ++k) {
        const int base = k <= 3 ? 0 : 4;
        const int(&turno)[4] = calendario[(k - 1) % 3];
        t.girone[k][0] = L{} + (k - 1) % 3 + 1;
        for (int parte = 0; parte < 4; ++parte)
            t.girone[k][1 + 2 * parte] = L{} + base + turno[parte];
    }
    for (int k = 1; k <= 6; ++k)
        for (int colonna = 2; colonna <= 8; colonna += 2)
            gol(t.girone[k][colonna]);
    // The standings' rows are still in team order: row n is team n's.
    for (int k = 1; k <= 6; ++k) {
        const int base = k <= 3 ? 0 : 4;
        const int(&turno)[4] = calendario[(k - 1) % 3];
        for (int parte = 0; parte < 4; parte += 2)
            Punti(t.claqua[base + turno[parte]][2], t.girone[k][2 + 2 * parte], t.claqua[base + turno[parte + 1]][2],
                  t.girone[k][4 + 2 * parte]);
    }
    Classifica(t.claqua, 1);
    t.semifi[1][1] = t.claqua[1][1];
    t.semifi[2][1] = t.claqua[2][1];
    Classifica(t.claqua, 5);
    t.semifi[3][1] = t.claqua[5][1];
    t.semifi[4][1] = t.claqua[6][1];
}

// A try at a knockout match between two slots (rows of semifi or finale:
// the team, its goals), where `gioca` holds: the goals drawn for both
// sides, and where they differ, the winner into `vincitore`.
template <typename L>
void Tentativo(const std::type_identity_t<L> &gioca, const L &gol1, const L &gol2, L (&primo)[3], L (&secondo)[3],
               L &vincitore)
{
    Seleziona(primo[2], gioca, gol1, primo[2]);
    Seleziona(secondo[2], gioca, gol2, secondo[2]);
    L vince;
    Seleziona(vince, gol1 > gol2, primo[1], secondo[1]);
    Seleziona(vincitore, gioca & (gol1 != gol2), vince, vincitore);
}

// The knockouts, in the order they are played: semifinal 1 (slot 1 against
// slot 4) into final slot 1, semifinal 2 (slot 2 against slot 3) into
// final slot 2, and the final. Each is a pair of draws, the first-named
// side's goals first, drawn again until the two differ. So a pair goes to
// the match `fase` is at (0, 1 or 2; from 3 on, all are played), and moves it
// on if it is not level.
template <typename L, typename Estrai> void Coppia(const Tavole<L> &t, L &fase, Estrai &gol)
{
    L gol1;
    L gol2;
    gol(gol1);
    gol(gol2);
    Tentativo(fase == 0, gol1, gol2, t.semifi[1], t.semifi[4], t.finale[1][1]);
    Tentativo(fase == 1, gol1, gol2, t.semifi[2], t.semifi[3], t.finale[2][1]);
    Tentativo(fase == 2, gol1, gol2, t.finale[1], t.finale[2], t.vincitrice);
    Seleziona(fase, gol1 != gol2, fase + 1, fase);
}

// The stages' plays, each once, into this thread's tournament, with the
// flags and ITALIA's progress; the scores from Gol.
inline void GiocaQuarti()
{
    const auto gol = [](int &valore) { valore = Gol(); };
    fatto1 = true;
    GiocaGirone(TavoleDelTorneo(), gol);
    for (int posto = 1; posto <= 4; ++posto)
        if (semifi[posto][1] == ITALIA)
            ita = 1;
}

inline void GiocaSemifinali()
{
    const auto gol = [](int &valore) { valore = Gol(); };
    fatto2 = true;
    for (int fase = 0; fase < 2;)
        Coppia(TavoleDelTorneo(), fase, gol);
    if (finale[1][1] == ITALIA || finale[2][1] == ITALIA)
        ita = 2;
}

inline void GiocaFinale()
{
    const auto gol = [](int &valore) { valore = Gol(); };
    fatto3 = true;
    for (int fase = 2; fase < 3;)
        Coppia(TavoleDelTorneo(), fase, gol);
    if (vincitrice == ITALIA)
        ita = 3;
}
