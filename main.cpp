// torneo: a small football tournament played at random on one console screen.
#include "menu.h"
#include "opzioni.h"
#include "simulazione.h"
#include "terminale/sessione.h"

#include <string>

namespace {

// Help and version go to standard output, as a stream of text; a write
// that fails ends the program as the game's do.
int Stampa(const std::string &testo)
{
    ApriFlusso(true);
    ScriviFlusso(testo);
    ChiudiFlusso();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    DichiaraAspetto(AspettoSchermo());
    const Opzioni opzioni = LeggiOpzioni(ArgomentiProgramma(argc, argv));
    if (!opzioni.errore.empty()) {
        Messaggio(opzioni.errore, "prova: torneo --help");
        return 2;
    }
    if (opzioni.aiuto)
        return Stampa(Aiuto());
    if (opzioni.versione)
        return Stampa("torneo " TORNEO_VERSIONE "\n");
    if (opzioni.simula)
        return Simulazione(*opzioni.simula, opzioni.seme.value_or(SemeNuovo()), opzioni.semplice);
    return GiocaTorneo(opzioni);
}
