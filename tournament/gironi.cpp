// The group round, which the program's texts call the quarter-finals: a round
// robin in each group of four; the first two of each go to the semifinals.
#include "console/schermo.h"
#include "console/titolo.h"
#include "tournament/stato.h"

#include <utility>

namespace {

// Team numbers of the three rounds of a group, first team of the group = 1.
const int calendario[3][4] = {{1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3}};

} // namespace

void Punti(int squadra1, int gol1, int squadra2, int gol2)
{
    if (gol1 > gol2)
        claqua[squadra1][2] += 3;
    else if (gol1 < gol2)
        claqua[squadra2][2] += 3;
    else {
        claqua[squadra1][2] += 1;
        claqua[squadra2][2] += 1;
    }
}

// Exchange sort by points, highest first. Equal points never swap, so ties
// end in whatever order these exact comparisons leave.
void Classifica(int primo)
{
    for (int a = primo; a <= primo + 2; ++a)
        for (int b = a + 1; b <= primo + 3; ++b)
            if (claqua[a][2] < claqua[b][2]) {
                std::swap(claqua[a][1], claqua[b][1]);
                std::swap(claqua[a][2], claqua[b][2]);
            }
}

void GiocaQuarti()
{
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
            girone[k][colonna] = Gol();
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

namespace {

// Round k of girone: its label, then both matches with their goals.
void MostraTurno(int k)
{
    const int r = R + 8 + k + (k <= 3 ? 0 : 3);
    gotoRC(r, C + 2);
    Scrivi(k <= 3 ? 'A' : 'B');
    Scrivi(girone[k][0]);
    Scrivi("  ");
    gotoRC(r, C + 6);
    Scrivi(squarid[girone[k][1]]);
    gotoRC(r, C + 21);
    Scrivi(girone[k][2]);
    gotoRC(r, C + 23);
    Scrivi(squarid[girone[k][3]]);
    gotoRC(r, C + 38);
    Scrivi(girone[k][4]);
    Scrivi(" - ");
    gotoRC(r, C + 42);
    Scrivi(squarid[girone[k][5]]);
    gotoRC(r, C + 57);
    Scrivi(girone[k][6]);
    gotoRC(r, C + 59);
    Scrivi(squarid[girone[k][7]]);
    gotoRC(r, C + 75);
    Scrivi(girone[k][8]);
}

// Points of the four teams and the two that go through, from row `primo`.
void MostraClassifica(int primo, int rigaPunti)
{
    gotoRC(R + rigaPunti, C + 2);
    Scrivi("Punti: ");
    for (int posto = primo; posto <= primo + 3; ++posto) {
        Scrivi(squarid[claqua[posto][1]]);
        Scrivi(" [");
        Scrivi(claqua[posto][2]);
        Scrivi("]   ");
    }
    gotoRC(R + rigaPunti + 1, C + 2);
    Scrivi("       ");
    Scrivi(squadra[claqua[primo][1]]);
    Scrivi(" [");
    Scrivi(claqua[primo][2]);
    Scrivi("] e ");
    Scrivi(squadra[claqua[primo + 1][1]]);
    Scrivi(" [");
    Scrivi(claqua[primo + 1][2]);
    Scrivi("] ");
    Scrivi(" vanno in SEMIFINALE ");
}

} // namespace

void Quarti_finale()
{
    if (!fatto1)
        GiocaQuarti();
    Titolo(" QUARTI di FINALE ");
    for (int k = 1; k <= 6; ++k)
        MostraTurno(k);
    MostraClassifica(1, 12);
    MostraClassifica(5, 18);
}
