// The group round, which the program's texts call the quarter-finals: a round
// robin in each group of four; the first two of each go to the semifinals.
#include "console/schermo.h"
#include "console/titolo.h"
#include "tournament/stato.h"

namespace {

// Team numbers of the three rounds of a group, first team of the group = 1.
const int calendario[3][4] = {{1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3}};

} // namespace

// Exchange sort by points, highest first. Equal points never swap, so ties
// end in whatever order these exact comparisons leave. Each exchange is
// computed, not branched on: the processor cannot foresee a random
// outcome, and each wrong guess costs more than the arithmetic (measured by
// bench/run, as are Punti's lookup and the knockouts' indices).
void Classifica(int primo)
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
