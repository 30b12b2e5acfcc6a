// Each terminal is spoken to as its terminfo entry says: the POSIX
// program's alone, since the Windows program writes to a console.
#include "tests/e2e/comune.h"
#include "tests/voci_compilate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <vector>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// GNU screen started from a tmux pane: TMUX is inherited, and TERM is
// screen's own entry, which erases in screen's colours rather than the
// colours in force (no "bce"). Every cell, body blanks included, is right.
TEST(PosixTerminalEntry, GnuScreenInsideTmuxShowsEveryCell)
{
    if (std::system("command -v screen > /dev/null") != 0)
        GTEST_SKIP() << "needs GNU screen";
    Terminale terminale("TMUX=/tmp/tmux-0/default,1,0 TERM=xterm-256color screen -q env " + utf8 + programma);
    ControllaSchermo(Avvia(terminale), SchermataAttesa());
    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    for (int r = 8; r <= 20; ++r)
        for (int c = 0; c < 80; ++c)
            EXPECT_TRUE(StessiColori(gironi.celle[r][c], 0x9F)) << "row " << r << ", column " << c;
    terminale.Digita("0");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(0).find("\u2500") == std::string::npos; }, "screen's end");
}

// The Linux console's function keys (ESC [ [ A...), its cursor keys, and a
// mouse report from a terminal left in X10 mouse mode type nothing.
TEST(PosixTerminalEntry, LinuxConsoleKeysAndMouseReportsTypeNothing)
{
    Terminale terminale("TERM=linux " + utf8 + programma);
    Avvia(terminale);
    const std::vector<std::string> tasti = {"\x1b[[A",  "\x1b[[B",  "\x1b[[C",  "\x1b[[D",  "\x1b[[E",  "\x1b[17~",
                                            "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~",
                                            "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D",   "\x1b[M !!"};
    // Six digits with keys between them: anything a key typed would show
    // among the field's last six characters.
    for (std::size_t da = 0; da < tasti.size(); da += 5) {
        std::string battuta = "1";
        for (std::size_t n = 0; n < 5; ++n)
            battuta += tasti[(da + n) % tasti.size()] + std::to_string(n + 2);
        terminale.Invia(battuta);
        Attendi(
            terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "123456" && s.colonnaCursore == 78; },
            "the six digits alone in the field");
        terminale.Tasto("C-u");
        Attendi(
            terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "      "; }, "the field empty");
    }
    terminale.Invia("\x1b[[A1\r");
    AttendiVista(terminale, " QUARTI di FINALE ");
    terminale.Invia("\x1b[M !!2\r");
    AttendiVista(terminale, " SEMIFINALI ");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// The SGR sequences of `bytes` that set a colour.
std::vector<std::string> Colori(const std::string &bytes)
{
    std::vector<std::string> trovati;
    for (std::size_t n = bytes.find("\x1b["); n != std::string::npos; n = bytes.find("\x1b[", n + 1)) {
        std::size_t fine = n + 2;
        while (fine < bytes.size() && ((bytes[fine] >= '0' && bytes[fine] <= '9') || bytes[fine] == ';'))
            ++fine;
        if (fine == bytes.size() || bytes[fine] != 'm')
            continue;
        std::stringstream parametri(bytes.substr(n + 2, fine - n - 2));
        for (std::string parametro; std::getline(parametri, parametro, ';');)
            if (!parametro.empty() && std::stoi(parametro) >= 30 && std::stoi(parametro) <= 107)
                trovati.push_back(bytes.substr(n + 1, fine - n));
    }
    return trovati;
}

// A terminal without colours gets none: the banner, caption and notice in
// reverse video.
TEST(PosixTerminalEntry, XtermMonoGetsNoColour)
{
    Terminale terminale("TERM=xterm-mono " + utf8 + programma, 80, 27, ":", true);
    ControllaSenzaColori(Avvia(terminale));
    terminale.Digita("2");
    terminale.Tasto("Enter");
    const std::string testo = " PRIMA occorre fare i QUARTI di FINALE !  ";
    const Schermata avviso = Attendi(
        terminale,
        [&](const Schermata &schermata) { return schermata.Testo(21, 6, static_cast<int>(testo.size())) == testo; },
        "the notice");
    for (int c = 6; c < 6 + static_cast<int>(testo.size()); ++c)
        EXPECT_TRUE(avviso.celle[21][c].inverso) << "column " << c;
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21) == RigaInterna(""); }, "the notice gone",
        std::chrono::seconds(10));
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
    const std::string ricevuto = terminale.Ricevuto();
    EXPECT_NE(ricevuto.find("\x1b[0;7m"), std::string::npos);
    EXPECT_EQ(Colori(ricevuto), std::vector<std::string>{});
}

// A terminal without an alternate screen is never asked for one, nor to
// hide its cursor.
TEST(PosixTerminalEntry, Vt100GetsNoAlternateScreen)
{
    Terminale terminale("TERM=vt100 " + utf8 + programma, 80, 27, ":", true);
    const Schermata s = Avvia(terminale);
    for (int r = 0; r < 27; ++r)
        EXPECT_EQ(s.Testo(r), SchermataAttesa()[r]) << "row " << r;
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
    const std::string ricevuto = terminale.Ricevuto();
    EXPECT_GT(ricevuto.size(), 2000u);
    for (const char *sequenza : {"\x1b[?1049", "\x1b[?47", "\x1b[?25"})
        EXPECT_EQ(ricevuto.find(sequenza), std::string::npos) << sequenza + 1;
}

// The ways out the give-back tests take: 0, Ctrl-C, SIGTERM; returns once
// the program has ended.
const char *const modiDiUscire[] = {"0", "C-c", "SIGTERM"};

void Esci(Terminale &terminale, const std::string &comeEsce)
{
    if (comeEsce == "0") {
        terminale.Digita("0");
        terminale.Tasto("Enter");
    } else if (comeEsce == "C-c") {
        terminale.Tasto("C-c");
    } else {
        kill(terminale.PidProgramma(), SIGTERM);
    }
    terminale.StatoAllaFine();
}

// Without an alternate screen, every way out leaves the screen as 0 does:
// cleared in the terminal's own colours, the cursor home, so that the
// shell's next line starts on a clean screen.
TEST(PosixTerminalEntry, WithoutAnAlternateScreenEveryWayOutClearsTheScreen)
{
    for (const char *comeEsce : modiDiUscire) {
        SCOPED_TRACE(comeEsce);
        Terminale terminale("TERM=linux " + utf8 + programma, 80, 27, "printf dopo");
        Avvia(terminale);
        Esci(terminale, comeEsce);
        // The shell's own word of a signal ("Terminated"), then the next line.
        const Schermata s = Attendi(
            terminale,
            [](const Schermata &schermata) {
                const std::vector<std::string> righe = Righe(schermata);
                return righe[0] == "dopo" || (righe[0] == "Terminated" && righe[1] == "dopo");
            },
            "the shell's lines at the top of a clear screen");
        const int prima = Righe(s)[0] == "dopo" ? 1 : 2;
        for (int r = prima; r < 27; ++r)
            EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
        for (const auto &fila : s.celle)
            for (const reale::Cella &cella : fila)
                EXPECT_TRUE(cella.sfondo == -1 || cella.sfondo == reale::ignoto) << "a cell in colours";
    }
}

// The tests' own entries (tests/voci_compilate.h), compiled once, and
// the environment that names one of them.
std::string VoceDiProva(const std::string &term)
{
    static const VociCompilate voci(VociDiProva());
    return "TERMINFO=" + voci.cartella + " TERM=" + term + " ";
}

// An entry the program cannot use is an unknown TERM: the game plays in
// the xterm dialect, and standard error tells it once in each run, for
// --help too (whose message goes to the terminal when only standard error
// is one).
TEST(PosixTerminalEntry, AnEntryThatCannotBeUsedIsToldOnceAndTheGamePlays)
{
    const std::string avviso = "torneo: la voce terminfo di TERM non si può usare";
    for (const char *term : {"prova-s-setaf", "prova-s-cup", "prova-lunga"}) {
        SCOPED_TRACE(term);
        const std::string ambiente = VoceDiProva(term) + utf8;
        Terminale terminale(stampaPrima + ambiente + eseguibile + " --help > /dev/null; " + ambiente + programma, 80,
                            27, "printf dopo");
        ControllaSchermo(Avvia(terminale), SchermataAttesa());
        terminale.Digita("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
        ControllaRestituzione(terminale);
        const std::vector<std::string> righe = Righe(terminale.Leggi());
        ASSERT_GE(righe.size(), 4u);
        EXPECT_EQ(righe[1].substr(0, avviso.size()), avviso) << "--help's";
        EXPECT_EQ(righe[2].substr(0, avviso.size()), avviso) << "the game's";
        EXPECT_EQ(righe[3], "dopo");
    }
}

// Entries whose give-back is longer than 128 bytes (its rmcup, its sgr0)
// or whose moves are longer than 255: the screen is right, and every way
// out gives the terminal back whole.
TEST(PosixTerminalEntry, LongStringsShowTheScreenAndGiveTheTerminalBack)
{
    for (const char *term : {"prova-resa", "prova-sgr0", "prova-mossa"})
        for (const char *comeEsce : modiDiUscire) {
            SCOPED_TRACE(std::string(term) + ", " + comeEsce);
            Terminale terminale(stampaPrima + VoceDiProva(term) + utf8 + programma, 80, 27, "printf dopo");
            ControllaSchermo(Avvia(terminale), SchermataAttesa());
            Esci(terminale, comeEsce);
            ControllaRestituzione(terminale);
        }
}

// Where the entry switches the meta key (xterm's does), the program takes
// Alt as Escape and a key from the start, and every way out gives the
// terminal its eighth bit back, a signal's too.
TEST(PosixTerminalEntry, TheMetaKeySendsEscapeWhileTheProgramRuns)
{
    for (const char *comeEsce : {"0", "SIGTERM"}) {
        SCOPED_TRACE(comeEsce);
        Terminale terminale("TERM=xterm " + utf8 + programma, 80, 27, ":", true);
        Avvia(terminale);
        if (std::string(comeEsce) == "0") {
            terminale.Digita("0");
            terminale.Tasto("Enter");
        } else {
            kill(terminale.PidProgramma(), SIGTERM);
        }
        terminale.StatoAllaFine();
        const std::string ricevuto = terminale.Ricevuto();
        const std::size_t spento = ricevuto.find("\x1b[?1034l\x1b[?1036s\x1b[?1036h");
        ASSERT_NE(spento, std::string::npos);
        EXPECT_LT(spento, ricevuto.find("Scegli:")) << "before the first screen";
        const std::size_t acceso = ricevuto.rfind("\x1b[?1036r\x1b[?1034h");
        ASSERT_NE(acceso, std::string::npos) << "given back";
        EXPECT_GT(acceso, ricevuto.rfind("\x1b[?1034l")) << "back on last";
    }
}

// Under `ulimit -n 4` there are no descriptors for the signals' pipe: the
// program says so and plays plain lines, the terminal never taken (no
// sequence sent, its settings untouched); --simula prints plain text.
TEST(PosixTerminalEntry, WithoutAPipeForTheSignalsPlainLines)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime tells readable memory by a pipe of its own, which ulimit -n 4 denies it";
#endif
    const std::string avviso = "torneo: nessuna pipe per i segnali";
    {
        Terminale terminale(stampaPrima + "(ulimit -n 4; exec env " + utf8 + programma + ")", 80, 27, "printf dopo",
                            true);
        Attendi(
            terminale,
            [&](const Schermata &s) {
                const std::vector<std::string> righe = Righe(s);
                return righe[1].substr(0, avviso.size()) == avviso &&
                       std::find_if(righe.begin(), righe.end(), [](const std::string &linea) {
                           return linea.find("Scegli:") != std::string::npos;
                       }) != righe.end();
            },
            "the notice and the prompt's line");
        terminale.Digita("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
        EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
        EXPECT_EQ(terminale.Ricevuto().find('\x1b'), std::string::npos);
    }
    Terminale terminale("(ulimit -n 4; exec env " + utf8 + eseguibile + " --simula 2000 --seed 1)", 80, 27, ":", true);
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
    const std::string ricevuto = terminale.Ricevuto();
    EXPECT_EQ(ricevuto.find(avviso), 0u);
    EXPECT_EQ(ricevuto.find(avviso, 1), std::string::npos) << "once";
    EXPECT_NE(ricevuto.find("2.000 tornei giocati (seme 1)"), std::string::npos);
    EXPECT_EQ(ricevuto.find('\x1b'), std::string::npos);
}

} // namespace
} // namespace e2e
