// The input field, where the program itself edits the line a person types:
// where the Aspetto declared to the session puts it, as wide and in the
// colours it says. It reads its keys through the session.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

const int caratteriMassimi = 80; // a longer line takes no more

// A line being typed.
struct Campo {
    std::string testo;        // its bytes; a character may take several (UTF-8)
    std::string sequenza;     // the key sequence being skipped, from its first byte; empty if none
    bool scaduta = false;     // the sequence outlived the wait for its next byte
    bool inCarattere = false; // the last byte taken began or continued a character above ASCII
    std::string daRileggere;  // bytes to be taken again before those that follow: a cut key's
};

enum class EsitoTasto { Continua, Invia, Fine, Ridisegna };

// One key byte: Invia when Enter submits the line, Fine when Ctrl-D (or
// Ctrl-Z, the Windows habit) ends the input on an empty line, Ridisegna when
// Ctrl-L asks for the whole screen again; Tab types a blank. A key that
// sends a sequence types nothing: one of `dichiarate` (the terminal's own,
// whatever control character it begins with), or one of the xterm family's
// common forms (CSI and SS3 with parameters, in their 7-bit, 8-bit and
// UTF-8 forms, the Linux console's ESC [ [ and a letter, X10 mouse reports
// in bytes or UTF-8, SGR mouse reports, Escape with a key as Alt does); nor
// does a string a terminal sends (OSC, DCS: a title, a report) up to its
// BEL or ST. A sequence cut by a byte
// that continues no key leaves that byte to count on its own; one that did
// not begin with Escape, its first byte too (then `daRileggere` holds the
// rest, for the caller to take again).
EsitoTasto Tasto(Campo &campo, unsigned char byte, const std::vector<std::string> &dichiarate = {});
// No byte came in time after a sequence's start: an Escape was the Escape
// key, unless what follows goes on as a key's sequence (its tail, however
// late, types nothing); another key's first byte counts on its own, as
// Tasto's cut sequences.
EsitoTasto Scaduto(Campo &campo);
// The `larghezza` cells the field shows: the line's last characters, those
// above ASCII as their glyph ('?' where the screen has none), padded with
// blanks.
std::string Visibile(const Campo &campo, int larghezza);

// Draws the field with `campo` and leaves the cursor just after its text.
void MostraCampo(const Campo &campo);

// Edits a line in the field until Enter: true with the line, or false at the
// end of input. The field is blank again when it returns.
bool RigaDalCampo(std::string &linea);

// Drops the keys typed and not yet taken, on a keyboard read key by key.
void ScartaTasti();

// Forgets the line being typed and all input read and not yet taken.
void AzzeraIngresso();

// The menu's input: lines edited in the field when standard input is a
// keyboard, its bytes as they come otherwise.
std::istream &Ingresso();
