// Drawing on the screen model.
#include "console/griglia.h"

#include <algorithm>

Griglia griglia;

void AzzeraGriglia() { griglia = Griglia{}; }

void GrigliaVai(int rg, int col)
{
    griglia.riga = rg;
    griglia.colonna = col;
}

void GrigliaColore(int attributo) { griglia.attributo = attributo; }

void GrigliaScrivi(std::string_view testo)
{
    // As on the console: each byte lands at the cursor, which moves right and
    // wraps at the last column. Nothing lands outside the grid.
    Griglia &g = griglia;
    for (char byte : testo) {
        const bool dentro = g.riga >= 0 && g.riga < righeSchermo && g.colonna >= 0 && g.colonna < colonneSchermo;
        if (dentro) {
            g.celle[g.riga][g.colonna] = Cella{byte, g.attributo};
            g.scrittaRiga[g.riga] = ++g.scritture;
        }
        if (!dentro || g.colonna < 1 || g.colonna > 78)
            ++g.fuoriCornice;
        if (++g.colonna == colonneSchermo) {
            g.colonna = 0;
            ++g.riga;
        }
    }
}

void GrigliaPulisci()
{
    Griglia &g = griglia;
    std::fill(&g.celle[0][0], &g.celle[0][0] + righeSchermo * colonneSchermo, Cella{' ', g.attributo});
    g.attributoPulizia = g.attributo;
    ++g.pulizie;
    g.scritturaPulizia = ++g.scritture;
    std::fill_n(g.scrittaRiga, righeSchermo, g.scritture);
    g.riga = g.colonna = 0;
}
