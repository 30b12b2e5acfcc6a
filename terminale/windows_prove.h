// Hooks of the Windows console backend for its tests.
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

// The calls that take and give back the console which the tests can make
// fail: the screen buffer of our own, its cursor, the input mode set; the
// output mode, the active buffer and the input mode given back.
enum class Chiamata { nessuna, bufferProprio, cursore, modoIngresso, resaUscita, resaBuffer, resaIngresso };
// From now on `chiamata` fails as the system would fail it.
void GuastaChiamata(Chiamata chiamata);

// Plain lines are read through `lettura` in place of ReadFile (nullptr:
// ReadFile again): true on success with the bytes read in `letti`, the
// last error set as ReadFile sets it.
using Lettura = bool (*)(char *dove, unsigned long quanti, unsigned long &letti);
void LetturaConsole(Lettura lettura);

// `trattieni` is called before every text write to a console, as a
// selection in the console's window holds the write (nullptr: none).
void TrattieniScritture(void (*trattieni)());

// Whether the end by Ctrl-C, Ctrl-Break or the closing of the window began.
bool FineIniziata();

// Calls that wrote to the console or to standard output so far.
unsigned long ChiamateConsole();

// What the last call that wrote text sent.
std::wstring UltimoTesto();

// The handler the system calls on its own thread at Ctrl-C, Ctrl-Break and
// the closing of the window, with that event's number (wincon.h).
void FineDallaConsole(unsigned long evento);
