// The main screen and the menu loop.
#pragma once

#include <iosfwd>

// Seeds the generator, empties the tournament, clears the console in the
// screen colours and draws the main screen.
void Avvio();

// Draws the fixed main screen: frame, banner, groups, motto, caption, prompt.
void SchermataPrincipale();

// Reads choices from `ingresso` at the input cell and runs their stages,
// until 0, input that is not a number, or the end of input.
void Menu(std::istream &ingresso);

// Leaves the console bright white on black and cleared.
void Uscita();
