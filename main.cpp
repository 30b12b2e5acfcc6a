// torneo: a small football tournament played at random on one console screen.
#include "menu.h"
#include "opzioni.h"
#include "simulazione.h"
#include "terminale/console.h"
#ifdef _WIN32
#include "terminale/windows.h"
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Help and version go to standard output; a failed write is an error too,
// told in the system's words as the game's are.
int Stampa(const std::string &testo)
{
    if (std::fputs(testo.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
#ifdef _WIN32
        const unsigned long errore = _doserrno; // the system's error, where errno has the C library's
#else
        const unsigned long errore = static_cast<unsigned long>(errno);
#endif
        AvvisaConsole("torneo: errore di scrittura: " + MotivoConsole(errore));
        return 1;
    }
    return 0;
}

// The arguments after the program's name, in UTF-8 on Windows too.
std::vector<std::string> Argomenti(int argc, char **argv)
{
#ifdef _WIN32
    static_cast<void>(argc);
    static_cast<void>(argv);
    return ArgomentiWindows();
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    const Opzioni opzioni = LeggiOpzioni(Argomenti(argc, argv));
    if (!opzioni.errore.empty()) {
        AvvisaConsole("torneo: " + opzioni.errore);
        AvvisaConsole("prova 'torneo --help'");
        return 2;
    }
    if (opzioni.aiuto)
        return Stampa(Aiuto());
    if (opzioni.versione)
        return Stampa("torneo " TORNEO_VERSIONE "\n");
    if (opzioni.simula)
        return Simulazione(*opzioni.simula, opzioni.seme.value_or(static_cast<std::uint32_t>(std::time(nullptr))),
                           opzioni.semplice);
    return GiocaTorneo(opzioni);
}
