// torneo: a small football tournament played at random on one console screen.
#include "console/schermo.h"
#include "menu.h"

#include <iostream>

int main()
{
    if (!ApriConsole())
        return 1;
    Avvio();
    Menu(std::cin);
    Uscita();
    ChiudiConsole();
    return 0;
}
