// Drawing on the screen model.
#include "console/griglia.h"

#include <algorithm>
#include <cstring>

Griglia griglia;

void Riempi(Cella *prima, int quante, Cella cella)
{
    // As one word: the compiler then stores it as such.
    const std::uint64_t parola = std::bit_cast<std::uint64_t>(cella);
    for (int n = 0; n < quante; ++n)
        std::memcpy(static_cast<void *>(prima + n), &parola, sizeof parola);
}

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
    while (!testo.empty()) {
        Griglia &g = griglia;
        if (g.riga < 0 || g.riga >= righeSchermo || g.colonna < 0 || g.colonna >= colonneSchermo) {
            ++g.fuoriCornice;
            testo.remove_prefix(1);
            if (++g.colonna == colonneSchermo) {
                g.colonna = 0;
                ++g.riga;
            }
            continue;
        }
        // The part that fits on this row, in one go.
        const int quanti = std::min(static_cast<int>(testo.size()), colonneSchermo - g.colonna);
        Cella *cella = &g.celle[g.riga][g.colonna];
        const Cella modello{' ', g.attributo};
        for (int n = 0; n < quanti; ++n) {
            cella[n] = modello;
            cella[n].byte = testo[static_cast<std::size_t>(n)];
        }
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
    Riempi(&griglia.celle[0][0], righeSchermo * colonneSchermo, Cella{' ', griglia.attributo});
    griglia.attributoPulizia = griglia.attributo;
    ++griglia.pulizie;
    griglia.scritturaPulizia = ++griglia.scritture;
    std::fill_n(griglia.scrittaRiga, righeSchermo, griglia.scritture);
    griglia.riga = griglia.colonna = 0;
}
