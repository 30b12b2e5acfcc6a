// torneo: a small football tournament played at random on one console screen.
#include "console/campo.h"
#include "console/schermo.h"
#include "menu.h"
#include "opzioni.h"
#include "simulazione.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Help and version go to standard output; a failed write is an error too.
int Stampa(const std::string &testo)
{
    if (std::fputs(testo.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
        std::perror("torneo: errore di scrittura");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const Opzioni opzioni = LeggiOpzioni(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!opzioni.errore.empty()) {
        std::fprintf(stderr, "torneo: %s\nprova 'torneo --help'\n", opzioni.errore.c_str());
        return 2;
    }
    if (opzioni.aiuto)
        return Stampa(Aiuto());
    if (opzioni.versione)
        return Stampa("torneo " TORNEO_VERSIONE "\n");
    if (opzioni.simula)
        return Simulazione(*opzioni.simula, opzioni.seme.value_or(static_cast<std::uint32_t>(std::time(nullptr))),
                           opzioni.semplice);

    if (!ApriConsole(opzioni.semplice, AspettoSchermo()))
        return 1;
    Avvio(opzioni.seme.value_or(static_cast<std::uint32_t>(std::time(nullptr))));
    Menu(Ingresso());
    Uscita();
    ChiudiConsole();
    return 0;
}
