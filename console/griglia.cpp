// The drawing operations of the screen layer, on the screen model.
#include "console/griglia.h"

#include "console/schermo.h"

Griglia griglia;

void AzzeraGriglia() { griglia = Griglia{}; }

void gotoRC(short rg, short col)
{
    griglia.riga = rg;
    griglia.colonna = col;
}

void Colore(int attributo) { griglia.attributo = attributo; }

void ScriviTesto(std::string_view testo)
{
    // As on the console: each byte lands at the cursor, which moves right and
    // wraps at the last column. Nothing lands outside the grid.
    for (char byte : testo) {
        const bool dentro = griglia.riga >= 0 && griglia.riga < righeSchermo && griglia.colonna >= 0 &&
                            griglia.colonna < colonneSchermo;
        if (!dentro || griglia.colonna < 1 || griglia.colonna > 78)
            ++griglia.fuoriCornice;
        if (dentro)
            griglia.celle[griglia.riga][griglia.colonna] = Cella{byte, griglia.attributo};
        if (++griglia.colonna == colonneSchermo) {
            griglia.colonna = 0;
            ++griglia.riga;
        }
    }
}

void PulisciSchermo()
{
    for (auto &riga : griglia.celle)
        for (Cella &cella : riga)
            cella = Cella{' ', griglia.attributo};
    griglia.attributoPulizia = griglia.attributo;
    ++griglia.pulizie;
    griglia.riga = griglia.colonna = 0;
}
