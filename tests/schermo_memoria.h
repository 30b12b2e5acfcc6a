// An in-memory 80x27 console for the tests: every cell's byte and colour
// attribute, the tones and pauses asked for (recorded, never waited), and
// any write that falls outside the frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace memoria {

const int righe = 27;
const int colonne = 80;

struct Cella {
    char byte = ' ';
    int attributo = 0;
};

struct Suono {
    bool tono; // false: a pause
    int hertz;
    int millisecondi;
};

extern Cella schermo[righe][colonne];
extern std::vector<Suono> suoni;
extern int fuoriCornice; // characters written outside columns 1-78, rows 0-26
extern int svuotamenti;
extern int rigaCursore;
extern int colonnaCursore;
extern int attributo;
// Called at each tone, so a test can look at the screen while it sounds.
extern std::function<void()> alSuono;
// Called at each flush, as before every read at the menu.
extern std::function<void()> alloSvuotamento;

// Blank screen in attribute 0, nothing recorded.
void Azzera();

// What a person sees on row r, glyphs as UTF-8.
std::string Testo(int r);
// Text of row r from column `da`, `quanti` cells long.
std::string Testo(int r, int da, int quanti);
// Attribute of each cell of row r.
std::vector<int> Attributi(int r);

} // namespace memoria
