// What a POSIX terminal declares in its terminfo entry, as far as the
// program needs it.
#pragma once

#include "presenta.h"

#include <string>
#include <vector>

struct Capacita {
    Dialetto dialetto;              // for the presenter (its utf8 is the locale's, not set here)
    bool indirizzabile = true;      // moves the cursor to any cell ("cup"): without, plain lines
    std::vector<std::string> tasti; // the key sequences it declares that begin with Escape
    bool rifiutata = false;         // the entry was found but cannot be used: the xterm dialect instead
};

// The longest string of an entry the program takes: longer than any real
// terminal's, and a bound on what its moves and its give-back can hold.
const std::size_t lunghezzaMassimaVoce = 1024;

// The entry of the terminal named `term` (TERM). An unknown name, or no
// terminfo database, gives the xterm dialect, which most terminals speak;
// so does an entry that cannot be used (`rifiutata`): a string it formats
// with the program's numbers takes a text parameter (%s, %l) or more
// parameters than it is given, or a string is longer than
// lunghezzaMassimaVoce. An entry is data from outside.
Capacita CapacitaDi(const char *term);
