// Code page 437: the glyphs of the bytes above ASCII that the screen model
// holds, and how each console shows them.
#pragma once

#include <string_view>

// How a byte is shown: above ASCII, the UTF-8 text of its code page 437
// glyph, or without UTF-8 a plain ASCII stand-in. Empty for plain ASCII,
// which stands for itself.
std::string_view Glifo(char byte, bool utf8);
// The Unicode character a byte stands for.
char16_t Unicode(char byte);
// The byte whose glyph is the character `utf8` (one character in UTF-8);
// '?' where code page 437 has none.
char ByteDelCarattere(std::string_view utf8);
