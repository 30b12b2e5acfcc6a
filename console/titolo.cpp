#include "console/titolo.h"

#include "console/schermo.h"
#include "terminale/campo.h"
#include "tournament/stato.h"

namespace {

// The status text for the current flags and ITALIA's progress. The tests
// run in this order and a later one that holds wins.
std::string StatoItalia()
{
    std::string testo;
    if (fatto1 && ita == 0)
        testo = " ELIMINATA ai QUARTI (I TURNO) ";
    if (!fatto2 && ita == 1)
        testo = " in SEMIFINALE ";
    if (fatto2 && ita == 1)
        testo = " ELIMINATA alle SEMIFINALI ";
    if (!fatto3 && ita == 2)
        testo = " in FINALE ";
    if (fatto3 && ita == 2)
        testo = " ELIMINATA in FINALE ";
    if (fatto3 && ita == 3)
        testo = " VINCE il Torneo 'LA GRAN ROCCA ";
    return testo;
}

} // namespace

void Titolo(std::string titolo)
{
    SenzaBlocchi(); // the view before is gone, and with it its blocks
    for (int r = R + 7; r <= R + 21; ++r) {
        gotoRC(r, C + 1);
        Scrivi(spazi);
    }
    Colore(colTitolo);
    gotoRC(R + 7, C + 8);
    Scrivi(titolo);
    gotoRC(R + nR, C + 1);
    Scrivi(spazi);
    gotoRC(R + nR, C + K + 3);
    Scrivi(" ITALIA ");
    Scrivi(StatoItalia());
    Colore(colSchermo);
}

void Errore(std::string messaggio)
{
    Colore(colErrore);
    gotoRC(R + nR, C + K);
    Scrivi(' ');
    Scrivi(messaggio);
    Scrivi(" !  ");
    Colore(colSchermo);
    Tono(6000, 500);
    Tono(600, 500);
    Pausa(1500);
    ScartaTasti(); // what was typed during the notice does nothing
    gotoRC(R + nR, C + 1);
    Scrivi(spazi);
}
