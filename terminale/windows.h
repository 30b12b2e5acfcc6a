// Extras of the Windows console backend, for its tests.
#pragma once

#include <optional>
#include <string>

// What a console does with virtual-terminal sequences: refuses the mode,
// or takes it and reads them, or takes it and writes them as text (Wine's
// console, which hands its text on to the terminal it runs in).
enum class Sequenze { rifiutate, lette, testo };

// The next ApriConsole takes the console to do `come` rather than trying
// it; with nullopt, it tries again.
void ConsoleSequenze(std::optional<Sequenze> come);

// Calls that wrote to the console or to standard output so far.
unsigned long ChiamateConsole();

// What the last call that wrote text sent.
std::wstring UltimoTesto();

// The handler the system calls on its own thread at Ctrl-C, Ctrl-Break and
// the closing of the window, with that event's number (wincon.h).
void FineDallaConsole(unsigned long evento);
