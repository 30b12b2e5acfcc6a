// torneo in a web page: the page hands ?seed= over as the command line's
// --seed. A wrong seed is told on the page, as the command line tells it,
// and the clock's tournament is played.
#include "console/campo.h"
#include "console/schermo.h"
#include "console/web/console_web.h"
#include "menu.h"
#include "opzioni.h"

#include <ctime>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    Opzioni opzioni = LeggiOpzioni(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!opzioni.errore.empty()) {
        AvvisoSullaPagina("torneo: " + opzioni.errore);
        opzioni.seme.reset();
    }
    ApriConsole(false, AspettoSchermo());
    Avvio(opzioni.seme.value_or(static_cast<std::uint32_t>(std::time(nullptr))));
    Menu(Ingresso());
    Uscita();
    ChiudiConsole();
    return 0;
}
