// The group round, which the program's texts call the quarter-finals: a round
// robin in each group of four; the first two of each go to the semifinals.
#include "console/schermo.h"
#include "console/titolo.h"
#include "tournament/gioca.h"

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
