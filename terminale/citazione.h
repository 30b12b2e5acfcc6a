// Text from outside the program (an argument, a seed from a page's address)
// as a message may echo it: nothing in it can act on the terminal, and the
// quoting can be read back unambiguously.
#pragma once

#include <string>
#include <string_view>

// `testo` with every byte or character that a terminal could take for a
// control, or that shows as nothing, written as an escape, as GNU programs
// quote what they echo:
// - a backslash as \\;
// - control characters as \a \b \t \n \v \f \r \e, the other C0 ones and
//   DEL as \xHH;
// - with `utf8` (the text is read as UTF-8): the C1 controls, format and
//   bidi characters (Unicode's Cf: U+200B..., U+202A-U+202E, U+2066...),
//   and the line and paragraph separators U+2028 and U+2029 as \uHHHH
//   (\UHHHHHHHH beyond the first plane); a surrogate's three bytes, which
//   only a Windows command line's unpaired UTF-16 gives, as \uHHHH too;
//   every byte that is no part of valid UTF-8 as \xHH;
// - without `utf8` (a terminal of 8-bit characters, which takes bytes
//   0x80-0x9F for C1 controls), every byte above ASCII as \xHH.
// Everything else is itself. Hexadecimal in lower case, always two, four
// or eight digits.
std::string Citazione(std::string_view testo, bool utf8);
