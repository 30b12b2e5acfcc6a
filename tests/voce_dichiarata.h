// What a terminfo entry declares, read from the entry itself, to judge the
// bytes the program sends to that terminal.
#pragma once

#include <set>
#include <string>
#include <vector>

struct Dichiarate {
    std::set<std::string> sequenze;  // every control sequence its strings hold, formatted for the screen's values
    std::set<std::string> parametri; // the parameters of those that set attributes (SGR), "0" for none
};

// The entry of `term`; empty sets if there is none.
Dichiarate DichiarateDa(const char *term);

// `bytes` cut into control sequences (Escape and what follows, or a single
// control byte); text is left out.
std::vector<std::string> DividiSequenze(const std::string &bytes);
