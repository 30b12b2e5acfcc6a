// The screen as the views drew it: 80x27 cells, each a glyph byte (code page
// 437) and a colour attribute, with the cursor and the colours in force.
// The POSIX backend presents it to the terminal and the tests read it.
#pragma once

const int righeSchermo = 27;
const int colonneSchermo = 80;

struct Cella {
    char byte = ' ';
    int attributo = 0;
    bool operator==(const Cella &) const = default;
};

struct Griglia {
    Cella celle[righeSchermo][colonneSchermo];
    int riga = 0; // the cursor
    int colonna = 0;
    int attributo = 0;        // colours of what is written next
    int attributoPulizia = 0; // colours of the last clear: the console beyond the grid has them
    int pulizie = 0;          // clears so far, so a presenter knows when to clear too
    int fuoriCornice = 0;     // characters written outside rows 0-26, columns 1-78
};

extern Griglia griglia;

// Blank cells in attribute 0, cursor home, nothing counted.
void AzzeraGriglia();
