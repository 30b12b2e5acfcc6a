/*
 * Feeds terminal output to libvterm and compares the resulting screen with the grid that was meant
 * to appear. Bytes go in through Ricevi; libvterm updates its cells and calls back here for bells
 * and cursor visibility, which land in the Emulatore passed as callback data. Leggi turns a
 * libvterm cell into UTF-8 text and colour numbers, and MostraLaGriglia translates each model cell
 * into the same terms before comparing. Colour indexes here follow the terminal's order, so
 * console attributes must pass through IndiceColore first.
 */
#include "tests/emulatore.h"

#include "terminale/glifi.h"

#include <vterm.h>

namespace {

int RgbDi(const VTermColor &colore)
{
    if (!VTERM_COLOR_IS_RGB(&colore))
        return -1;
    return colore.rgb.red << 16 | colore.rgb.green << 8 | colore.rgb.blue;
}

} // namespace

bool RgbVicini(int uno, int altro)
{
    // A missing colour equals only another missing one. Without this test the shifts below would
    // read -1 as 0xFF in each part and match it with white.
    if (uno < 0 || altro < 0)
        return uno == altro;
    for (int spostamento : {0, 8, 16}) {
        const int differenza = ((uno >> spostamento) & 0xFF) - ((altro >> spostamento) & 0xFF);
        if (differenza < -1 || differenza > 1)
            return false;
    }
    return true;
}

namespace {

int IndiceDi(const VTermColor &colore, bool primoPiano)
{
    // libvterm marks a default colour beside its ordinary type, so this test comes first; a
    // default stored as RGB would otherwise give -2.
    if (primoPiano ? VTERM_COLOR_IS_DEFAULT_FG(&colore) : VTERM_COLOR_IS_DEFAULT_BG(&colore))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colore))
        return colore.indexed.idx;
    return -2; // an RGB colour: none of ours
}

// Encodes codes up to 0xFFFF, three bytes being the longest form made: 0x2550 becomes E2 95 90.
std::string Utf8(uint32_t codice)
{
    std::string testo;
    if (codice < 0x80) {
        testo += static_cast<char>(codice);
    } else if (codice < 0x800) {
        testo += static_cast<char>(0xC0 | (codice >> 6));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    } else {
        testo += static_cast<char>(0xE0 | (codice >> 12));
        testo += static_cast<char>(0x80 | ((codice >> 6) & 0x3F));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    }
    return testo;
}

int Proprieta(VTermProp proprieta, VTermValue *valore, void *dati)
{
    if (proprieta == VTERM_PROP_CURSORVISIBLE)
        static_cast<Emulatore *>(dati)->cursoreVisibile = valore->boolean;
    return 1;
}

int Campanello(void *dati)
{
    ++static_cast<Emulatore *>(dati)->campanelli;
    return 1;
}

// Filled by position, so the order must follow libvterm's struct. libvterm keeps the pointer, not
// a copy, so the table must outlive every Emulatore.
const VTermScreenCallbacks richiami = {nullptr, nullptr, nullptr, Proprieta, Campanello, nullptr, nullptr, nullptr};

} // namespace

Emulatore::Emulatore(int righe, int colonne) : vt(vterm_new(righe, colonne))
{
    vterm_set_utf8(vt, 1);
    schermo = vterm_obtain_screen(vt);
    vterm_screen_set_callbacks(schermo, &richiami, this);
    // Without the second buffer libvterm ignores a program's switch to the alternate screen.
    vterm_screen_enable_altscreen(schermo, 1);
    vterm_screen_reset(schermo, 1);
}

Emulatore::~Emulatore() { vterm_free(vt); }

void Emulatore::Ricevi(std::string_view bytes)
{
    // libvterm keeps its parsing state between calls, so an escape sequence or a UTF-8 character
    // may be split across two of them.
    vterm_input_write(vt, bytes.data(), bytes.size());
    vterm_screen_flush_damage(schermo);
}

Emulatore::Cella Emulatore::Leggi(int r, int c) const
{
    VTermScreenCell cella{};
    vterm_screen_get_cell(schermo, VTermPos{r, c}, &cella);
    Cella letta;
    // An erased cell holds code 0 and reads as a space, so it compares equal to a written blank.
    letta.glifo = cella.chars[0] == 0 ? " " : Utf8(cella.chars[0]);
    letta.primoPiano = IndiceDi(cella.fg, true);
    letta.sfondo = IndiceDi(cella.bg, false);
    letta.rgbPrimoPiano = RgbDi(cella.fg);
    letta.rgbSfondo = RgbDi(cella.bg);
    letta.grassetto = cella.attrs.bold;
    letta.inverso = cella.attrs.reverse;
    // libvterm reports the colours unswapped beside the reverse flag. They are swapped only after
    // conversion, because IndiceDi needs each colour's original role to recognise a default.
    if (cella.attrs.reverse) {
        std::swap(letta.primoPiano, letta.sfondo);
        std::swap(letta.rgbPrimoPiano, letta.rgbSfondo);
    }
    return letta;
}

int Emulatore::RigaCursore() const
{
    VTermPos posizione;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &posizione);
    return posizione.row;
}

int Emulatore::ColonnaCursore() const
{
    VTermPos posizione;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &posizione);
    return posizione.col;
}

int RgbVga(int indice)
{
    static const int vga[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                                0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    return vga[indice & 15];
}

int IndiceColore(int nibble)
{
    // The console keeps blue in bit 0 and red in bit 2, the terminal the opposite: 3 becomes 6,
    // and 0x0C becomes 1 + 8 = 9.
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return rgb + ((nibble & 8) ? 8 : 0);
}

::testing::AssertionResult MostraLaGriglia(const Emulatore &emulatore, const Griglia &voluta, const Dialetto &dialetto,
                                           bool cursore)
{
    ::testing::AssertionResult esito = ::testing::AssertionSuccess();
    int differenze = 0;
    for (int r = 0; r < righeSchermo; ++r)
        for (int c = 0; c < colonneSchermo; ++c) {
            const Cella &attesa = voluta.celle[r][c];
            const std::string_view glifo = Glifo(attesa.byte, dialetto.utf8);
            const std::string testo = glifo.empty() ? std::string(1, attesa.byte) : std::string(glifo);
            // With fewer than 16 colours the bright bits leave the index: attribute 0x1E gives
            // foreground 3 in bold on background 4. With 16 it gives foreground 11, and a bold
            // cell then counts as a difference unless it is blank.
            const bool otto = dialetto.colori < 16;
            const int primoPiano = IndiceColore(attesa.attributo & (otto ? 0x07 : 0x0F));
            const int sfondo = IndiceColore((attesa.attributo >> 4) & (otto ? 0x07 : 0x0F));
            const bool grassetto = otto && (attesa.attributo & 0x08);
            const Emulatore::Cella letta = emulatore.Leggi(r, c);
            // A blank shows only its background.
            const bool sfondoUguale =
                dialetto.rgb ? RgbVicini(letta.rgbSfondo, RgbVga(sfondo)) : letta.sfondo == sfondo;
            const bool primoPianoUguale =
                dialetto.rgb ? RgbVicini(letta.rgbPrimoPiano, RgbVga(primoPiano)) : letta.primoPiano == primoPiano;
            const bool uguale = letta.glifo == testo && sfondoUguale &&
                                (testo == " " || (primoPianoUguale && letta.grassetto == grassetto));
            if (!uguale && ++differenze <= 10) {
                // Assigned only at the first difference, since a new failure object would drop the
                // text gathered so far.
                if (esito)
                    esito = ::testing::AssertionFailure();
                esito << "\n(" << r << ", " << c << "): shows [" << letta.glifo << "] " << letta.primoPiano << "/"
                      << std::hex << letta.rgbPrimoPiano << std::dec << (letta.grassetto ? " bold" : "") << " on "
                      << letta.sfondo << "/" << std::hex << letta.rgbSfondo << std::dec << ", expected [" << testo
                      << "] " << primoPiano << (grassetto ? " bold" : "") << " on " << sfondo;
            }
        }
    // The number is the total, not the remainder: with 12 differences ten are listed and this says
    // 12.
    if (differenze > 10)
        esito << "\n... " << differenze << " cells differ";
    if (cursore &&
        (emulatore.RigaCursore() != voluta.rigaCursore || emulatore.ColonnaCursore() != voluta.colonnaCursore)) {
        if (esito)
            esito = ::testing::AssertionFailure();
        esito << "\ncursor at (" << emulatore.RigaCursore() << ", " << emulatore.ColonnaCursore() << "), expected ("
              << voluta.rigaCursore << ", " << voluta.colonnaCursore << ")";
    }
    return esito;
}
