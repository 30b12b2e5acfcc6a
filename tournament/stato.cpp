#include "tournament/stato.h"

const std::string squadra[9] = {
    " ",      "Borgo Sant'Elena", "Borgo Cerreto",    "Borgo Lia",          "Borgo Vallina",
    "ITALIA", "Borgo Olmeto",     "Borgo Castelmuro", "Borgo alla Fornace",
};
const std::string squarid[9] = {
    " ", "B.Sant'Elena", "B.Cerreto", "B.Lia", "B.Vallina", "ITALIA", "B.Olmeto", "B.Castelmuro", "B.alla Fornace",
};

thread_local constinit int girone[7][9];
thread_local constinit int claqua[9][4];
thread_local constinit int semifi[5][3];
thread_local constinit int finale[3][3];
thread_local constinit int vincitrice;

thread_local constinit bool fatto1;
thread_local constinit bool fatto2;
thread_local constinit bool fatto3;
thread_local constinit int ita;

int scelta;

namespace {

// An additive feedback generator over 31 words, x[i] = x[i-3] + x[i-31],
// seeded through the Park-Miller generator and run 310 steps in; each value
// drops the lowest bit. One per thread, in one place, so that a call finds
// all of it at one address.
struct Generatore {
    std::int32_t parole[31];
    int avanti;   // the word that takes the sum
    int indietro; // the word added to it
};
thread_local constinit Generatore casuale{};

// The next of the 31 words, round the ring.
int Dopo(int parola) { return parola == 30 ? 0 : parola + 1; }

} // namespace

void Semina(std::uint32_t seme)
{
    if (seme == 0)
        seme = 1;
    std::int32_t parola = static_cast<std::int32_t>(seme);
    casuale.parole[0] = parola;
    for (int n = 1; n < 31; ++n) {
        // 16807 * parola % 2147483647, without overflowing 32 bits.
        const std::int32_t alto = parola / 127773;
        const std::int32_t basso = parola % 127773;
        parola = 16807 * basso - 2836 * alto;
        if (parola < 0)
            parola += 2147483647;
        casuale.parole[n] = parola;
    }
    casuale.avanti = 3;
    casuale.indietro = 0;
    for (int n = 0; n < 310; ++n)
        Casuale();
}

int Casuale()
{
    Generatore &g = casuale;
    const std::uint32_t somma =
        static_cast<std::uint32_t>(g.parole[g.avanti]) + static_cast<std::uint32_t>(g.parole[g.indietro]);
    g.parole[g.avanti] = static_cast<std::int32_t>(somma);
    g.avanti = Dopo(g.avanti);
    g.indietro = Dopo(g.indietro);
    return static_cast<int>(somma >> 1);
}

int (*generatore)() = Casuale;

void AzzeraTorneo()
{
    for (auto &turno : girone)
        for (int &cella : turno)
            cella = 0;
    for (auto &posto : claqua)
        for (int &cella : posto)
            cella = 0;
    for (auto &posto : semifi)
        for (int &cella : posto)
            cella = 0;
    for (auto &posto : finale)
        for (int &cella : posto)
            cella = 0;
    vincitrice = 0;
    fatto1 = fatto2 = fatto3 = false;
    ita = 0;
    scelta = 0;
}
