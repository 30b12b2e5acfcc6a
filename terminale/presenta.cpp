#include "presenta.h"

#include "glifi.h"

#include <algorithm>

namespace {

// Console colour bits are blue 1, green 2, red 4; a terminal's are red 1,
// green 2, blue 4. Intensity picks the bright set, 8 further on.
int ColoreAnsi(int nibble)
{
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return ((nibble & 8) ? 8 : 0) + rgb;
}

// Appends how the terminal is sent a byte's glyph: printable ASCII as
// itself, a glyph above ASCII as UTF-8 or its ASCII stand-in. Control bytes
// never reach the terminal.
void AggiungiGlifo(std::string &daInviare, char byte, bool utf8)
{
    const unsigned char valore = static_cast<unsigned char>(byte);
    if (valore >= 0x80)
        daInviare += Glifo(byte, utf8);
    else if (valore < 0x20 || valore == 0x7F)
        daInviare += '?';
    else
        daInviare += byte;
}

std::size_t LunghezzaGlifo(char byte, bool utf8)
{
    return static_cast<unsigned char>(byte) >= 0x80 ? Glifo(byte, utf8).size() : 1;
}

void Numero(std::string &daInviare, int n)
{
    if (n >= 10)
        Numero(daInviare, n / 10);
    daInviare += static_cast<char>('0' + n % 10);
}

// Moves the terminal's cursor to (r, c) by the shortest of the moves the
// terminal has: to the first column, right on the same row, or anywhere.
void Vai(Mostrato &mostrato, const Dialetto &dialetto, std::string &daInviare, int r, int c)
{
    if (mostrato.rigaCursore == r && mostrato.colonnaCursore == c)
        return;
    std::string_view mossa = Mossa(dialetto, r, c);
    const auto meglio = [&mossa](std::string_view altra) {
        if (!altra.empty() && (mossa.empty() || altra.size() <= mossa.size()))
            mossa = altra;
    };
    if (mostrato.rigaCursore == r && mostrato.colonnaCursore >= 0 && c > mostrato.colonnaCursore)
        meglio(dialetto.avanti[static_cast<std::size_t>(c - mostrato.colonnaCursore)]);
    if (mostrato.rigaCursore == r && c == 0)
        meglio(dialetto.aCapo);
    daInviare += mossa;
    mostrato.rigaCursore = r;
    mostrato.colonnaCursore = c;
}

// The bytes of a move right by `n` cells on the same row.
std::size_t CostoSalto(const Dialetto &dialetto, int n)
{
    const std::string &avanti = dialetto.avanti[static_cast<std::size_t>(n)];
    return avanti.empty() ? std::string::npos : avanti.size();
}

const int predefiniti = -1; // the terminal's own colours
const int inversi = -3;     // reverse video, where there are no colours

// The colours an attribute shows in on this terminal: itself with sixteen
// colours; with eight, the background's intensity gone (the foreground's
// shows as bold); without colours, reverse video or the terminal's own.
int Stile(int attributo, const Dialetto &dialetto, const Aspetto &aspetto)
{
    if (attributo < 0 || dialetto.colori >= 16)
        return attributo;
    if (dialetto.colori >= 8)
        return attributo & 0x7F;
    return attributo < 256 && aspetto.inversi.test(static_cast<std::size_t>(attributo)) ? inversi : predefiniti;
}

void ImpostaColori(Mostrato &mostrato, std::string &daInviare, int attributo, const Dialetto &dialetto,
                   const Aspetto &aspetto)
{
    const int stile = Stile(attributo, dialetto, aspetto);
    if (mostrato.attributo == stile)
        return;
    const int primoPiano = stile & 0x0F;
    const int sfondo = (stile >> 4) & 0x0F;
    if (stile == inversi) {
        daInviare += dialetto.inverso;
    } else if (stile < 0) {
        daInviare += dialetto.predefiniti;
    } else if (dialetto.colori >= 16) {
        AggiungiSgr(daInviare, {dialetto.primoPiano[static_cast<std::size_t>(ColoreAnsi(primoPiano))],
                                dialetto.sfondo[static_cast<std::size_t>(ColoreAnsi(sfondo))]});
    } else {
        // Bold for a bright foreground, reset with everything else for a normal one.
        AggiungiSgr(daInviare, {dialetto.predefiniti, (primoPiano & 8) ? dialetto.grassetto : "",
                                dialetto.primoPiano[static_cast<std::size_t>(ColoreAnsi(primoPiano & 7))],
                                dialetto.sfondo[static_cast<std::size_t>(ColoreAnsi(sfondo & 7))]});
    }
    mostrato.attributo = stile;
}

struct Fila {
    const Cella *volute;
    Cella *mostrate;
    int r;
};

// The first cell from `da` where the row differs from what the terminal
// shows; colonneSchermo if none.
int PrimaDiversa(const Fila &fila, int da)
{
    int c = da;
    while (c < colonneSchermo && fila.volute[c] == fila.mostrate[c])
        ++c;
    return c;
}

// Whether rewriting the unchanged cells [da, a), already in the colours in
// force, takes fewer bytes than jumping them.
bool RiscrivereConviene(const Fila &fila, int da, int a, const Mostrato &mostrato, const Dialetto &dialetto,
                        const Aspetto &aspetto)
{
    const std::size_t salto = CostoSalto(dialetto, a - da);
    std::size_t costo = 0;
    for (int c = da; c < a && costo < salto; ++c) {
        if (Stile(fila.mostrate[c].attributo, dialetto, aspetto) != mostrato.attributo)
            return false;
        costo += LunghezzaGlifo(fila.mostrate[c].byte, dialetto.utf8);
    }
    return costo < salto;
}

// The shortest run of blanks worth erasing with ECH rather than writing.
const int bianchiDaCancellare = 8;

// Brings a row of the terminal to the model's.
void SequenzeRiga(const Fila &fila, Mostrato &mostrato, const Dialetto &dialetto, const Aspetto &aspetto,
                  std::string &daInviare)
{
    // The unchanged cells at the start are jumped; later unchanged runs are
    // jumped or rewritten, whichever is shorter.
    int c = PrimaDiversa(fila, 0);
    while (c < colonneSchermo) {
        if (fila.volute[c] == fila.mostrate[c]) {
            const int fine = PrimaDiversa(fila, c + 1);
            if (fine == colonneSchermo)
                return;
            if (!RiscrivereConviene(fila, c, fine, mostrato, dialetto, aspetto)) {
                c = fine;
                continue;
            }
        }
        if (dialetto.aCapoSubito && fila.r == righeSchermo - 1 && c == colonneSchermo - 1) {
            // Written, the cell would scroll the screen: left as the clear made it.
            fila.mostrate[c] = fila.volute[c];
            return;
        }
        if (mostrato.rigaCursore != fila.r || mostrato.colonnaCursore != c)
            Vai(mostrato, dialetto, daInviare, fila.r, c);
        const Cella cella = fila.volute[c];
        if (cella.attributo != mostrato.attributo) // ImpostaColori maps it to this terminal's colours first
            ImpostaColori(mostrato, daInviare, cella.attributo, dialetto, aspetto);
        // A run of blanks in one colour: erased at once, the cursor stays.
        // Reverse video is no background an erase would paint.
        if (cella.byte == ' ' && dialetto.cancellaAColori && dialetto.cancellaCaratteri &&
            mostrato.attributo != inversi) {
            int fine = c + 1;
            while (fine < colonneSchermo && fila.volute[fine] == cella)
                ++fine;
            if (fine - c >= bianchiDaCancellare) {
                daInviare += dialetto.cancella[static_cast<std::size_t>(fine - c)];
                std::fill(fila.mostrate + c, fila.mostrate + fine, cella);
                c = fine;
                continue;
            }
        }
        AggiungiGlifo(daInviare, cella.byte, dialetto.utf8);
        fila.mostrate[c] = cella;
        ++c;
        // Past the last column the terminal may wrap or not.
        mostrato.colonnaCursore = c < colonneSchermo ? c : -1;
        if (mostrato.colonnaCursore < 0)
            mostrato.rigaCursore = -1;
    }
}

} // namespace

std::string MossaXterm(int r, int c)
{
    std::string mossa = "\x1b[";
    Numero(mossa, r + 1);
    if (c > 0) {
        mossa += ';';
        Numero(mossa, c + 1);
    }
    return mossa + 'H';
}

std::string_view Mossa(const Dialetto &dialetto, int r, int c)
{
    const std::size_t cella = static_cast<std::size_t>(r * colonneSchermo + c);
    if (dialetto.doveMossa.empty())
        dialetto.doveMossa.resize(righeSchermo * colonneSchermo);
    std::uint64_t &dove = dialetto.doveMossa[cella];
    if (dove == 0) {
        const std::string mossa = dialetto.formattaVai ? dialetto.formattaVai(r, c) : std::string();
        dove = static_cast<std::uint64_t>(dialetto.mosse.size()) << 32 | (mossa.size() + 1);
        dialetto.mosse += mossa;
    }
    return std::string_view(dialetto.mosse).substr(dove >> 32, (dove & 0xFFFFFFFF) - 1);
}

namespace {

// CSI n and `finale` for n from 1 to the screen's width (index 0 empty);
// with `unoImplicito`, n = 1 left out, as the terminal takes it.
std::vector<std::string> ConConteggio(char finale, bool unoImplicito)
{
    std::vector<std::string> sequenze{""};
    for (int n = 1; n <= colonneSchermo; ++n) {
        std::string sequenza = "\x1b[";
        if (n > 1 || !unoImplicito)
            Numero(sequenza, n);
        sequenze.push_back(sequenza + finale);
    }
    return sequenze;
}

} // namespace

std::vector<std::string> AvantiXterm() { return ConConteggio('C', true); }

std::vector<std::string> CancellaXterm() { return ConConteggio('X', false); }

std::array<std::string, 16> ColoriXterm(int base)
{
    std::array<std::string, 16> colori;
    for (int n = 0; n < 16; ++n) {
        std::string colore = "\x1b[";
        Numero(colore, base + (n & 7) + (n >= 8 ? 60 : 0));
        colori[static_cast<std::size_t>(n)] = colore + 'm';
    }
    return colori;
}

std::string MisureXterm(int colonne, int righe)
{
    std::string richiesta = "\x1b[8;";
    Numero(richiesta, righe);
    richiesta += ';';
    Numero(richiesta, colonne);
    return richiesta + 't';
}

void AggiungiSgr(std::string &daInviare, std::initializer_list<std::string_view> parti)
{
    // The parameters of the SGR sequence being gathered; empty: none yet.
    std::string parametri;
    const auto chiudi = [&] {
        if (!parametri.empty())
            daInviare += "\x1b[" + parametri + 'm';
        parametri.clear();
    };
    for (std::string_view parte : parti) {
        if (parte.empty())
            continue;
        // Its last sequence, if an SGR, joins those that follow.
        const std::size_t inizio = parte.rfind("\x1b[");
        const bool sgr = inizio != std::string_view::npos && parte.back() == 'm' &&
                         parte.find_first_not_of("0123456789;", inizio + 2) == parte.size() - 1;
        if (!sgr) {
            chiudi();
            daInviare += parte;
            continue;
        }
        if (inizio > 0) {
            chiudi();
            daInviare += parte.substr(0, inizio);
        }
        std::string_view propri = parte.substr(inizio + 2, parte.size() - inizio - 3);
        if (propri.empty())
            propri = "0"; // "\x1b[m" resets, as "\x1b[0m" does
        if (!parametri.empty())
            parametri += ';';
        parametri += propri;
    }
    chiudi();
}

Dialetto DialettoXterm256()
{
    Dialetto dialetto;
    dialetto.predefiniti = "\x1b(B\x1b[m";
    dialetto.inverso = "\x1b(B\x1b[0;7m";
    dialetto.mostraCursore = "\x1b[?12l\x1b[?25h";
    dialetto.schermoAlternativo = "\x1b[?1049h\x1b[22;0;0t";
    dialetto.schermoNormale = "\x1b[?1049l\x1b[23;0;0t";
    dialetto.formattaVai = [](int r, int c) {
        std::string mossa = MossaXterm(r, c);
        if (c == 0)
            mossa.insert(mossa.size() - 1, ";1"); // its cup always names the column
        return mossa;
    };
    return dialetto;
}

std::string Presa(const Dialetto &dialetto) { return dialetto.schermoAlternativo + dialetto.metaSpento; }

std::string Restituzione(const Dialetto &dialetto)
{
    std::string testo = dialetto.predefiniti + dialetto.metaAcceso;
    if (dialetto.cursoreNascondibile)
        testo += dialetto.mostraCursore;
    // Without an alternate screen, the screen cleared for the shell.
    return testo + (dialetto.schermoNormale.empty() ? dialetto.pulisci : dialetto.schermoNormale);
}

void Dimentica(Mostrato &mostrato)
{
    mostrato.noto = false;
    mostrato.attributo = -1;
    mostrato.rigaCursore = mostrato.colonnaCursore = -1;
    mostrato.cursoreVisibile = -1;
}

void Presenta(const Griglia &voluta, bool cursoreVisibile, const Dialetto &dialetto, const Aspetto &aspetto,
              Mostrato &mostrato, std::string &daInviare)
{
    if (!cursoreVisibile && mostrato.cursoreVisibile != 0 && dialetto.cursoreNascondibile) {
        daInviare += dialetto.nascondiCursore;
        mostrato.cursoreVisibile = 0;
    }
    if (!mostrato.noto || mostrato.pulizie != voluta.pulizie) {
        // Clear in the colours of the model's last clear, so that a larger
        // terminal is that colour beyond the grid too; before any clear,
        // in the terminal's own colours. A terminal that clears in its own
        // colours whatever the colours in force gets every cell sent.
        const int pulizia = voluta.pulizie > 0 ? voluta.attributoPulizia : predefiniti;
        mostrato.attributo = -2; // whatever it was, set it
        ImpostaColori(mostrato, daInviare, pulizia, dialetto, aspetto);
        daInviare += dialetto.pulisci;
        const bool pulitaComeVoluta = dialetto.cancellaAColori && Stile(pulizia, dialetto, aspetto) != inversi;
        // A terminal that cannot clear shows what it showed, the cursor
        // where it was: every cell is sent.
        const bool pulita = !dialetto.pulisci.empty();
        std::fill(&mostrato.celle[0][0], &mostrato.celle[0][0] + righeSchermo * colonneSchermo,
                  pulita ? Cella{' ', pulitaComeVoluta ? pulizia : predefiniti} : Cella{'\0', predefiniti});
        // Rows not written to since the model's clear are what the terminal now shows.
        for (int r = 0; r < righeSchermo; ++r)
            mostrato.vistaRiga[r] = pulita && pulitaComeVoluta && voluta.scrittaRiga[r] == voluta.scritturaPulizia
                                        ? voluta.scritturaPulizia
                                        : 0;
        mostrato.rigaCursore = mostrato.colonnaCursore = pulita ? 0 : -1;
        mostrato.noto = true;
        mostrato.pulizie = voluta.pulizie;
    }
    for (int r = 0; r < righeSchermo; ++r) {
        if (mostrato.vistaRiga[r] == voluta.scrittaRiga[r] && voluta.scrittaRiga[r] != 0)
            continue; // not written to since it was sent
        mostrato.vistaRiga[r] = voluta.scrittaRiga[r];
        SequenzeRiga(Fila{voluta.celle[r], mostrato.celle[r], r}, mostrato, dialetto, aspetto, daInviare);
    }
    if (cursoreVisibile) {
        Vai(mostrato, dialetto, daInviare, std::clamp(voluta.rigaCursore, 0, righeSchermo - 1),
            std::clamp(voluta.colonnaCursore, 0, colonneSchermo - 1));
        if (mostrato.cursoreVisibile != 1 && dialetto.cursoreNascondibile) {
            daInviare += dialetto.mostraCursore;
            mostrato.cursoreVisibile = 1;
        }
    }
}

namespace {

const int fuoriBlocchi = -1;
const int ogniCella = -2; // the row whole, blocks or not

// The block that cell (r, c) belongs to: the first declared that holds it,
// or fuoriBlocchi.
int BloccoDi(const Griglia &voluta, int r, int c)
{
    for (std::size_t n = 0; n < voluta.blocchi.size(); ++n) {
        const Blocco &b = voluta.blocchi[n];
        if (r >= b.alto && r < b.alto + b.righe && c >= b.sinistra && c < b.sinistra + b.colonne)
            return static_cast<int>(n);
    }
    return fuoriBlocchi;
}

// The text columns of row r that belong to `blocco`, at their columns, the
// others and frame glyphs as blanks, trailing blanks gone.
std::string Testo(const Griglia &voluta, int r, bool utf8, const Aspetto &aspetto, int blocco)
{
    std::string testo;
    for (int c = aspetto.primaColonna; c < aspetto.primaColonna + aspetto.colonne; ++c) {
        const char byte = voluta.celle[r][c].byte;
        if (aspetto.cornice.find(byte) != std::string::npos ||
            (blocco != ogniCella && BloccoDi(voluta, r, c) != blocco))
            testo += ' ';
        else
            AggiungiGlifo(testo, byte, utf8);
    }
    testo.erase(testo.find_last_not_of(' ') + 1);
    return testo;
}

// A line as the readers take it: row r's cells of one block, or those
// outside every block.
struct Pezzo {
    int r;
    int blocco;
};

// The lines of the rows written to since `viste`, in reading order, and
// the rows recorded as seen. Row by row, each row's text outside the
// blocks; at a block's first row, after that, the block whole (when any of
// its rows was written to), row by row; blocks that start on one row in the
// order declared. The prompt's row is left out.
std::vector<Pezzo> InOrdine(const Griglia &voluta, unsigned long (&viste)[righeSchermo], const Aspetto &aspetto)
{
    bool scritta[righeSchermo] = {};
    for (int r = 0; r < righeSchermo; ++r) {
        scritta[r] = viste[r] != voluta.scrittaRiga[r];
        viste[r] = voluta.scrittaRiga[r];
    }
    // A block's rows on the screen.
    const auto prima = [](const Blocco &b) { return std::max(b.alto, 0); };
    const auto dopo = [](const Blocco &b) { return std::min(b.alto + b.righe, righeSchermo); };
    std::vector<Pezzo> pezzi;
    for (int r = 0; r < righeSchermo; ++r) {
        if (scritta[r] && r != aspetto.rigaPrompt)
            pezzi.push_back({r, fuoriBlocchi});
        for (int n = 0; n < static_cast<int>(voluta.blocchi.size()); ++n) {
            const Blocco &b = voluta.blocchi[static_cast<std::size_t>(n)];
            if (prima(b) != r || dopo(b) <= r || std::find(scritta + r, scritta + dopo(b), true) == scritta + dopo(b))
                continue;
            for (int rg = prima(b); rg < dopo(b); ++rg)
                if (rg != aspetto.rigaPrompt)
                    pezzi.push_back({rg, n});
        }
    }
    return pezzi;
}

} // namespace

void RigheSemplici(const Griglia &voluta, unsigned long (&viste)[righeSchermo], bool utf8, const Aspetto &aspetto,
                   std::string &daInviare)
{
    for (const Pezzo &pezzo : InOrdine(voluta, viste, aspetto)) {
        const std::string testo = Testo(voluta, pezzo.r, utf8, aspetto, pezzo.blocco);
        if (!testo.empty())
            daInviare += testo + "\n";
    }
}

void AnnunciaRighe(const Griglia &voluta, unsigned long (&viste)[righeSchermo], const Aspetto &aspetto,
                   std::string &righe, std::string &allerte)
{
    bool cambiate = false;
    for (const Pezzo &pezzo : InOrdine(voluta, viste, aspetto)) {
        const std::string testo = Testo(voluta, pezzo.r, true, aspetto, pezzo.blocco);
        if (testo.empty())
            continue;
        cambiate = true;
        righe += testo + "\n";
        for (int c = aspetto.primaColonna; c < aspetto.primaColonna + aspetto.colonne; ++c) {
            const Cella &cella = voluta.celle[pezzo.r][c];
            if (cella.byte != ' ' && cella.attributo == aspetto.attributoAllerta &&
                BloccoDi(voluta, pezzo.r, c) == pezzo.blocco) {
                allerte += testo + "\n";
                break;
            }
        }
    }
    if (cambiate && aspetto.rigaPrompt >= 0)
        righe += RigaPrompt(voluta, true, aspetto);
}

std::string RigaPrompt(const Griglia &voluta, bool utf8, const Aspetto &aspetto)
{
    return Testo(voluta, aspetto.rigaPrompt, utf8, aspetto, ogniCella) + "\n";
}

void LineaDiCelle(const Cella *celle, int quante, const Dialetto &dialetto, const Aspetto &aspetto,
                  std::string &daInviare)
{
    int attributo = predefiniti; // each line starts, and ends, in the terminal's own colours
    for (int c = 0; c < quante; ++c) {
        if (Stile(celle[c].attributo, dialetto, aspetto) != attributo) {
            Mostrato colori;
            colori.attributo = attributo;
            ImpostaColori(colori, daInviare, celle[c].attributo, dialetto, aspetto);
            attributo = colori.attributo;
        }
        AggiungiGlifo(daInviare, celle[c].byte, dialetto.utf8);
    }
    if (attributo != predefiniti)
        daInviare += dialetto.predefiniti;
    daInviare += '\n';
}

std::string RigaMessaggio(const Aspetto &aspetto, std::string_view testo)
{
    return aspetto.nome + ": " + std::string(testo);
}

std::string TestoLeggibile(const Aspetto &aspetto, std::string_view testo, bool utf8)
{
    std::string leggibile(testo);
    if (utf8)
        return leggibile;
    for (const auto &[lettera, senza] : aspetto.senzaUtf8)
        for (std::size_t dove = leggibile.find(lettera); dove != std::string::npos;
             dove = leggibile.find(lettera, dove + senza.size()))
            leggibile.replace(dove, lettera.size(), senza);
    return leggibile;
}

namespace {

// `modello` with the size in place of "{ora}".
std::string ConMisure(const std::string &modello, int colonne, int righe)
{
    std::string testo = modello;
    const std::size_t dove = testo.find("{ora}");
    if (dove != std::string::npos)
        testo.replace(dove, 5, std::to_string(colonne) + "x" + std::to_string(righe));
    return testo;
}

} // namespace

std::string RigaTroppoPiccolo(const Aspetto &aspetto, int colonne, int righe)
{
    const std::string lunga = RigaMessaggio(aspetto, ConMisure(aspetto.troppoPiccolo, colonne, righe));
    // The longest of these that fits, saying how to quit if it can.
    const std::string breve = ConMisure(aspetto.troppoPiccoloBreve, colonne, righe);
    const std::string minima = ConMisure(aspetto.troppoPiccoloMinimo, colonne, righe);
    for (const std::string &testo : {lunga + aspetto.comeUscire, breve + aspetto.comeUscire, breve, minima})
        if (static_cast<int>(testo.size()) <= colonne)
            return testo;
    return {};
}
