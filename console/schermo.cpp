/*
 * Turns characters and integers into temporary text views, all drawn through ScriviTesto.
 */
#include "console/schermo.h"

#include <string>

void Scrivi(std::string_view testo) { ScriviTesto(testo); }

void Scrivi(char carattere) { ScriviTesto(std::string_view(&carattere, 1)); }

void Scrivi(int numero) { ScriviTesto(std::to_string(numero)); }
