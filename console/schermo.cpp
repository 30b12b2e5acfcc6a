#include "console/schermo.h"

#include <string>

std::string riga;
std::string spazi;

void PreparaStringhe()
{
    riga.clear();
    spazi.clear();
    for (int n = 0; n < larghezza; ++n) {
        riga += orizzontale;
        spazi += ' ';
    }
}

void Scrivi(std::string_view testo) { ScriviTesto(testo); }

void Scrivi(char carattere) { ScriviTesto(std::string_view(&carattere, 1)); }

void Scrivi(int numero) { ScriviTesto(std::to_string(numero)); }
