// The glyphs the program writes above ASCII: code page 437 bytes, and how
// each console shows them.
#pragma once

#include <string_view>

// Frame glyphs and the letter ì, as code page 437 bytes. The program's strings
// hold these bytes; each backend turns them into what its console shows.
const char angoloAltoSx = '\xDA';
const char angoloAltoDx = '\xBF';
const char angoloBassoSx = '\xC0';
const char angoloBassoDx = '\xD9';
const char giunzioneSx = '\xC3';
const char giunzioneDx = '\xB4';
const char lato = '\xB3';
const char orizzontale = '\xC4';
const char iAccentata = '\x8D';

// How one of our code page 437 bytes is shown: the UTF-8 text of its glyph,
// or without UTF-8 a plain ASCII stand-in. Empty for plain ASCII, which
// stands for itself.
std::string_view Glifo(char byte, bool utf8);
// The Unicode character a byte of ours stands for.
char16_t Unicode(char byte);
