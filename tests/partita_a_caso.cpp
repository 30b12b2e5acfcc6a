/*
 * One generator, reseeded from `seme`, supplies both the keys drawn here and the goals drawn while
 * the game runs, so extra draws shift everything after them.
 */
#include "tests/partita_a_caso.h"

#include "menu.h"
#include "tests/sessione_memoria.h"
#include "tournament/stato.h"

#include <string>

std::mt19937 &Caso()
{
    static std::mt19937 caso;
    return caso;
}

void PartitaACaso(unsigned seme)
{
    Caso().seed(seme);
    memoria::Azzera();
    Avvio(seme);
    // Dropping one of the 32 bits leaves at most 2147483647, so the int is never negative.
    generatore = [] { return static_cast<int>(Caso()() >> 1); };
    memoria::tastiera = true;
    const char tasti[] = "0123456789 \r\x7f\x15\x1b[A\x08x";
    for (int battuta = 0; battuta < 30; ++battuta) {
        std::string testo;
        for (int n = 0; n < 1 + static_cast<int>(Caso()() % 5); ++n) {
            const char tasto = tasti[Caso()() % (sizeof tasti - 1)];
            testo += tasto == '0' ? '7' : tasto; // no early end
        }
        memoria::battute.push_back(testo);
    }
    memoria::battute.push_back("0\r");
}
