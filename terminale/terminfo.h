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
};

// The entry of the terminal named `term` (TERM). An unknown name, or no
// terminfo database, gives the xterm dialect, which most terminals speak.
Capacita CapacitaDi(const char *term);
