// torneo: a small football tournament played at random on one console screen.
#include "console/campo.h"
#include "console/schermo.h"
#include "menu.h"

int main()
{
    if (!ApriConsole())
        return 1;
    Avvio();
    Menu(Ingresso());
    Uscita();
    ChiudiConsole();
    return 0;
}
