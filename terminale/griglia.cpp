// Drawing on the screen model.
#include "griglia.h"

#include <algorithm>

Griglia griglia;

void AzzeraGriglia() { griglia = Griglia{}; }

void GrigliaVai(int rg, int col)
{
    griglia.rigaCursore = rg;
    griglia.colonnaCursore = col;
}

void GrigliaColore(int attributo) { griglia.attributo = attributo; }

void GrigliaScrivi(std::string_view testo)
{
    // As on the console: each byte lands at the cursor, which moves right and
    // wraps at the last column. Nothing lands outside the grid.
    Griglia &g = griglia;
    while (!testo.empty()) {
        if (g.rigaCursore < 0 || g.rigaCursore >= righeSchermo || g.colonnaCursore < 0 ||
            g.colonnaCursore >= colonneSchermo) {
            ++g.fuoriGriglia;
            testo.remove_prefix(1);
            if (++g.colonnaCursore == colonneSchermo) {
                g.colonnaCursore = 0;
                ++g.rigaCursore;
            }
            continue;
        }
        // The part that fits on this row.
        const int quanti = std::min(static_cast<int>(testo.size()), colonneSchermo - g.colonnaCursore);
        for (int n = 0; n < quanti; ++n)
            g.celle[g.rigaCursore][g.colonnaCursore + n] = Cella{testo[static_cast<std::size_t>(n)], g.attributo};
        const int fine = g.colonnaCursore + quanti; // one past the last column written
        std::fill(g.colonnaScritta + g.colonnaCursore, g.colonnaScritta + fine, true);
        g.scrittaRiga[g.rigaCursore] = ++g.scritture;
        testo.remove_prefix(static_cast<std::size_t>(quanti));
        g.colonnaCursore = fine;
        if (g.colonnaCursore == colonneSchermo) {
            g.colonnaCursore = 0;
            ++g.rigaCursore;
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
    g.rigaCursore = g.colonnaCursore = 0;
    g.blocchi.clear();
}

void GrigliaBlocco(const Blocco &blocco) { griglia.blocchi.push_back(blocco); }

void GrigliaSenzaBlocchi() { griglia.blocchi.clear(); }
