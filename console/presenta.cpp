#include "console/presenta.h"

#include "console/schermo.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Console colour bits are blue 1, green 2, red 4; a terminal's are red 1,
// green 2, blue 4. Intensity picks the bright set.
int ColoreAnsi(int nibble, int normale, int brillante)
{
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return ((nibble & 8) ? brillante : normale) + rgb;
}

// The bytes that show a byte's glyph, as UTF-8 or as ASCII. Control bytes
// never reach the terminal.
std::string_view Bytes(char byte, bool utf8)
{
    static std::string_view noti[2][128]; // bytes above ASCII, looked up once each
    const unsigned char valore = static_cast<unsigned char>(byte);
    if (valore < 0x20 || valore == 0x7F)
        return "?";
    if (valore < 0x80) {
        static char ascii[128];
        ascii[valore] = byte;
        return std::string_view(&ascii[valore], 1);
    }
    std::string_view &noto = noti[utf8 ? 1 : 0][valore - 0x80];
    if (noto.empty())
        noto = Glifo(byte, utf8);
    return noto;
}

// Writes an update into room made for it beforehand: one store a byte.
class Scrittore {
public:
    explicit Scrittore(char *inizio) : p(inizio) {}
    void Byte(char byte) { *p++ = byte; }
    void Testo(std::string_view testo)
    {
        std::memcpy(p, testo.data(), testo.size());
        p += testo.size();
    }
    void Numero(int n)
    {
        if (n >= 100)
            Byte(static_cast<char>('0' + n / 100));
        if (n >= 10)
            Byte(static_cast<char>('0' + n / 10 % 10));
        Byte(static_cast<char>('0' + n % 10));
    }
    void Sgr(int attributo)
    {
        if (attributo < 0) {
            Testo("\x1b[0m");
            return;
        }
        Testo("\x1b[");
        Numero(ColoreAnsi(attributo & 0x0F, 30, 90));
        Byte(';');
        Numero(ColoreAnsi((attributo >> 4) & 0x0F, 40, 100));
        Byte('m');
    }
    // Up to four bytes, copied as four: there is always room past the end.
    void Quattro(const char (&bytes)[4], std::size_t quanti)
    {
        std::memcpy(p, bytes, 4);
        p += quanti;
    }
    char *Fine() const { return p; }

private:
    char *p;
};

// The most one cell can take: a move, a colour change and a glyph.
const std::size_t massimoPerCella = 32;

// Moves the terminal's cursor to (r, c) by the shortest of the moves we use.
void Vai(Mostrato &mostrato, Scrittore &uscita, int r, int c)
{
    if (mostrato.riga == r && mostrato.colonna == c)
        return;
    if (mostrato.riga == r && c == 0) {
        uscita.Byte('\r');
    } else if (mostrato.riga == r && mostrato.colonna >= 0 && c > mostrato.colonna) {
        uscita.Testo("\x1b[");
        if (c - mostrato.colonna > 1)
            uscita.Numero(c - mostrato.colonna);
        uscita.Byte('C');
    } else {
        uscita.Testo("\x1b[");
        uscita.Numero(r + 1);
        if (c > 0) {
            uscita.Byte(';');
            uscita.Numero(c + 1);
        }
        uscita.Byte('H');
    }
    mostrato.riga = r;
    mostrato.colonna = c;
}

const int inversi = -3; // NO_COLOR's reverse video

// What a console attribute shows as: itself, or without colours the
// terminal's own colours (-1) or reverse video.
int Stile(int attributo, const Terminale &terminale)
{
    if (!terminale.senzaColori || attributo < 0)
        return attributo;
    return attributo == colTitolo || attributo == colDidascalia || attributo == colErrore ? inversi : -1;
}

void Colori(Mostrato &mostrato, Scrittore &uscita, int attributo, const Terminale &terminale)
{
    const int stile = Stile(attributo, terminale);
    if (mostrato.attributo == stile)
        return;
    if (stile == inversi)
        uscita.Testo("\x1b[0;7m");
    else
        uscita.Sgr(stile);
    mostrato.attributo = stile;
}

void ScriviGlifo(Scrittore &uscita, char byte, bool utf8)
{
    const unsigned char valore = static_cast<unsigned char>(byte);
    if (valore >= 0x20 && valore < 0x7F) {
        uscita.Byte(byte);
        return;
    }
    // Glyphs above ASCII come up often (the frame): kept ready as up to
    // four bytes, written with one store.
    struct Pronto {
        char bytes[4];
        std::size_t lunghezza = 0;
    };
    static Pronto pronti[2][256];
    Pronto &pronto = pronti[utf8 ? 1 : 0][valore];
    if (pronto.lunghezza == 0) {
        const std::string_view testo = Bytes(byte, utf8);
        pronto.lunghezza = std::min(testo.size(), sizeof pronto.bytes);
        testo.copy(pronto.bytes, pronto.lunghezza);
    }
    uscita.Quattro(pronto.bytes, pronto.lunghezza);
}

// Whether rewriting the unchanged cells [da, a) costs no more than jumping
// them: they must be in the colours in force, and no longer than the move.
bool RiscrivereConviene(const Cella *mostrate, int stile, int da, int a, const Terminale &terminale)
{
    const std::size_t salto = a - da > 9 ? 4 : 3;
    if (static_cast<std::size_t>(a - da) > salto)
        return false;
    std::size_t costo = 0;
    for (int c = da; c < a; ++c) {
        if (Stile(mostrate[c].attributo, terminale) != stile)
            return false;
        costo += Bytes(mostrate[c].byte, terminale.utf8).size();
    }
    return costo <= salto;
}

// The first cell from `da` where the two rows differ; colonneSchermo if none.
// Long equal runs are the common case: compared eight cells at a time.
int PrimaDiversa(const Cella *volute, const Cella *mostrate, int da)
{
    int c = da;
    while (c + 8 <= colonneSchermo && std::memcmp(volute + c, mostrate + c, 8 * sizeof(Cella)) == 0)
        c += 8;
    while (c < colonneSchermo && volute[c] == mostrate[c])
        ++c;
    return c;
}

// The shortest run of blanks worth erasing with ECH rather than writing.
const int bianchiDaCancellare = 8;

// Brings row r of the terminal to the model's.
void Riga(const Cella *volute, Mostrato &mostrato, Scrittore &uscita, int r, const Terminale &terminale)
{
    Cella *mostrate = mostrato.celle[r];
    int c = 0;
    for (;;) {
        c = PrimaDiversa(volute, mostrate, c);
        if (c == colonneSchermo)
            return;
        while (c < colonneSchermo) {
            if (volute[c] == mostrate[c]) {
                const int fine = PrimaDiversa(volute, mostrate, c + 1);
                if (fine == colonneSchermo || !RiscrivereConviene(mostrate, mostrato.attributo, c, fine, terminale))
                    break; // jump them
            }
            if (mostrato.riga != r || mostrato.colonna != c)
                Vai(mostrato, uscita, r, c);
            const Cella cella = volute[c];
            Colori(mostrato, uscita, cella.attributo, terminale);
            // Reverse video is no background an erase would paint.
            if (cella.byte == ' ' && terminale.cancellaAColori && mostrato.attributo != inversi &&
                c + bianchiDaCancellare <= colonneSchermo && volute[c + bianchiDaCancellare - 1] == cella) {
                // A run of blanks in one colour: erased at once, the cursor stays.
                int fine = c + 1;
                while (fine < colonneSchermo && volute[fine] == cella)
                    ++fine;
                if (fine - c >= bianchiDaCancellare) {
                    uscita.Testo("\x1b[");
                    uscita.Numero(fine - c);
                    uscita.Byte('X');
                    for (; c < fine; ++c)
                        mostrate[c] = cella;
                    continue;
                }
            }
            ScriviGlifo(uscita, cella.byte, terminale.utf8);
            mostrate[c] = cella;
            ++c;
            // Past the last column the terminal may wrap or not.
            mostrato.colonna = c < colonneSchermo ? c : -1;
            if (mostrato.colonna < 0)
                mostrato.riga = -1;
        }
    }
}

} // namespace

std::string Sgr(int attributo)
{
    char testo[massimoPerCella];
    Scrittore uscita(testo);
    uscita.Sgr(attributo);
    return std::string(testo, uscita.Fine());
}

void Dimentica(Mostrato &mostrato)
{
    mostrato.noto = false;
    mostrato.attributo = -1;
    mostrato.riga = mostrato.colonna = -1;
    mostrato.cursoreVisibile = -1;
}

void Presenta(const Griglia &voluta, bool cursoreVisibile, const Terminale &terminale, Mostrato &mostrato,
              std::string &uscita)
{
    // Room for the worst case, written into and then appended.
    static char blocco[massimoPerCella * (righeSchermo * colonneSchermo + 2)];
    Scrittore scrittore(blocco);

    if (!cursoreVisibile && mostrato.cursoreVisibile != 0) {
        scrittore.Testo("\x1b[?25l");
        mostrato.cursoreVisibile = 0;
    }
    if (!mostrato.noto || mostrato.pulizie != voluta.pulizie) {
        // Clear in the colours of the model's last clear, so that a larger
        // terminal is that colour beyond the grid too; before any clear,
        // in the terminal's own colours. A terminal that clears in its own
        // colours whatever the colours in force gets every cell sent.
        const int pulizia = voluta.pulizie > 0 ? voluta.attributoPulizia : -1;
        mostrato.attributo = -2;
        Colori(mostrato, scrittore, pulizia, terminale);
        scrittore.Testo("\x1b[H\x1b[2J");
        const bool pulitaComeVoluta = terminale.cancellaAColori && Stile(pulizia, terminale) != inversi;
        const Cella pulita{' ', pulitaComeVoluta ? pulizia : -1};
        Riempi(&mostrato.celle[0][0], righeSchermo * colonneSchermo, pulita);
        // Rows not written to since the model's clear are what the terminal now shows.
        for (int r = 0; r < righeSchermo; ++r)
            mostrato.vistaRiga[r] = terminale.cancellaAColori && voluta.scrittaRiga[r] == voluta.scritturaPulizia
                                        ? voluta.scritturaPulizia
                                        : 0;
        mostrato.riga = mostrato.colonna = 0;
        mostrato.noto = true;
        mostrato.pulizie = voluta.pulizie;
    }
    for (int r = 0; r < righeSchermo; ++r) {
        if (mostrato.vistaRiga[r] == voluta.scrittaRiga[r] && voluta.scrittaRiga[r] != 0)
            continue; // not written to since it was sent
        mostrato.vistaRiga[r] = voluta.scrittaRiga[r];
        Riga(voluta.celle[r], mostrato, scrittore, r, terminale);
    }
    if (cursoreVisibile) {
        const int r = voluta.riga < 0 ? 0 : voluta.riga >= righeSchermo ? righeSchermo - 1 : voluta.riga;
        const int c = voluta.colonna < 0 ? 0 : voluta.colonna >= colonneSchermo ? colonneSchermo - 1 : voluta.colonna;
        Vai(mostrato, scrittore, r, c);
        if (mostrato.cursoreVisibile != 1) {
            scrittore.Testo("\x1b[?25h");
            mostrato.cursoreVisibile = 1;
        }
    }
    uscita.append(blocco, scrittore.Fine());
}

namespace {

bool Cornice(char byte)
{
    for (char glifo :
         {angoloAltoSx, angoloAltoDx, angoloBassoSx, angoloBassoDx, giunzioneSx, giunzioneDx, lato, orizzontale})
        if (byte == glifo)
            return true;
    return false;
}

// Columns [da, a) of row r as text, frame glyphs as blanks, trailing blanks gone.
std::string Testo(const Griglia &voluta, int r, int da, int a, bool utf8)
{
    std::string testo;
    for (int c = da; c < a; ++c) {
        const char byte = voluta.celle[r][c].byte;
        testo += Cornice(byte) ? std::string_view(" ") : Bytes(byte, utf8);
    }
    testo.erase(testo.find_last_not_of(' ') + 1);
    return testo;
}

} // namespace

void PresentaRighe(const Griglia &voluta, unsigned long (&viste)[righeSchermo], bool utf8, std::string &uscita)
{
    for (int r = 0; r < righeSchermo; ++r) {
        if (viste[r] == voluta.scrittaRiga[r])
            continue;
        viste[r] = voluta.scrittaRiga[r];
        if (r == R + nR + 2)
            continue; // the prompt and the input field
        const std::string testo = Testo(voluta, r, C + 1, C + 1 + larghezza, utf8);
        if (!testo.empty())
            uscita += testo + "\n";
    }
}

std::string RigaPrompt(const Griglia &voluta, bool utf8)
{
    return Testo(voluta, R + nR + 2, C + 1, C + K + 66, utf8) + "\n";
}

bool CancellaAColori(const char *term, bool dentroTmux)
{
    // GNU screen erases in its own colours unless its terminal says "bce";
    // tmux, which may also call itself screen, erases in the colours in force.
    const std::string_view nome = term ? term : "";
    return dentroTmux || nome.substr(0, 6) != "screen" || nome.find("bce") != std::string_view::npos;
}
