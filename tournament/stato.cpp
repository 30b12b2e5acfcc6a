/*
 * Holds the tournament's state: tables, flags and generator are separate for each thread, while
 * the names, menu choice and score source are shared by all.
 */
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

// Starts all zero, so until Semina fills the words every draw is 0.
thread_local constinit Generatore casuale{};

int (*generatore)() = nullptr;

void AzzeraTorneo()
{
    // Clears only the calling thread's tournament; casuale keeps its place, so later draws
    // continue its sequence.
    SvuotaTorneo();
    scelta = 0;
}
