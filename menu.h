// The main screen and the menu loop.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct Aspetto;
struct Opzioni;

// Seeds the generator with `seme`, empties the tournament, clears the
// console in the screen colours and draws the main screen, the seed on its
// caption row.
void Avvio(std::uint32_t seme);

// A seed for a run given none, new each time.
std::uint32_t SemeNuovo();

// The caption row for a seed: 76 characters.
std::string Didascalia(std::uint32_t seme);

// Draws the fixed main screen: frame, banner, groups, motto, caption, prompt.
void SchermataPrincipale(std::uint32_t seme);

// What the console session needs to know of this screen: the banner's,
// caption's and notice's colours show in reverse video where there are
// none; plain lines are the text between the frame's sides, the prompt on
// its own, the frame's glyphs blank; where the input field is; the
// program's name and words for its messages.
Aspetto AspettoSchermo();

// Reads choices from `ingresso` at the input cell and runs their stages,
// until 0, input that is not a number, or the end of input.
void Menu(std::istream &ingresso);

// Leaves the console bright white on black and cleared.
void Congedo();

// One tournament on the console, as the options ask: the console taken, the
// main screen, the menu, the exit screen, the console given back. The
// status: 0, or 1 when the program cannot run on the console. The session
// must know the screen's Aspetto first.
int GiocaTorneo(const Opzioni &opzioni);
