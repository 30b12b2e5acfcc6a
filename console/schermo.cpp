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

std::string_view Glifo(char byte, bool utf8)
{
    struct Voce {
        char byte;
        std::string_view utf8;
        std::string_view ascii;
    };
    static const Voce tabella[] = {
        {angoloAltoSx, "\u250C", "+"},  {angoloAltoDx, "\u2510", "+"},
        {angoloBassoSx, "\u2514", "+"}, {angoloBassoDx, "\u2518", "+"},
        {giunzioneSx, "\u251C", "+"},   {giunzioneDx, "\u2524", "+"},
        {lato, "\u2502", "|"},          {orizzontale, "\u2500", "-"},
        {iAccentata, "\u00EC", "i"},
    };
    if (static_cast<unsigned char>(byte) < 0x80)
        return {};
    for (const Voce &voce : tabella)
        if (voce.byte == byte)
            return utf8 ? voce.utf8 : voce.ascii;
    return "?";
}

void Scrivi(std::string_view testo) { ScriviTesto(testo); }

void Scrivi(char carattere) { ScriviTesto(std::string_view(&carattere, 1)); }

void Scrivi(int numero) { ScriviTesto(std::to_string(numero)); }
