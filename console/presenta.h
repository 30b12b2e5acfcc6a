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
    int cursoreVisibile = -1;                   // -1 unknown
    unsigned long vistaRiga[righeSchermo] = {}; // the model's write count of each row when last sent
};

// What the terminal can do.
struct Terminale {
    bool utf8 = true;            // shows UTF-8; otherwise glyphs go out as ASCII stand-ins
    bool cancellaAColori = true; // erases (clear, ECH) in the colours in force
    bool senzaColori = false;    // NO_COLOR: the banner's, caption's and notice's colours
                                 // in reverse video, all others the terminal's own
};

// Plain output: appends the rows written to since `viste` (the model's
// write count of each row when last printed) that hold text, in row order,
// each as the text between the frame's sides without trailing blanks, on a
// line of its own; then records them as printed. Frame glyphs are left out,
// other glyphs go out as UTF-8 or ASCII. The prompt's row is left out: it is
// printed before each read instead.
void PresentaRighe(const Griglia &voluta, unsigned long (&viste)[righeSchermo], bool utf8, std::string &uscita);
// The prompt's text, as a line.
std::string RigaPrompt(const Griglia &voluta, bool utf8);

// Whether a terminal named `term` erases in the colours in force (the
// terminfo "bce").
bool CancellaAColori(const char *term, bool dentroTmux);

// Forgets what the terminal shows: the next update starts from a clear.
void Dimentica(Mostrato &mostrato);

// The SGR sequence that sets a console attribute's colours.
std::string Sgr(int attributo);

// Appends to `uscita` what turns `mostrato` into `voluta`, with the cursor at
// the model's cursor and shown or hidden, and records that the terminal now
// shows it: only the cells that differ, by the shortest moves, blank runs
// erased at once where the terminal erases in the colours in force.
void Presenta(const Griglia &voluta, bool cursoreVisibile, const Terminale &terminale, Mostrato &mostrato,
              std::string &uscita);
