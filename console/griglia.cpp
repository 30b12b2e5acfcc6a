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
    while (!testo.empty()) {
        if (g.riga < 0 || g.riga >= righeSchermo || g.colonna < 0 || g.colonna >= colonneSchermo) {
            ++g.fuoriCornice;
            testo.remove_prefix(1);
            if (++g.colonna == colonneSchermo) {
                g.colonna = 0;
                ++g.riga;
            }
            continue;
        }
        // The part that fits on this row.
        const int quanti = std::min(static_cast<int>(testo.size()), colonneSchermo - g.colonna);
        for (int n = 0; n < quanti; ++n)
            g.celle[g.riga][g.colonna + n] = Cella{testo[static_cast<std::size_t>(n)], g.attributo};
        const int fine = g.colonna + quanti; // one past the last column written
        g.fuoriCornice += (g.colonna < 1 ? 1 : 0) + std::max(0, fine - std::max(g.colonna, 79));
        g.scrittaRiga[g.riga] = ++g.scritture;
        testo.remove_prefix(static_cast<std::size_t>(quanti));
        g.colonna = fine;
        if (g.colonna == colonneSchermo) {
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
