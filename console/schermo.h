// The screen layer: where things go on the 80x27 console, in which colours,
// and the few operations every view draws through.
#pragma once

#include "console/glifi.h"
#include "console/presenta.h"

#include <string>
#include <string_view>

// Layout constants: every position is computed from these.
const int R = 0;   // row of the frame's top edge
const int C = 1;   // column of the frame's left edge
const int K = 5;   // extra indent of the prompt, notice, status text and knockout views
const int nR = 21; // plain body rows under the header; row R+nR is the status row

const int larghezza = 76; // inside width of the frame

// Fill strings, 76 characters each: the frame's horizontal line and a blank row.
extern std::string riga;
extern std::string spazi;

// Colour attributes: low nibble foreground, high nibble background;
// bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity.
const int colSchermo = 0x9F;    // bright white on light blue
const int colTitolo = 0xED;     // light magenta on light yellow
const int colDidascalia = 0xF1; // blue on bright white
const int colPrompt = 0x9B;     // light cyan on light blue
const int colErrore = 0xFC;     // light red on bright white
const int colUscita = 0x0F;     // bright white on black

// Builds riga and spazi.
void PreparaStringhe();

// Text written at the cursor; integers in plain decimal.
void Scrivi(std::string_view testo);
void Scrivi(char carattere);
void Scrivi(int numero);

// The operations each console backend provides.
void gotoRC(short rg, short col);
void Colore(int attributo);
void ScriviTesto(std::string_view testo);
void PulisciSchermo(); // every cell blank in the current colours, cursor home
void Tono(int hertz, int millisecondi);
void Pausa(int millisecondi);
void Svuota(); // hands what was written so far to the console
// Forgets what the console shows and shows the whole screen again, as after
// something else drew on it.
void RidisegnaTutto();

// Standard input as each backend reads it.
bool TastieraTerminale(); // a keyboard, read key by key: the program edits the line itself
// Reads what is there, waiting up to `millisecondi` (-1: as long as it
// takes): the number of bytes read, 0 at the end of input, -1 when the time
// ran out first.
int LeggiIngresso(char *dove, int quanti, int millisecondi);
void ScartaIngresso(); // drops keys typed and not yet read

// Prepares the console for the run, for plain lines of text if `semplice`
// (and wherever the backend finds no screen to draw on), with what the
// screen's attributes and rows mean in `aspetto`; false when the program
// cannot run on it (the reason already told on standard error).
// ChiudiConsole hands the console back as it was found, as far as the
// program changed it.
bool ApriConsole(bool semplice, const Aspetto &aspetto);
void ChiudiConsole();
