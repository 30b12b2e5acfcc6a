// The console session: what every platform decides alike. The mode (screen,
// plain lines, too small), what the console shows, the update, the repaint,
// the too-small line and its input filter, the program's messages and the
// order of giving back; a backend (console.h) does the rest.
#pragma once

#include "terminale/presenta.h"

// Prepares the console for the run, for plain lines of text if `semplice`
// (and wherever there is no screen to draw on), with what the screen means
// in `aspetto`; false when the program cannot run on it (the reason already
// told on standard error). ChiudiConsole shows the last update and hands the
// console back as it was found.
bool ApriConsole(bool semplice, const Aspetto &aspetto);
void ChiudiConsole();

void Tono(int hertz, int millisecondi); // shows the screen, rings, and takes its time
void Pausa(int millisecondi);           // shows the screen and waits
void Svuota();                          // shows the screen, the cursor at the model's
// Forgets what the console shows and shows the whole screen again, as after
// something else drew on it.
void RidisegnaTutto();

// Standard input: a keyboard read key by key (the program edits the line
// itself), or bytes as they come.
bool TastieraTerminale();
// Reads what is there, waiting up to `millisecondi` (-1: as long as it
// takes): the number of bytes read, 0 at the end of input, -1 when the time
// ran out first.
int LeggiIngresso(char *dove, int quanti, int millisecondi);
void ScartaIngresso(); // drops keys typed and not yet read

struct Console;
// For the tests of a backend: a session already open on `console`,
// nothing taken, with `aspetto`.
void SessioneAperta(const Console &console, const Aspetto &aspetto);
