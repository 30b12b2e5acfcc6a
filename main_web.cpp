// torneo in a web page: the page hands ?seed= over as the command line's
// --seed. A wrong seed is told on the page, as the command line tells it,
// and the clock's tournament is played.
#include "menu.h"
#include "opzioni.h"
#include "terminale/web.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
    Opzioni opzioni = LeggiOpzioni(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!opzioni.errore.empty()) {
        AvvisoSullaPagina("torneo: " + opzioni.errore);
        opzioni.seme.reset();
    }
    return GiocaTorneo(opzioni);
}
