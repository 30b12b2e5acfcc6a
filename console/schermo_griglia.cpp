// The screen layer drawing into the screen model: for every backend, and in
// the tests.
#include "console/schermo.h"
#include "terminale/griglia.h"

void gotoRC(short rg, short col) { GrigliaVai(rg, col); }

void Colore(int attributo) { GrigliaColore(attributo); }

void ScriviTesto(std::string_view testo) { GrigliaScrivi(testo); }

void PulisciSchermo() { GrigliaPulisci(); }

void DichiaraBlocco(short rg, short col, short righe, short colonne) { GrigliaBlocco({rg, col, righe, colonne}); }

void SenzaBlocchi() { GrigliaSenzaBlocchi(); }
