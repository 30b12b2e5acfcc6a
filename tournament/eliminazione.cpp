// Semifinals and final: matches that cannot end level.
#include "console/schermo.h"
#include "console/titolo.h"
#include "tournament/stato.h"

namespace {

// Draws the goals of both sides, first side first, again until they differ.
// Returns true when the first side wins.
bool Partita(int &gol1, int &gol2)
{
    do {
        gol1 = Gol();
        gol2 = Gol();
    } while (gol1 == gol2);
    return gol1 > gol2;
}

// "name" at one column and "[goals]" at another, on the same row.
void Squadra(int r, int colonna, int numero, int gol)
{
    gotoRC(r, colonna);
    Scrivi(squadra[numero]);
    gotoRC(r, colonna + 18);
    Scrivi('[');
    Scrivi(gol);
    Scrivi(']');
}

} // namespace

// The winner's slot is picked by index rather than by a branch, which a
// random outcome would make the processor guess wrong half the time.
void GiocaSemifinali()
{
    fatto2 = true;
    finale[1][1] = semifi[Partita(semifi[1][2], semifi[4][2]) ? 1 : 4][1];
    finale[2][1] = semifi[Partita(semifi[2][2], semifi[3][2]) ? 2 : 3][1];
    if (finale[1][1] == ITALIA || finale[2][1] == ITALIA)
        ita = 2;
}

void GiocaFinale()
{
    fatto3 = true;
    vincitrice = finale[Partita(finale[1][2], finale[2][2]) ? 1 : 2][1];
    if (vincitrice == ITALIA)
        ita = 3;
}

void Semifinali()
{
    if (!fatto1) {
        Errore("PRIMA occorre fare i QUARTI di FINALE");
        return;
    }
    if (!fatto2)
        GiocaSemifinali();
    Titolo(" SEMIFINALI ");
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
    Scrivi(squadra[vincitrice]);
    Scrivi(" VINCE il Torneo 'LA GRAN ROCCA' !");
}
