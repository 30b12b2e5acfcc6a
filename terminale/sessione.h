// The console session: what every platform decides alike. For a screen: the
// mode (screen, plain lines, too small), what the console shows, the update,
// the repaint, the too-small line and its input filter, and the order of
// giving back. For a stream of text: its colours, the progress line, stops
// and interruptions. For both: the program's messages. A backend
// (piattaforma.h) does the rest.
#pragma once

#include "griglia.h"
#include "presenta.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// What the program's screen means, and its words for what the session
// tells: first of all, before anything is shown.
void DichiaraAspetto(const Aspetto &aspetto);
const Aspetto &AspettoDichiarato();

// The program's arguments after its name, in UTF-8.
std::vector<std::string> ArgomentiProgramma(int argc, char **argv);

// A line on standard error after the program's name, and `poi` on a line
// of its own if given: the one way the program's messages go out. The
// program's own text, here and in a stream, has its accents where text is
// read as UTF-8, elsewhere the forms the Aspetto gives (senzaUtf8).
void Messaggio(std::string_view testo, std::string_view poi = {});
// Text from outside the program (an argument, a seed) as a message echoes
// it: quoted (Citazione) as this platform's text is read.
std::string Cita(std::string_view testo);

// The screen.
//
// Prepares the console for the run, for plain lines of text if `semplice`
// (and wherever there is no screen to draw on); false when the program
// cannot run on it (the reason already told on standard error).
// ChiudiPostazione shows the last update and hands the console back as it was
// found.
bool ApriPostazione(bool semplice);
void ChiudiPostazione();

void Tono(int hertz, int millisecondi); // shows the screen, rings, and takes its time
void Pausa(int millisecondi);           // shows the screen and waits
void Aggiorna();                        // shows the screen, the cursor at the model's
// Forgets what the console shows and shows the whole screen again, as after
// something else drew on it.
void RidisegnaTutto();

// Standard input: a keyboard read key by key (the program edits the line
// itself), or bytes as they come.
bool TastieraTerminale();
// The key sequences the keyboard's terminal declares.
const std::vector<std::string> &TastiDichiarati();
// Reads what is there, waiting up to `millisecondi` (-1: as long as it
// takes): the number of bytes read, 0 at the end of input, -1 when the time
// ran out first.
int LeggiIngresso(char *dove, int quanti, int millisecondi);
void ScartaIngresso(); // drops keys typed and not yet read

// A stream of text.
//
// Standard output takes text, and lines of cells in the terminal's colours;
// standard error, where it is a terminal, a progress line kept as wide as
// its window. Nothing is taken but the signals: a stop takes the progress
// line off first, and Ctrl-C, a hangup or a termination asks the program to
// stop (AttendiFlusso). Plain text with `semplice`.
void ApriFlusso(bool semplice);
// Standard output is a terminal the session draws lines of cells on, at
// least `colonne` wide as its window is now; the cells show their colours,
// or only their glyphs.
bool CelleFlusso(int colonne);
bool ColoriFlusso();
void ScriviFlusso(std::string_view testo);
void ScriviCelle(const Cella *celle, int quante); // one line
// The progress line, where there is one: how wide it may be, and what it
// shows now (code page 437 glyphs, as the grid's).
bool ProgressoFlusso();
int LarghezzaProgresso();
void MostraProgresso(std::string_view linea);
// Waits `millisecondi`, seeing to stops, continues and resizes: the
// interruption asked for meanwhile (Ctrl-C, a hangup...), or 0.
int AttendiFlusso(int millisecondi);
// How long the program has been stopped since the stream opened.
std::chrono::steady_clock::duration TempoFermo();
// Takes the progress line off (and the ^C a terminal echoed), so that the
// text that follows starts on a clean line.
void FineProgresso();
// Ends the stream: what was taken given back.
void ChiudiFlusso();
// Takes the progress line off, and ends the program as `interruzione` ends
// a program on this platform.
[[noreturn]] void TerminaInterrotta(int interruzione);
