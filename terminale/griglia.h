// The screen as the views drew it: 80x27 cells, each a glyph byte (code page
// 437) and a colour attribute, with the cursor and the colours in force.
// The backends present it and the tests read it.
#pragma once

#include <string_view>
#include <vector>

const int righeSchermo = 27;
const int colonneSchermo = 80;

struct Cella {
    char byte = ' ';
    int attributo = 0;

    bool operator==(const Cella &) const = default;
};

// Cells that read as one: a heading with the lines under it, beside another
// such block. Those who read the screen as text (plain lines, a screen
// reader) read a block whole, top to bottom, before what lies beside it;
// the cells show the same either way. The caller says where its blocks are.
struct Blocco {
    int alto = 0; // its top-left cell
    int sinistra = 0;
    int righe = 0;
    int colonne = 0;
};

struct Griglia {
    Cella celle[righeSchermo][colonneSchermo];
    int rigaCursore = 0; // the cursor
    int colonnaCursore = 0;
    int attributo = 0;                        // colours of what is written next
    int attributoPulizia = 0;                 // colours of the last clear: the console beyond the grid has them
    int pulizie = 0;                          // clears so far, so a presenter knows when to clear too
    int fuoriGriglia = 0;                     // characters written where the grid has no cell
    bool colonnaScritta[colonneSchermo] = {}; // the columns written to since the model was emptied
    // When each row was last written to, counted in writes: a row whose
    // count a presenter has already seen has not changed since.
    unsigned long scrittaRiga[righeSchermo] = {};
    unsigned long scritture = 0;
    unsigned long scritturaPulizia = 0; // the count at the last clear
    std::vector<Blocco> blocchi;        // as declared, until the next clear
};

extern Griglia griglia;

// Blank cells in attribute 0, cursor home, nothing counted.
void AzzeraGriglia();

// The screen layer's drawing operations, on the model: cursor, colours,
// text at the cursor (wrapping at the last column, nothing kept outside the
// grid), clear in the colours in force.
void GrigliaVai(int rg, int col);
void GrigliaColore(int attributo);
void GrigliaScrivi(std::string_view testo);
void GrigliaPulisci();
// Declares a block (a clear forgets it), or forgets them all.
void GrigliaBlocco(const Blocco &blocco);
void GrigliaSenzaBlocchi();
