// The input field, where the program itself edits the line a person types:
// where the Aspetto declared to the session puts it, as wide and in the
// colours it says. It reads its keys through the session.
#pragma once

#include "presenta.h"

#include <iosfwd>
#include <string>
#include <vector>

const int caratteriMassimi = 80; // a longer line takes no more

// A line being typed.
struct Campo {
    std::string testo;        // its bytes; a character may take several (UTF-8)
    std::string sequenza;     // the key sequence being skipped, from its Escape; empty if none
    bool inCarattere = false; // the last byte taken began or continued a character above ASCII
};

enum class Esito { Continua, Invia, Fine, Ridisegna };

// One key byte: Invia when Enter submits the line, Fine when Ctrl-D (or
// Ctrl-Z, the Windows habit) ends the input on an empty line, Ridisegna when
// Ctrl-L asks for the whole screen again. A key that
// sends a sequence types nothing: one of `dichiarate` (the terminal's own,
// each from its Escape), or one of the xterm family's common forms (CSI and
// SS3 with parameters, the Linux console's ESC [ [ and a letter, X10 and SGR
// mouse reports, Escape with a key as Alt does).
Esito Tasto(Campo &campo, unsigned char byte, const std::vector<std::string> &dichiarate = {});
// No byte followed an Escape in time: it was the Escape key alone.
void Scaduto(Campo &campo);
// The `larghezza` cells the field shows: the line's last characters, those
// above ASCII as '?', padded with blanks.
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
