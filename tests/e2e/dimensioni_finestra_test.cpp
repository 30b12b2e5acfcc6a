// The window's size: too small at start or made so later, a line that says
// so and a wait, the screen back once the window is large enough. A window
// resized while the program runs is the POSIX program's alone: Wine's
// console does not pass a resized terminal on.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <tuple>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// The one line a terminal too small for the screen shows.
bool LineaDellaMisura(const Schermata &s) { return !s.celle.empty() && s.Testo(0).find("80x27") != std::string::npos; }

// Too small a terminal, either way, gets one line saying so and a wait;
// large enough again, the game starts.
TEST(PosixRealTerminal, TooSmallATerminalWaitsUntilLargeEnough)
{
    const struct {
        int colonne, righe;
        const char *linea; // the longest that fits
    } casi[] = {
        {70, 20, "almeno 80x27, ora 70x20; Ctrl-C per uscire"},
        {79, 27, "torneo: serve un terminale di almeno 80x27 (ora 79x27); Ctrl-C per uscire"},
        {80, 26, "torneo: serve un terminale di almeno 80x27 (ora 80x26); Ctrl-C per uscire"},
        {20, 5, "80x27, ora 20x5"}, // no size cut
    };
    for (const auto &[colonne, righe, linea] : casi) {
        SCOPED_TRACE(linea);
        Terminale terminale(utf8 + programma, colonne, righe);
        const Schermata s = Attendi(terminale, LineaDellaMisura, "the line about the size");
        EXPECT_EQ(Taglia(s.Testo(0)), linea);
        for (int r = 1; r < righe; ++r)
            EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
        terminale.Dimensioni(80, 27);
        ControllaSchermo(Avvia(terminale), SchermataAttesa());
        terminale.Digita("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
    }
}

// Too small at start, the terminal is asked for 80x27 (by the POSIX
// program); tmux cannot resize its pane that way, so the line stays.
// A window too small at the start is asked to grow, where its terminal's
// entry says it takes xterm's window operations: never narrower or shorter
// than it is, and put back at the end. Other terminals are not asked.
TEST(PosixRealTerminal, TooSmallAtStartAsksForTheSizeAndPutsItBack)
{
    const struct {
        const char *term;
        int colonne, righe;
        const char *chiesta, *resa; // empty: not asked
    } casi[] = {
        {"xterm-256color", 80, 24, "\x1b[8;27;80t", "\x1b[8;24;80t"},
        {"xterm-256color", 200, 24, "\x1b[8;27;200t", "\x1b[8;24;200t"},
        {"screen", 80, 24, "", ""},
        {"vt52", 80, 24, "", ""},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(std::string(caso.term) + " " + std::to_string(caso.colonne));
        Terminale terminale(utf8 + "TERM=" + caso.term + " " + programma, caso.colonne, caso.righe, ":", true);
        Attendi(terminale, LineaDellaMisura, "the line about the size");
        AttendiLettura(terminale);
        terminale.Tasto("C-c");
        EXPECT_EQ(terminale.StatoAllaFine(), 128 + SIGINT);
        const std::string ricevuto = terminale.Ricevuto();
        if (*caso.chiesta == '\0') {
            EXPECT_EQ(ricevuto.find("\x1b[8;"), std::string::npos) << ricevuto;
            continue;
        }
        const std::size_t chiesta = ricevuto.find(caso.chiesta);
        EXPECT_NE(chiesta, std::string::npos) << ricevuto;
        EXPECT_EQ(ricevuto.find("\x1b[8;"), chiesta) << "asked once";
        EXPECT_NE(ricevuto.find(caso.resa, chiesta), std::string::npos) << "put back at the end";
    }
}

// Started too small, the line fitted to the width and a wait, which Ctrl-D
// ends, the terminal given back.
TEST(RealTerminal, CtrlDEndsTheWaitOfATooSmallTerminal)
{
    for (const auto &[colonne, righe, linea] :
         {std::tuple{80, 24, "torneo: serve un terminale di almeno 80x27 (ora 80x24); Ctrl-C per uscire"},
          std::tuple{40, 10, "almeno 80x27, ora 40x10"}}) {
        SCOPED_TRACE(linea);
        Terminale terminale(stampaPrima + utf8 + programma, colonne, righe, "printf dopo");
        const Schermata s = Attendi(terminale, LineaDellaMisura, "the line about the size");
        EXPECT_EQ(Taglia(s.Testo(0)), linea);
        for (int r = 1; r < righe; ++r)
            EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
        AttendiLettura(terminale);
        terminale.Tasto("C-d");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
        ControllaRestituzione(terminale);
    }
}

// Input that is no keyboard, on a terminal, gets the plain lines, as a pipe
// does: a whole game read from a file would otherwise flash by on the
// alternate screen. The window's size does not matter then.
TEST(RealTerminal, InputFromAFileOnATerminalGivesPlainLines)
{
    for (const auto &[colonne, righe] : {std::pair{80, 27}, std::pair{60, 20}}) {
        SCOPED_TRACE(std::to_string(colonne) + "x" + std::to_string(righe));
        Terminale terminale(stampaPrima + "echo 1 2 3 0 > /tmp/torneo-mosse; " + utf8 + programma +
                                " < /tmp/torneo-mosse",
                            colonne, righe, "printf dopo");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
        const auto contiene = [](const Schermata &t, const std::string &testo) {
            for (int r = 0; r < static_cast<int>(t.celle.size()); ++r)
                if (t.Testo(r).find(testo) != std::string::npos)
                    return true;
            return false;
        };
        const Schermata s = Attendi(
            terminale, [&](const Schermata &t) { return contiene(t, "dopo"); }, "the shell after the program");
        EXPECT_TRUE(contiene(s, "VINCE il Torneo 'LA GRAN ROCCA' !")) << s.Disegno();
        EXPECT_FALSE(contiene(s, "\u2500\u2500\u2500")) << "no frame";
        EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
    }
}

TEST(PosixRealTerminal, ResizingRepaintsAndSigwinchChangesNothingElse)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.Dimensioni(60, 20);
    const Schermata piccolo = Attendi(terminale, LineaDellaMisura, "the line about the size");
    EXPECT_EQ(Taglia(piccolo.Testo(0)), "almeno 80x27, ora 60x20; Ctrl-C per uscire");
    terminale.Dimensioni(80, 27);
    AttendiStessaSchermata(terminale, gironi, "the repaint");
    for (int n = 0; n < 5; ++n)
        ASSERT_EQ(kill(terminale.PidProgramma(), SIGWINCH), 0);
    // The program reads its signals before its keys: once a key typed after
    // them shows, they have been handled.
    terminale.Digita("5");
    Attendi(
        terminale,
        [](const Schermata &schermata) { return schermata.Testo(23, 72, 1) == "5" && schermata.colonnaCursore == 73; },
        "a key after the signals");
    terminale.Tasto("BSpace");
    AttendiStessaSchermata(terminale, gironi, "the screen as it was");
    Scegli(terminale, "2", " SEMIFINALI ");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

} // namespace
} // namespace e2e
