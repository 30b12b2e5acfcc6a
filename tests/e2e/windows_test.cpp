// What only the Windows program (under Wine) is asked.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <fstream>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// The status a Windows program has after Ctrl-C, STATUS_CONTROL_C_EXIT,
// which Wine hands the shell as its low byte.
const int statoCtrlC = 0xC000013A & 0xFF;

// The same seed plays the same tournament on Linux and on Windows: the
// Windows program (under Wine) writes to a pipe the very bytes of plain
// lines the Linux program writes under a UTF-8 locale, every line ended
// with CR LF instead of LF.
TEST(WindowsNotATerminal, WindowsPrintsTheLinuxBytesWithCrLf)
{
    // Every stage, one shown again, refusals before their turn.
    const std::string partita = "printf '3 1 3 2 3 1 0\\n' | ";
    for (const char *seme : {"1", "2026", "1767225600"}) {
        SCOPED_TRACE(std::string("seed ") + seme);
        const auto [righeLinux, statoLinux] =
            InUnaPipe(partita + "LANG=C.UTF-8 LC_ALL=C.UTF-8 " TORNEO_BINARY " --seed " + seme, false);
        const auto [righeExe, statoExe] = InUnaPipe(partita + eseguibile + " --seed " + seme, false);
        ASSERT_EQ(statoLinux, 0);
        EXPECT_EQ(statoExe, 0);
        EXPECT_NE(righeLinux.find("(speriamo che cos\u00EC l'ITALIA"), std::string::npos) << "UTF-8";
        std::string crlf;
        for (char byte : righeLinux) {
            if (byte == '\n')
                crlf += '\r';
            crlf += byte;
        }
        EXPECT_EQ(righeExe, crlf);
    }
}

// The Windows program's --help tells what it does: Ctrl-Z ends the input at
// the start of a line, as in cmd, rather than suspending; the guide for
// players is LEGGIMI.txt, not a man page.
TEST(WindowsCommandLine, HelpTellsWhatTheWindowsProgramDoes)
{
    const Esito esito = Esegui("--help");
    EXPECT_EQ(esito.stato, 0);
    EXPECT_NE(esito.uscita.find("Ctrl-Z o Ctrl-D su riga\nvuota esce"), std::string::npos) << esito.uscita;
    EXPECT_NE(esito.uscita.find("LEGGIMI.txt"), std::string::npos);
    EXPECT_EQ(esito.uscita.find("sospende"), std::string::npos);
    EXPECT_EQ(esito.uscita.find("man "), std::string::npos);
}

// NO_COLOR: the screen in the console's own colours, and in reverse video
// (Wine's console sends it as black on light grey) the cells the game needs
// seen: the banner, the caption rows, the notice.
TEST(WindowsRealTerminal, NoColorDrawsInTheConsolesOwnColours)
{
    Terminale terminale("NO_COLOR=1 " + programma);
    const Schermata s = Avvia(terminale);
    ASSERT_EQ(s.celle.size(), 27u);
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(s.Testo(r), SchermataAttesa()[r]) << "row " << r;
        for (int c = 0; c < 80; ++c) {
            const reale::Cella &cella = s.celle[r][c];
            const int attributo = AttributoAtteso(r, c);
            const bool inverso = attributo == 0xED || attributo == 0xF1;
            if (cella.sfondo == reale::ignoto)
                continue; // a trailing blank tmux left out
            EXPECT_EQ(cella.sfondo, inverso ? 7 : -1) << "row " << r << ", column " << c;
            if (cella.glifo != " ") {
                EXPECT_EQ(cella.primoPiano, inverso ? 0 : -1) << "row " << r << ", column " << c;
            }
        }
    }
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// Ctrl-C stops a long --simula: the figures of the tournaments played so
// far, and Ctrl-C's status, as the game ends with it.
TEST(WindowsRealTerminal, CtrlCStopsASimulationWithTheFiguresSoFar)
{
    Terminale terminale(eseguibile + " --simula 1000000000 --seed 7", 100, 40);
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(0).find("mln/s") != std::string::npos; },
        "the progress line with its rate");
    terminale.Tasto("C-c");
    EXPECT_EQ(terminale.StatoAllaFine(), statoCtrlC);
    const Schermata s = terminale.Leggi();
    int titolo = -1;
    for (int r = 0; r < static_cast<int>(s.celle.size()) && titolo < 0; ++r)
        if (s.Testo(r).find("Interrotto dopo ") != std::string::npos)
            titolo = r;
    ASSERT_GE(titolo, 0) << s.Disegno();
    EXPECT_NE(s.Testo(titolo).find(" tornei su 1.000.000.000 (seme 7)"), std::string::npos) << s.Testo(titolo);
    EXPECT_EQ(s.Testo(titolo + 7).substr(0, 6), "ITALIA") << s.Disegno();
}

// The notice of a stage asked for out of order lasts about two and a half
// seconds, and a whole game plays after it: as built, and with tones that
// never end (Beep on a sound device that hangs), which must hold neither.
struct Programma {
    const char *nome;
    bool toniBloccati;
};

void PrintTo(const Programma &programma, std::ostream *dove) { *dove << programma.nome; }

class Notice : public ::testing::TestWithParam<Programma> {};

TEST_P(Notice, EndsOnTimeAndAWholeGameFollows)
{
    std::string comando = programma;
    if (GetParam().toniBloccati) {
        // The same program on the tests' seam, next to the one built.
        ASSERT_TRUE(std::ifstream(TORNEO_WINDOWS_PILOTATO).good())
            << TORNEO_WINDOWS_PILOTATO << " missing: build the mingw preset";
        comando = "TORNEO_TONO_BLOCCATO=1 " + eseguibile.substr(0, eseguibile.rfind(' ') + 1) +
                  TORNEO_WINDOWS_PILOTATO " --seed 2026";
    }
    Terminale terminale(utf8 + comando);
    Avvia(terminale);
    const auto inizio = std::chrono::steady_clock::now();
    terminale.Digita("2");
    terminale.Tasto("Enter");
    const std::string avviso = " PRIMA occorre fare i QUARTI di FINALE !  ";
    Attendi(
        terminale, [&](const Schermata &s) { return s.Testo(21, 6, static_cast<int>(avviso.size())) == avviso; },
        "the notice");
    // A notice that waited for a tone that hangs would never go; how soon
    // after its two and a half seconds it goes is the machine's, not the
    // program's.
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21) == RigaInterna("") && s.cursoreVisibile; },
        "the notice gone", std::chrono::seconds(10));
    EXPECT_GE(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(2400));

    Scegli(terminale, "1", " QUARTI di FINALE ");
    Scegli(terminale, "2", " SEMIFINALI ");
    const Schermata vistaFinale = Scegli(terminale, "3", "   < < <  FINALE  > > >   ");
    EXPECT_NE(vistaFinale.Testo(12).find(" VINCE il Torneo 'LA GRAN ROCCA' !"), std::string::npos)
        << vistaFinale.Disegno();
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowsRealTerminal, Notice,
                         ::testing::Values(Programma{"AsBuilt", false}, Programma{"ToneThatHangs", true}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
} // namespace e2e
