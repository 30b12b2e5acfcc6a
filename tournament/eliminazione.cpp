// Semifinals and final: matches that cannot end level.
#include "console/schermo.h"
#include "console/titolo.h"
#include "tournament/gioca.h"

namespace {

// "name" at one column and "[goals]" at another, on the same row.
void Squadra(int r, int colonna, int numero, int gol)
{
    gotoRC(r, colonna);
    Scrivi(squadra[numero]);
    // The longest full name, "Borgo alla Fornace", is 18 characters, so the bracket falls right
    // after it and the goals line up.
    gotoRC(r, colonna + 18);
    Scrivi('[');
    Scrivi(gol);
    Scrivi(']');
}

} // namespace

void Semifinali()
{
    if (!fatto1) {
        Errore("PRIMA occorre fare i QUARTI di FINALE");
        return;
    }
    if (!fatto2)
        GiocaSemifinali();
    Titolo(" SEMIFINALI ");
    // Two matches side by side, each a heading over its two teams: read
    // one after the other, not row by row across both.
    DichiaraBlocco(R + 9, C + K, 3, 35);
    DichiaraBlocco(R + 9, C + K + 35, 3, 35);
    gotoRC(R + 9, C + K);
    Scrivi("1^ girone A contro 2^ girone B");
    Squadra(R + 10, C + K + 3, semifi[1][1], semifi[1][2]);
    Squadra(R + 11, C + K + 3, semifi[4][1], semifi[4][2]);
    gotoRC(R + 9, C + K + 35);
    Scrivi("1^ girone B contro 2^ girone A");
    Squadra(R + 10, C + K + 38, semifi[2][1], semifi[2][2]);
    Squadra(R + 11, C + K + 38, semifi[3][1], semifi[3][2]);
    gotoRC(R + 13, C + K + 13);
    Scrivi(squadra[finale[1][1]]);
    Scrivi(" e  ");
    Scrivi(squadra[finale[2][1]]);
    Scrivi(" vanno in FINALE ");
}

void Finale()
{
    if (!fatto2) {
        Errore("PRIMA occorre fare le SEMIFINALI");
        return;
    }
    if (!fatto3)
        GiocaFinale();
    Titolo("   < < <  FINALE  > > >   ");
    Squadra(R + 9, C + K + 3, finale[1][1], finale[1][2]);
    Squadra(R + 10, C + K + 3, finale[2][1], finale[2][2]);
    gotoRC(R + 12, C + K + 3);
    // Partita redraws level scores, so a 2-1 in the rows above makes finale[1][1] the winner.
    Scrivi(squadra[vincitrice]);
    Scrivi(" VINCE il Torneo 'LA GRAN ROCCA' !");
}
