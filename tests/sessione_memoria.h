// The in-memory console for the tests: the program's own screen model, the
// tones and pauses asked for (recorded, never waited), the flushes, and a
// keyboard the test types on.
#pragma once

#include "terminale/griglia.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace memoria {

const int righe = righeSchermo;
const int colonne = colonneSchermo;

struct Suono {
    bool tono; // false: a pause
    int hertz;
    int millisecondi;
};

inline Cella (&schermo)[righe][colonne] = griglia.celle;
// Characters written outside the frame's columns 1-78 and rows 0-26.
inline int FuoriCornice()
{
    return griglia.fuoriGriglia + griglia.colonnaScritta[0] + griglia.colonnaScritta[colonne - 1];
}
inline int &rigaCursore = griglia.rigaCursore;
inline int &colonnaCursore = griglia.colonnaCursore;
inline int &attributo = griglia.attributo;

extern std::vector<Suono> suoni;
extern int aggiornamenti;
// Called at each tone, so a test can look at the screen while it sounds.
extern std::function<void()> alSuono;
// Called at each flush, as before every read at the menu.
extern std::function<void()> allAggiornamento;

// The keyboard. When `tastiera` is set, standard input is a keyboard read
// key by key; `tasti` holds what was typed and not yet read, and each read
// that finds it empty takes the next burst of `battute` first. An empty
// burst is a pause, long enough for a read's time limit to run out.
// Nothing left: the end of input.
extern bool tastiera;
extern std::string tasti;
extern std::deque<std::string> battute;
extern std::vector<std::string> dichiarati; // the key sequences the terminal declares
extern int scarti;                          // times the keys typed were dropped
extern int ridisegni;                       // times the whole screen was asked for again

// Blank screen in attribute 0, nothing recorded, no keyboard.
void Azzera();

// What a person sees on row r, glyphs as UTF-8.
std::string Testo(int r);
// Text of row r from column `da`, `quanti` cells long.
std::string Testo(int r, int da, int quanti);
// Attribute of each cell of row r.
std::vector<int> Attributi(int r);

} // namespace memoria
