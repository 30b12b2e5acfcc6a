// A real terminal emulator (libvterm, the one inside Neovim) fed the bytes
// the program sends, read back cell by cell: the judge of what a terminal
// shows.
#pragma once

#include "terminale/griglia.h"
#include "terminale/presenta.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

class Emulatore {
public:
    explicit Emulatore(int righe = righeSchermo, int colonne = colonneSchermo);
    ~Emulatore();
    Emulatore(const Emulatore &) = delete;
    Emulatore &operator=(const Emulatore &) = delete;

    void Ricevi(std::string_view bytes);

    // A colour as the terminal holds it: 0-15 (red 1, green 2, blue 4,
    // bright 8), or -1 for the terminal's default.
    struct Cella {
        std::string glifo; // UTF-8
        int primoPiano = -1;
        int sfondo = -1;
        int rgbPrimoPiano = -1; // an RGB colour, 0xRRGGBB (its index then -2); -1 none
        int rgbSfondo = -1;
        bool grassetto = false;
        bool inverso = false; // reverse video (its colours given swapped)
    };
    Cella Leggi(int r, int c) const;
    int RigaCursore() const;
    int ColonnaCursore() const;
    bool cursoreVisibile = true;
    int campanelli = 0;

private:
    VTerm *vt;
    VTermScreen *schermo;
};

// The terminal's colour index for a console attribute's nibble.
int IndiceColore(int nibble);

// The VGA palette's RGB value of a terminal's colour index 0-15.
int RgbVga(int indice);
// Two RGB colours (0xRRGGBB) alike within one step in each part; -1, none.
bool RgbVicini(int uno, int altro);

// The emulator shows exactly the model as `dialetto` can show it: every
// cell's glyph (UTF-8 or ASCII) and colours (with eight, a bright
// foreground as bold and a bright background as its normal colour; with
// RGB values, the VGA palette's, each part within one step), and the cursor
// at the model's cursor when `cursore` is set.
::testing::AssertionResult MostraLaGriglia(const Emulatore &emulatore, const Griglia &voluta, const Dialetto &dialetto,
                                           bool cursore);
