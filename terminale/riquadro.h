// Bringing a console that takes no escape sequences (the Windows console
// before virtual-terminal processing) from what it shows to what the screen
// model holds: one rectangle of cells for the console's own output call,
// and where its cursor goes.
#pragma once

#include "griglia.h"
#include "presenta.h"

#include <array>
#include <string_view>
#include <vector>

// A cell as the console's output call takes it: a UTF-16 character and a
// console colour attribute.
struct CellaConsole {
    char16_t carattere = u' ';
    unsigned short attributo = 0;

    bool operator==(const CellaConsole &) const = default;
};

// One update: the cells of the rectangle of rows alto to basso and columns
// sinistra to destra (all inclusive), row by row, none when basso < alto;
// then the cursor.
struct Riquadro {
    int alto = 0;
    int basso = -1;
    int sinistra = 0;
    int destra = -1;
    std::vector<CellaConsole> celle;
    bool spostaCursore = false; // the cursor goes to (rigaCursore, colonnaCursore)
    int rigaCursore = 0;
    int colonnaCursore = 0;
    int cursoreVisibile = -1; // -1 as it is, 0 hidden, 1 shown

    bool Vuoto() const { return basso < alto; }
};

// The console attribute each of the model's attributes shows in: itself;
// or, where the dialect has no colours (NO_COLOR), the console's own
// colours `propri`, in reverse video (foreground and background swapped)
// for the attributes the caller's Aspetto names, as a terminal without
// colours shows the screen.
using Tinte = std::array<unsigned short, 256>;
Tinte TinteConsole(const Dialetto &dialetto, const Aspetto &aspetto, unsigned short propri);

// Fills `riquadro` with what brings a console window of `colonne` x `righe`
// from `mostrato` to `voluta`, with the cursor at the model's cursor and
// shown or hidden, the colours as `tinte` has them, and records that the
// console now shows it. When what it shows is unknown, or the model was
// cleared since, that is the whole window (beyond the grid blank in the
// colours of the clear); otherwise the rows from the first to the last that
// changed, the grid's width.
void PresentaRiquadro(const Griglia &voluta, bool cursoreVisibile, int colonne, int righe, const Tinte &tinte,
                      Mostrato &mostrato, Riquadro &riquadro);

// The whole window of `colonne` x `righe` blank in `attributo`, with `testo`
// (ASCII) from the top left corner, cut at the window's width; the cursor
// hidden.
void RiquadroDiTesto(std::string_view testo, int colonne, int righe, unsigned short attributo, Riquadro &riquadro);
