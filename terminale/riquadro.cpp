/*
 * Works out what a console must be sent to match the screen model, as one rectangle of cells plus
 * a cursor change, or lays out one line of text on a blank window. Nothing is written to the
 * console here: the caller's Riquadro is reset and filled, and the caller hands it on. Mostrato
 * carries the state between updates and is changed while the cells are copied, so a rectangle must
 * reach the console before the next is computed.
 */
#include "riquadro.h"

#include "glifi.h"

#include <algorithm>

namespace {

// A cell of the model as the console takes it: its glyph in UTF-16, control
// bytes as '?' as the presenter sends them, and the colours.
CellaConsole InConsole(const Cella &cella, const Tinte &tinte)
{
    // Unsigned first: where char is signed, a byte such as 0xC4 would be negative, pass the test
    // below 0x20 and come out as '?'.
    const unsigned char valore = static_cast<unsigned char>(cella.byte);
    const char16_t carattere = valore < 0x20 || valore == 0x7F ? u'?' : Unicode(cella.byte);
    return {carattere, tinte[static_cast<std::size_t>(cella.attributo & 0xFF)]};
}

// The rectangle of rows [alto, basso] and columns [0, larghezza), filled with `vuota`.
void Rettangolo(Riquadro &riquadro, int alto, int basso, int larghezza, CellaConsole vuota)
{
    riquadro.alto = alto;
    riquadro.basso = basso;
    riquadro.sinistra = 0;
    riquadro.destra = larghezza - 1;
    riquadro.celle.assign(static_cast<std::size_t>((basso - alto + 1) * larghezza), vuota);
}

// Copies row r of the model into the rectangle and records it as shown.
void CopiaRiga(const Griglia &voluta, int r, const Tinte &tinte, Mostrato &mostrato, Riquadro &riquadro)
{
    const int larghezza = riquadro.destra - riquadro.sinistra + 1;
    // Rows count from alto, not from 0: with alto 5 and a width of 100, row 7 starts at cell 200.
    // Cells beyond the grid's width keep their fill.
    CellaConsole *destinazione = riquadro.celle.data() + (r - riquadro.alto) * larghezza;
    for (int c = 0; c < colonneSchermo; ++c) {
        destinazione[c] = InConsole(voluta.celle[r][c], tinte);
        mostrato.celle[r][c] = voluta.celle[r][c];
    }
}

} // namespace

Tinte TinteConsole(const Dialetto &dialetto, const Aspetto &aspetto, unsigned short propri)
{
    Tinte tinte;
    // Swaps the two halves of the low byte: 0x07 becomes 0x70.
    const unsigned short inverso = static_cast<unsigned short>((propri & 0x0F) << 4 | (propri & 0xF0) >> 4);
    for (std::size_t attributo = 0; attributo < tinte.size(); ++attributo)
        tinte[attributo] = dialetto.colori > 0               ? static_cast<unsigned short>(attributo)
                           : aspetto.inversi.test(attributo) ? inverso
                                                             : static_cast<unsigned short>(propri & 0xFF);
    return tinte;
}

void PresentaRiquadro(const Griglia &voluta, bool cursoreVisibile, int colonne, int righe, const Tinte &tinte,
                      Mostrato &mostrato, Riquadro &riquadro)
{
    riquadro = Riquadro{};
    if (!mostrato.noto || mostrato.pulizie != voluta.pulizie) {
        // The whole window, so that a larger one is the colour of the clear
        // beyond the grid too.
        const CellaConsole vuota{u' ', tinte[static_cast<std::size_t>(voluta.attributoPulizia & 0xFF)]};
        // At least the grid's size even in a smaller window, since CopiaRiga writes full grid rows
        // into it.
        Rettangolo(riquadro, 0, std::max(righe, righeSchermo) - 1, std::max(colonne, colonneSchermo), vuota);
        for (int r = 0; r < righeSchermo; ++r)
            CopiaRiga(voluta, r, tinte, mostrato, riquadro);
        mostrato.noto = true;
        mostrato.pulizie = voluta.pulizie;
    } else {
        // An empty range to start with: if no row differs, basso stays -1 and no cells are sent.
        // If rows 3 and 9 differ, rows 3 to 9 all go.
        int alto = righeSchermo;
        int basso = -1;
        for (int r = 0; r < righeSchermo; ++r)
            if (!std::equal(voluta.celle[r], voluta.celle[r] + colonneSchermo, mostrato.celle[r])) {
                alto = std::min(alto, r);
                basso = r;
            }
        if (basso >= alto) {
            Rettangolo(riquadro, alto, basso, colonneSchermo, CellaConsole{});
            for (int r = alto; r <= basso; ++r)
                CopiaRiga(voluta, r, tinte, mostrato, riquadro);
        }
    }
    // A hidden cursor is not moved, and its recorded position stays as it was.
    if (cursoreVisibile) {
        const int r = std::clamp(voluta.rigaCursore, 0, righeSchermo - 1);
        const int c = std::clamp(voluta.colonnaCursore, 0, colonneSchermo - 1);
        if (mostrato.rigaCursore != r || mostrato.colonnaCursore != c) {
            riquadro.spostaCursore = true;
            riquadro.rigaCursore = mostrato.rigaCursore = r;
            riquadro.colonnaCursore = mostrato.colonnaCursore = c;
        }
    }
    const int visibile = cursoreVisibile ? 1 : 0;
    if (mostrato.cursoreVisibile != visibile)
        riquadro.cursoreVisibile = mostrato.cursoreVisibile = visibile;
}

// Mostrato is not updated here, so the caller must forget what was shown, as Ridisegna does,
// before the next PresentaRiquadro.
void RiquadroDiTesto(std::string_view testo, int colonne, int righe, unsigned short attributo, Riquadro &riquadro)
{
    riquadro = Riquadro{};
    // Set before the size check, so the cursor is hidden even when there are no cells.
    riquadro.cursoreVisibile = 0;
    if (colonne <= 0 || righe <= 0)
        return;
    Rettangolo(riquadro, 0, righe - 1, colonne, CellaConsole{u' ', attributo});
    for (std::size_t n = 0; n < testo.size() && n < static_cast<std::size_t>(colonne); ++n)
        riquadro.celle[n].carattere = static_cast<char16_t>(static_cast<unsigned char>(testo[n]));
}
