// Bringing a terminal from what it shows to what the screen model holds:
// the escape sequences and text of one screen update, as bytes.
#pragma once

#include "console/griglia.h"

#include <string>

// What the terminal shows, as far as the program knows.
struct Mostrato {
    Cella celle[righeSchermo][colonneSchermo];
    bool noto = false;  // false: unknown, the next update clears the screen first
    int pulizie = 0;    // the model's clears already sent
    int attributo = -1; // colours in force on the terminal; -1 unknown
    int riga = -1;      // the terminal's cursor; -1 unknown
    int colonna = -1;
    int cursoreVisibile = -1; // -1 unknown
};

// The SGR sequence that sets a console attribute's colours.
std::string Sgr(int attributo);

// Appends to `uscita` what turns `mostrato` into `voluta`, with the cursor at
// the model's cursor and shown or hidden, and records that the terminal now
// shows it. Glyph bytes go out as UTF-8 or as ASCII stand-ins.
void Presenta(const Griglia &voluta, bool cursoreVisibile, bool utf8, Mostrato &mostrato, std::string &uscita);
