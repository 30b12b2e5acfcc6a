// Each terminal spoken to in its own terminfo entry's words: a whole game's
// bytes hold only sequences the entry declares, show the game on the
// terminal, and never scroll a terminal that wraps at once.
#include "console/schermo.h"
#include "menu.h"
#include "simulazione.h"
#include "terminale/campo.h"
#include "terminale/glifi.h"
#include "terminale/presenta.h"
#include "terminale/terminfo.h"
#include "tests/emulatore.h"
#include "tests/partita_a_caso.h"
#include "tests/sessione_memoria.h"
#include "tests/voce_dichiarata.h"
#include "tests/voci_compilate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A random game of seed `seme` presented to `dialetto` at every update,
// each update handed to `aggiornato` too; then the terminal given back.
// Where `dimentica` says so before an update, what the terminal shows is
// forgotten first, as after Ctrl-L.
std::string Partita(unsigned seme, const Dialetto &dialetto,
                    const std::function<void(const std::string &, bool)> &aggiornato = nullptr,
                    const std::function<bool()> &dimentica = nullptr)
{
    PartitaACaso(seme);
    Mostrato mostrato;
    const Aspetto aspetto = AspettoSchermo();
    std::string tutto;
    const auto aggiorna = [&](bool cursore) {
        if (dimentica && dimentica())
            Dimentica(mostrato);
        std::string bytes;
        Presenta(griglia, cursore, dialetto, aspetto, mostrato, bytes);
        tutto += bytes;
        if (aggiornato)
            aggiornato(bytes, cursore);
    };
    memoria::allAggiornamento = [&] { aggiorna(true); };
    memoria::alSuono = [&] { aggiorna(false); };
    Menu(Ingresso());
    Congedo();
    aggiorna(false);
    memoria::allAggiornamento = nullptr;
    memoria::alSuono = nullptr;
    return tutto + Restituzione(dialetto);
}

// Whether `parametri` ("91;104") is a run of the parameters of declared SGR
// sequences ("91", "104"): setaf and setab, say, sent as one.
bool ParametriDichiarati(const std::string &parametri, const std::set<std::string> &dichiarati)
{
    if (parametri.empty())
        return true;
    for (std::size_t fine = parametri.find(';');; fine = parametri.find(';', fine + 1)) {
        const std::string primi = parametri.substr(0, fine);
        if (dichiarati.count(primi) &&
            (fine == std::string::npos || ParametriDichiarati(parametri.substr(fine + 1), dichiarati)))
            return true;
        if (fine == std::string::npos)
            return false;
    }
}

std::string Leggibile(const std::string &sequenza)
{
    std::string testo;
    for (char byte : sequenza) {
        if (byte == '\x1b') {
            testo.append("\\E");
        } else if (static_cast<unsigned char>(byte) < 0x20) {
            testo.push_back('^');
            testo.push_back(static_cast<char>(byte + 64));
        } else {
            testo.push_back(byte);
        }
    }
    return testo;
}

// The first escape sequence of `bytes` that the entry does not declare, as
// a failure; an SGR may join declared parameters, and newlines may be
// allowed (a picture's lines).
void SoloDichiarate(const std::string &bytes, const Dichiarate &dichiarate, bool aCapo = false)
{
    for (const std::string &sequenza : DividiSequenze(bytes)) {
        if ((aCapo && sequenza == "\n") || dichiarate.sequenze.count(sequenza))
            continue;
        const bool sgr = sequenza.size() >= 3 && sequenza.compare(0, 2, "\x1b[") == 0 && sequenza.back() == 'm';
        if (sgr && ParametriDichiarati(sequenza.substr(2, sequenza.size() - 3), dichiarate.parametri))
            continue;
        ADD_FAILURE() << "not in the entry: " << Leggibile(sequenza);
        return;
    }
}

// What the entry declares, and where it takes xterm's private modes
// ("XT") the mode that makes its meta key send Escape (1036, saved, set
// and put back: see CapacitaDi).
Dichiarate DichiarateConXt(const char *term)
{
    Dichiarate dichiarate = DichiarateDa(term);
    if (CapacitaDi(term).dialetto.finestraXterm)
        dichiarate.sequenze.insert({"\x1b[?1036s", "\x1b[?1036h", "\x1b[?1036r"});
    return dichiarate;
}

struct Voce {
    const char *term;
    bool emulabile; // libvterm reads its sequences as the terminal does, with colours
};

TEST(TerminalEntries, AGameSendsOnlyWhatTheEntryDeclaresAndShowsTheModel)
{
    const Voce voci[] = {
        {"xterm-256color", true}, {"xterm-16color", true}, {"xterm-color", true}, {"rxvt-unicode-256color", true},
        {"linux", true},          {"vt100", false},        {"sun", false},        {"ansi", false},
    };
    for (const Voce &voce : voci) {
        SCOPED_TRACE(voce.term);
        Capacita capacita = CapacitaDi(voce.term);
        capacita.dialetto.utf8 = true;
        const Dichiarate dichiarate = DichiarateConXt(voce.term);
        ASSERT_FALSE(dichiarate.sequenze.empty()) << "no entry";
        Emulatore emulatore;
        int aggiornamenti = 0;
        const std::string bytes = Partita(11, capacita.dialetto, [&](const std::string &aggiornamento, bool cursore) {
            ++aggiornamenti;
            if (!voce.emulabile || ::testing::Test::HasFailure())
                return;
            emulatore.Ricevi(aggiornamento);
            EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, capacita.dialetto, cursore))
                << "after update " << aggiornamenti;
        });
        SoloDichiarate(bytes, dichiarate);
    }
}

// Every entry of the terminfo database whose colours are RGB values: a
// game shows the screen in the VGA palette, as the Windows console and the
// page do, in sequences the entry declares. Sent a palette index (15 for
// bright white) such an entry would show it as RGB(0, 0, 15).
TEST(TerminalEntries, DirectColourEntriesShowTheVgaPalette)
{
    std::set<std::string> voci;
    for (const char *cartella : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
        std::error_code errore;
        for (const auto &file : std::filesystem::recursive_directory_iterator(cartella, errore))
            if (file.is_regular_file() && file.path().filename().string().find('+') == std::string::npos)
                voci.insert(file.path().filename().string());
    }
    std::vector<std::string> dirette;
    for (const std::string &voce : voci)
        if (CapacitaDi(voce.c_str()).dialetto.rgb)
            dirette.push_back(voce);
    for (const char *attesa : {"xterm-direct", "xterm-direct2", "kitty-direct", "vte-direct", "tmux-direct"})
        EXPECT_NE(std::find(dirette.begin(), dirette.end(), attesa), dirette.end()) << attesa;
    for (const std::string &voce : dirette) {
        SCOPED_TRACE(voce);
        Capacita capacita = CapacitaDi(voce.c_str());
        capacita.dialetto.utf8 = true;
        EXPECT_EQ(capacita.dialetto.colori, 16);
        const Dichiarate dichiarate = DichiarateConXt(voce.c_str());
        Emulatore emulatore;
        const std::string bytes = Partita(11, capacita.dialetto, [&](const std::string &aggiornamento, bool cursore) {
            if (::testing::Test::HasFailure())
                return;
            // libvterm misreads the empty colour space of ITU's form
            // (38:2::r:g:b, which xterm-direct uses) by one place: it is
            // given the form without it, which it reads right.
            std::string letto = aggiornamento;
            for (std::size_t dove = letto.find(":2::"); dove != std::string::npos; dove = letto.find(":2::", dove))
                letto.erase(dove + 2, 1);
            emulatore.Ricevi(letto);
            EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, capacita.dialetto, cursore));
        });
        SoloDichiarate(bytes, dichiarate);
    }
}

// --simula's picture on a terminal, in the entry's own words: only
// sequences it declares, and the cells in the colours of the game's screen
// (the same map: sixteen colours, eight with bold, RGB, or none); without
// colours, the bars still tell played from exact, by glyph.
TEST(TerminalEntries, TheSimulationsPictureSpeaksEachEntry)
{
    Conteggi conteggi;
    conteggi.tornei = 1000;
    const Probabilita esatte = ProbabilitaEsatte();
    for (int numero = 1; numero <= 8; ++numero)
        conteggi.vince[numero] = static_cast<std::uint64_t>(esatte.vince[numero] * 1000 + (numero % 3) * 10);
    for (const char *voce : {"xterm-256color", "xterm-direct", "vt100", "linux", "xterm-mono"}) {
        SCOPED_TRACE(voce);
        Capacita capacita = CapacitaDi(voce);
        capacita.dialetto.utf8 = true;
        const bool colori = capacita.dialetto.colori > 0;
        const Aspetto aspetto = AspettoSchermo();
        const std::vector<std::vector<Cella>> quadro = Quadro(conteggi, esatte, colori);
        std::string bytes;
        for (const std::vector<Cella> &fila : quadro)
            LineaDiCelle(fila.data(), static_cast<int>(fila.size()), capacita.dialetto, aspetto, bytes);
        const Dichiarate dichiarate = DichiarateConXt(voce);
        SoloDichiarate(bytes, dichiarate, true);
        // Replayed, each cell shows its glyph in its attribute's colours.
        std::string letto;
        for (char byte : bytes) {
            if (byte == '\n')
                letto += '\r';
            letto += byte;
        }
        for (std::size_t dove = letto.find(":2::"); dove != std::string::npos; dove = letto.find(":2::", dove))
            letto.erase(dove + 2, 1); // libvterm's reading of ITU's form (see above)
        Emulatore emulatore(static_cast<int>(quadro.size()) + 1, 80);
        emulatore.Ricevi(letto);
        const bool otto = capacita.dialetto.colori == 8;
        for (int r = 0; r < static_cast<int>(quadro.size()); ++r)
            for (int c = 0; c < static_cast<int>(quadro[static_cast<std::size_t>(r)].size()); ++c) {
                const Cella &cella = quadro[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const Emulatore::Cella vista = emulatore.Leggi(r, c);
                const std::string_view glifo = Glifo(cella.byte, true);
                ASSERT_EQ(vista.glifo, glifo.empty() ? std::string(1, cella.byte) : std::string(glifo))
                    << r << ", " << c;
                const int primoPiano = IndiceColore(cella.attributo & (otto ? 0x07 : 0x0F));
                const int sfondo = IndiceColore((cella.attributo >> 4) & (otto ? 0x07 : 0x0F));
                if (!colori) {
                    // The caller's reverse video, or the terminal's own colours.
                    EXPECT_EQ(vista.inverso, aspetto.inversi.test(static_cast<std::size_t>(cella.attributo)))
                        << r << ", " << c;
                    EXPECT_TRUE(vista.primoPiano == -1 && vista.sfondo == -1) << r << ", " << c;
                } else if (capacita.dialetto.rgb) {
                    EXPECT_TRUE(RgbVicini(vista.rgbSfondo, RgbVga(sfondo))) << r << ", " << c;
                    if (cella.byte != ' ') {
                        EXPECT_TRUE(RgbVicini(vista.rgbPrimoPiano, RgbVga(primoPiano))) << r << ", " << c;
                    }
                } else {
                    EXPECT_EQ(vista.sfondo, sfondo) << r << ", " << c;
                    if (cella.byte != ' ') {
                        EXPECT_EQ(vista.primoPiano, primoPiano) << r << ", " << c;
                        EXPECT_EQ(vista.grassetto, otto && (cella.attributo & 0x08)) << r << ", " << c;
                    }
                }
                if (::testing::Test::HasFailure())
                    return;
            }
        for (int numero = 0; numero < 8 && !colori; ++numero) {
            std::set<std::string> glifi;
            for (int c = 17; c < 73; ++c)
                glifi.insert(emulatore.Leggi(3 + numero, c).glifo);
            EXPECT_TRUE(glifi.count("\u2588") && glifi.count("\u2502")) << "team " << numero + 1;
        }
    }
}

// The colours an entry can show, and no others.
TEST(TerminalEntries, ColoursAreTheEntrys)
{
    EXPECT_EQ(CapacitaDi("xterm-16color").dialetto.colori, 16);
    EXPECT_EQ(CapacitaDi("xterm-color").dialetto.colori, 8);
    const std::string bytes = Partita(3, CapacitaDi("xterm-color").dialetto);
    for (const std::string &sequenza : DividiSequenze(bytes)) {
        if (sequenza.back() != 'm')
            continue;
        for (const char *chiaro : {"[10", ";10"})
            EXPECT_EQ(sequenza.find(chiaro), std::string::npos) << "a bright background: " << Leggibile(sequenza);
    }
    const Capacita rxvt = CapacitaDi("rxvt-unicode-256color");
    EXPECT_EQ(rxvt.dialetto.primoPiano[9], "\x1b[38;5;9m") << "its entry's own form";
}

// Points TERMINFO at the test's entries while it lives.
struct ConVociDiProva {
    ConVociDiProva() { setenv("TERMINFO", voci.cartella.c_str(), 1); }
    ~ConVociDiProva() { unsetenv("TERMINFO"); }
    const VociCompilate voci{VociDiProva()};
};

TEST(TerminalEntries, AnEntryThatCannotBeUsedIsAnUnknownTerm)
{
    const ConVociDiProva voci;
    const Dialetto xterm;
    for (const char *term : {"prova-s-setaf", "prova-s-cup", "prova-s-printf", "prova-l", "prova-p3", "prova-lunga"}) {
        SCOPED_TRACE(term);
        const Capacita capacita = CapacitaDi(term);
        EXPECT_TRUE(capacita.rifiutata);
        EXPECT_TRUE(capacita.indirizzabile);
        EXPECT_EQ(capacita.dialetto.primoPiano, xterm.primoPiano);
        EXPECT_EQ(capacita.dialetto.predefiniti, xterm.predefiniti);
        EXPECT_EQ(Mossa(capacita.dialetto, 3, 7), Mossa(xterm, 3, 7));
    }
    EXPECT_FALSE(CapacitaDi("prova-base").rifiutata);
    EXPECT_FALSE(CapacitaDi("xterm-256color").rifiutata);
    EXPECT_FALSE(CapacitaDi("no-such-terminal").rifiutata) << "not found is no refusal";
}

TEST(TerminalEntries, RareEntriesShowTheGameOnWhateverWasOnTheTerminal)
{
    const ConVociDiProva voci;
    for (const char *term :
         {"prova-base", "prova-costanti", "prova-mossa", "prova-resa", "prova-sgr0", "prova-senza-clear"}) {
        SCOPED_TRACE(term);
        Capacita capacita = CapacitaDi(term);
        ASSERT_FALSE(capacita.rifiutata);
        capacita.dialetto.utf8 = true;
        Emulatore emulatore;
        // Another program's screen: every cell written, in colours, the cursor anywhere.
        const auto scarabocchia = [&emulatore] {
            std::string altro;
            for (int r = 1; r <= righeSchermo; ++r)
                altro += "\x1b[" + std::to_string(r) + "H\x1b[45m" + std::string(colonneSchermo - 1, 'X');
            emulatore.Ricevi(altro + "\x1b[13;40H");
        };
        scarabocchia();
        int aggiornamenti = 0;
        const std::string bytes = Partita(
            11, capacita.dialetto,
            [&](const std::string &aggiornamento, bool cursore) {
                if (::testing::Test::HasFailure())
                    return;
                emulatore.Ricevi(aggiornamento);
                EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, capacita.dialetto, cursore))
                    << "after update " << aggiornamenti;
            },
            [&] {
                if (++aggiornamenti % 7 != 0)
                    return false;
                scarabocchia();
                return true;
            });
        SoloDichiarate(bytes, DichiarateConXt(term));
    }
    // Each give-back whole, however long.
    const Capacita resa = CapacitaDi("prova-resa");
    EXPECT_GT(resa.dialetto.schermoNormale.size(), 128u);
    EXPECT_NE(Restituzione(resa.dialetto).find(resa.dialetto.schermoNormale), std::string::npos);
    EXPECT_GT(Mossa(CapacitaDi("prova-mossa").dialetto, 26, 79).size(), 255u);
}

// Alt with a key: where the entry switches the meta key's eighth bit and
// takes xterm's private modes, taking the terminal switches it off and
// Escape on (xterm's mode 1036, saved), and every give-back puts both
// back.
TEST(TerminalEntries, TheMetaKeySendsEscapeWhereTheEntrySwitchesIt)
{
    struct Caso {
        const char *term;
        bool commuta;
    };
    for (const Caso &caso : {Caso{"xterm", true}, Caso{"xterm-256color", true}, Caso{"mlterm", true},
                             Caso{"st-256color", false}, Caso{"rxvt-unicode-256color", false},
                             Caso{"xterm-kitty", false}, Caso{"linux", false}, Caso{"no-such-terminal", false}}) {
        SCOPED_TRACE(caso.term);
        const Dialetto dialetto = CapacitaDi(caso.term).dialetto;
        const std::string presa = Presa(dialetto);
        const std::string resa = Restituzione(dialetto);
        EXPECT_EQ(presa.find("\x1b[?1034l\x1b[?1036s\x1b[?1036h") != std::string::npos, caso.commuta)
            << Leggibile(presa);
        EXPECT_EQ(resa.find("\x1b[?1036r\x1b[?1034h") != std::string::npos, caso.commuta) << Leggibile(resa);
        EXPECT_EQ(presa.find(dialetto.schermoAlternativo), 0u);
    }
}

// An 8-colour entry (xterm, the Linux console, mlterm) shows every cell in
// the model's colours folded to its eight: a bright background as its
// normal colour, a bright foreground as its normal colour in bold. The
// judge takes eight from the entry, not from what the program made of it.
TEST(TerminalEntries, EightColourEntriesShowTheirEightColours)
{
    for (const char *term : {"xterm", "linux", "mlterm"}) {
        SCOPED_TRACE(term);
        Capacita capacita = CapacitaDi(term);
        capacita.dialetto.utf8 = true;
        Dialetto otto = capacita.dialetto;
        otto.colori = 8;
        otto.rgb = false;
        Emulatore emulatore;
        int aggiornamenti = 0;
        Partita(7, capacita.dialetto, [&](const std::string &aggiornamento, bool cursore) {
            ++aggiornamenti;
            if (::testing::Test::HasFailure())
                return;
            emulatore.Ricevi(aggiornamento);
            for (int r = 0; r < righeSchermo; ++r)
                for (int c = 0; c < colonneSchermo; ++c) {
                    const int sfondo = emulatore.Leggi(r, c).sfondo;
                    ASSERT_TRUE(sfondo >= 0 && sfondo < 8)
                        << "(" << r << ", " << c << ") on " << sfondo << " after update " << aggiornamenti;
                }
            EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, otto, cursore)) << "after update " << aggiornamenti;
        });
    }
}

// Where the cursor is after each byte a terminal that wraps at once is sent
// (its moves are the ANSI ones): never on the last cell when a glyph is
// written there, which would scroll the screen up a row.
TEST(TerminalEntries, ATerminalThatWrapsAtOnceNeverScrolls)
{
    for (const char *term : {"ansi", "sun", "cygwin"}) {
        SCOPED_TRACE(term);
        Capacita capacita = CapacitaDi(term);
        ASSERT_TRUE(capacita.dialetto.aCapoSubito);
        capacita.dialetto.utf8 = false;
        // Every cell of the last row in the screen's colours, the last one too.
        const std::string bytes = Partita(5, capacita.dialetto);
        int rg = 0;
        int colonna = 0;
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const char byte = bytes[n];
            if (byte == '\x1b' && n + 1 < bytes.size() && bytes[n + 1] == '[') {
                std::size_t fine = n + 2;
                while (fine < bytes.size() && (bytes[fine] < 0x40 || bytes[fine] > 0x7E))
                    ++fine;
                const std::string parametri = bytes.substr(n + 2, fine - n - 2);
                const int primo = parametri.empty() ? 1 : std::atoi(parametri.c_str());
                if (bytes[fine] == 'H') {
                    const std::size_t puntoEVirgola = parametri.find(';');
                    rg = primo - 1;
                    colonna =
                        puntoEVirgola == std::string::npos ? 0 : std::atoi(parametri.c_str() + puntoEVirgola + 1) - 1;
                } else if (bytes[fine] == 'C') {
                    colonna += primo;
                }
                n = fine;
            } else if (byte == '\x1b') {
                ++n;
            } else if (byte == '\r') {
                colonna = 0;
            } else if (byte == '\f') {
                rg = colonna = 0;
            } else if (static_cast<unsigned char>(byte) >= 0x20) {
                ASSERT_FALSE(rg == righeSchermo - 1 && colonna == colonneSchermo - 1)
                    << "the last cell written at byte " << n;
                if (++colonna == colonneSchermo) {
                    colonna = 0;
                    ++rg;
                }
            }
        }
    }
}

// Without cursor addressing, a terminal gets plain lines; the give-back
// without an alternate screen clears it for the shell.
TEST(TerminalEntries, AddressingAndTheGiveBack)
{
    EXPECT_FALSE(CapacitaDi("glasstty").indirizzabile);
    EXPECT_FALSE(CapacitaDi("dumb").indirizzabile);
    EXPECT_TRUE(CapacitaDi("vt100").indirizzabile);
    EXPECT_TRUE(CapacitaDi("no-such-terminal").indirizzabile);
    const Capacita vt100 = CapacitaDi("vt100");
    const std::string resa = Restituzione(vt100.dialetto);
    EXPECT_EQ(resa.substr(resa.size() - vt100.dialetto.pulisci.size()), vt100.dialetto.pulisci);
    const Capacita xterm = CapacitaDi("xterm-256color");
    EXPECT_EQ(Restituzione(xterm.dialetto).find(xterm.dialetto.pulisci), std::string::npos);
}

// The web page has no terminfo to read: it is spoken to as xterm-256color
// is.
TEST(TerminalEntries, ThePagesTerminalIsXterm256color)
{
    const Dialetto entrata = CapacitaDi("xterm-256color").dialetto;
    const Dialetto pagina = DialettoXterm256();
    EXPECT_EQ(pagina.cancellaAColori, entrata.cancellaAColori);
    EXPECT_EQ(pagina.cancellaCaratteri, entrata.cancellaCaratteri);
    EXPECT_EQ(pagina.colori, entrata.colori);
    EXPECT_EQ(pagina.cursoreNascondibile, entrata.cursoreNascondibile);
    EXPECT_EQ(pagina.aCapoSubito, entrata.aCapoSubito);
    for (const auto &[daPagina, daEntrata] : {std::pair{&pagina.predefiniti, &entrata.predefiniti},
                                              {&pagina.grassetto, &entrata.grassetto},
                                              {&pagina.inverso, &entrata.inverso},
                                              {&pagina.nascondiCursore, &entrata.nascondiCursore},
                                              {&pagina.mostraCursore, &entrata.mostraCursore},
                                              {&pagina.pulisci, &entrata.pulisci},
                                              {&pagina.campanello, &entrata.campanello},
                                              {&pagina.schermoAlternativo, &entrata.schermoAlternativo},
                                              {&pagina.schermoNormale, &entrata.schermoNormale},
                                              {&pagina.aCapo, &entrata.aCapo}})
        EXPECT_EQ(Leggibile(*daPagina), Leggibile(*daEntrata));
    for (int r = 0; r < righeSchermo; ++r)
        for (int c = 0; c < colonneSchermo; ++c)
            ASSERT_EQ(Mossa(pagina, r, c), Mossa(entrata, r, c)) << r << ", " << c;
    EXPECT_EQ(pagina.avanti, entrata.avanti);
    EXPECT_EQ(pagina.cancella, entrata.cancella);
    EXPECT_EQ(pagina.primoPiano, entrata.primoPiano);
    EXPECT_EQ(pagina.sfondo, entrata.sfondo);
}

} // namespace
