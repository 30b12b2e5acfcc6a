#include "console/presenta.h"

#include "console/schermo.h"

namespace {

// Console colour bits are blue 1, green 2, red 4; a terminal's are red 1,
// green 2, blue 4. Intensity picks the bright set.
int ColoreAnsi(int nibble, int normale, int brillante)
{
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return ((nibble & 8) ? brillante : normale) + rgb;
}

// The bytes that show one cell's glyph. Control bytes never reach the terminal.
std::string_view Bytes(const char &byte, bool utf8)
{
    const unsigned char valore = static_cast<unsigned char>(byte);
    if (valore < 0x20 || valore == 0x7F)
        return "?";
    if (valore < 0x80)
        return std::string_view(&byte, 1);
    return Glifo(byte, utf8);
}

void Numero(std::string &uscita, int n) { uscita += std::to_string(n); }

// Moves the terminal's cursor to (r, c) by the shortest of the moves we use.
void Vai(Mostrato &mostrato, std::string &uscita, int r, int c)
{
    if (mostrato.riga == r && mostrato.colonna == c)
        return;
    if (mostrato.riga == r && c == 0) {
        uscita += '\r';
    } else if (mostrato.riga == r && mostrato.colonna >= 0 && c > mostrato.colonna) {
        uscita += "\x1b[";
        if (c - mostrato.colonna > 1)
            Numero(uscita, c - mostrato.colonna);
        uscita += 'C';
    } else {
        uscita += "\x1b[";
        Numero(uscita, r + 1);
        if (c > 0) {
            uscita += ';';
            Numero(uscita, c + 1);
        }
        uscita += 'H';
    }
    mostrato.riga = r;
    mostrato.colonna = c;
}

void Colori(Mostrato &mostrato, std::string &uscita, int attributo)
{
    if (mostrato.attributo == attributo)
        return;
    uscita += Sgr(attributo);
    mostrato.attributo = attributo;
}

// Whether rewriting the unchanged cells [da, a) costs less than jumping them.
bool RiscrivereConviene(const Mostrato &mostrato, int r, int da, int a, bool utf8)
{
    std::size_t costo = 0;
    for (int c = da; c < a; ++c) {
        if (mostrato.celle[r][c].attributo != mostrato.attributo)
            return false;
        costo += Bytes(mostrato.celle[r][c].byte, utf8).size();
    }
    return costo <= 3 + std::to_string(a - da).size();
}

} // namespace

std::string Sgr(int attributo)
{
    if (attributo < 0)
        return "\x1b[0m";
    return "\x1b[" + std::to_string(ColoreAnsi(attributo & 0x0F, 30, 90)) + ';' +
           std::to_string(ColoreAnsi((attributo >> 4) & 0x0F, 40, 100)) + 'm';
}

void Presenta(const Griglia &voluta, bool cursoreVisibile, bool utf8, Mostrato &mostrato, std::string &uscita)
{
    if (!cursoreVisibile && mostrato.cursoreVisibile != 0) {
        uscita += "\x1b[?25l";
        mostrato.cursoreVisibile = 0;
    }
    if (!mostrato.noto || mostrato.pulizie != voluta.pulizie) {
        // Clear in the colours of the model's last clear, so that a larger
        // terminal is that colour beyond the grid too; before any clear,
        // in the terminal's own colours, with every cell still to be sent.
        const int pulizia = voluta.pulizie > 0 ? voluta.attributoPulizia : -1;
        mostrato.attributo = -2;
        Colori(mostrato, uscita, pulizia);
        uscita += "\x1b[H\x1b[2J";
        for (auto &riga : mostrato.celle)
            for (Cella &cella : riga)
                cella = Cella{' ', pulizia};
        mostrato.riga = mostrato.colonna = 0;
        mostrato.noto = true;
        mostrato.pulizie = voluta.pulizie;
    }
    for (int r = 0; r < righeSchermo; ++r) {
        int c = 0;
        while (c < colonneSchermo) {
            if (voluta.celle[r][c] == mostrato.celle[r][c]) {
                ++c;
                continue;
            }
            Vai(mostrato, uscita, r, c);
            // Send this changed cell and those after it, going over short
            // runs of unchanged cells rather than jumping them.
            while (c < colonneSchermo) {
                if (voluta.celle[r][c] == mostrato.celle[r][c]) {
                    int fine = c;
                    while (fine < colonneSchermo && voluta.celle[r][fine] == mostrato.celle[r][fine])
                        ++fine;
                    if (fine == colonneSchermo || !RiscrivereConviene(mostrato, r, c, fine, utf8))
                        break;
                }
                const Cella &cella = voluta.celle[r][c];
                Colori(mostrato, uscita, cella.attributo);
                uscita += Bytes(cella.byte, utf8);
                mostrato.celle[r][c] = cella;
                ++c;
            }
            // Past the last column the terminal may wrap or not.
            mostrato.colonna = c < colonneSchermo ? c : -1;
            if (mostrato.colonna < 0)
                mostrato.riga = -1;
        }
    }
    if (cursoreVisibile) {
        const int r = voluta.riga < 0 ? 0 : voluta.riga >= righeSchermo ? righeSchermo - 1 : voluta.riga;
        const int c = voluta.colonna < 0 ? 0 : voluta.colonna >= colonneSchermo ? colonneSchermo - 1 : voluta.colonna;
        Vai(mostrato, uscita, r, c);
        if (mostrato.cursoreVisibile != 1) {
            uscita += "\x1b[?25h";
            mostrato.cursoreVisibile = 1;
        }
    }
}
