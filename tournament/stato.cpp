#include "tournament/stato.h"

const std::string squadra[9] = {
    " ",      "Borgo Sant'Elena", "Borgo Cerreto",    "Borgo Lia",          "Borgo Vallina",
    "ITALIA", "Borgo Olmeto",     "Borgo Castelmuro", "Borgo alla Fornace",
};
const std::string squarid[9] = {
    " ", "B.Sant'Elena", "B.Cerreto", "B.Lia", "B.Vallina", "ITALIA", "B.Olmeto", "B.Castelmuro", "B.alla Fornace",
};

int girone[7][9];
int claqua[9][4];
int semifi[5][3];
int finale[3][3];
int vincitrice;

bool fatto1;
bool fatto2;
bool fatto3;
int ita;

int scelta;

namespace {

// An additive feedback generator over 31 words, x[i] = x[i-3] + x[i-31],
// seeded through the Park-Miller generator and run 310 steps in; each value
// drops the lowest bit.
std::int32_t stato[31];
int avanti;   // the word that takes the sum
int indietro; // the word added to it

} // namespace

void Semina(std::uint32_t seme)
{
    if (seme == 0)
        seme = 1;
    std::int32_t parola = static_cast<std::int32_t>(seme);
    stato[0] = parola;
    for (int n = 1; n < 31; ++n) {
        // 16807 * parola % 2147483647, without overflowing 32 bits.
        const std::int32_t alto = parola / 127773;
        const std::int32_t basso = parola % 127773;
        parola = 16807 * basso - 2836 * alto;
        if (parola < 0)
            parola += 2147483647;
        stato[n] = parola;
    }
    avanti = 3;
    indietro = 0;
    for (int n = 0; n < 310; ++n)
        Casuale();
}

int Casuale()
{
    const std::uint32_t somma = static_cast<std::uint32_t>(stato[avanti]) + static_cast<std::uint32_t>(stato[indietro]);
    stato[avanti] = static_cast<std::int32_t>(somma);
    avanti = (avanti + 1) % 31;
    indietro = (indietro + 1) % 31;
    return static_cast<int>(somma >> 1);
}

int (*generatore)() = Casuale;

int Gol() { return generatore() % 4; }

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
