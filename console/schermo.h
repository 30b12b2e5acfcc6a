// The screen layer: where things go on the 80x27 console, in which colours,
// and the few operations every view draws through.
#pragma once

#include "terminale/sessione.h"

#include <string>
#include <string_view>

// Layout constants: every position is computed from these.
const int R = 0;   // row of the frame's top edge
const int C = 1;   // column of the frame's left edge
const int K = 5;   // extra indent of the prompt, notice, status text and knockout views
const int nR = 21; // plain body rows under the header; row R+nR is the status row

const int larghezza = 76; // inside width of the frame

// Frame glyphs and the letter ì, as code page 437 bytes.
const char angoloAltoSx = '\xDA';
const char angoloAltoDx = '\xBF';
const char angoloBassoSx = '\xC0';
const char angoloBassoDx = '\xD9';
const char giunzioneSx = '\xC3';
const char giunzioneDx = '\xB4';
const char latoCornice = '\xB3';
const char orizzontale = '\xC4';
const char iAccentata = '\x8D';

// Fill strings, 76 characters each: the frame's horizontal line and a blank row.
inline const std::string riga(larghezza, orizzontale);
inline const std::string spazi(larghezza, ' ');

// Colour attributes: low nibble foreground, high nibble background;
// bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity.
const int colSchermo = 0x9F;    // bright white on light blue
const int colTitolo = 0xED;     // light magenta on light yellow
const int colDidascalia = 0xF1; // blue on bright white
const int colPrompt = 0x9B;     // light cyan on light blue
const int colErrore = 0xFC;     // light red on bright white
const int colCongedo = 0x0F;    // bright white on black

// Text written at the cursor; integers in plain decimal.
void Scrivi(std::string_view testo);
void Scrivi(char carattere);
void Scrivi(int numero);

// The operations the views draw through, into the screen model; the
// console session (terminale/sessione.h) shows it, tones and pauses.
void gotoRC(short rg, short col);
void Colore(int attributo);
void ScriviTesto(std::string_view testo);
void PulisciSchermo(); // every cell blank in the current colours, cursor home
// A block of `righe` x `colonne` cells from (rg, col), read whole as text
// (plain lines, a screen reader) before what lies beside it; a clear or
// SenzaBlocchi forgets the blocks.
void DichiaraBlocco(short rg, short col, short righe, short colonne);
void SenzaBlocchi();
