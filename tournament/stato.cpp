#include "tournament/stato.h"

#include <cstdlib>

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
int DalGeneratoreC() { return std::rand(); }
} // namespace

int (*generatore)() = DalGeneratoreC;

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
