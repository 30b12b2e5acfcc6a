// The console session's rules, on a backend of the tests' own: plain lines
// or a screen, the too-small line and its input filter, the repaints, the
// last update with the give-back, the errors and their messages, the
// stream's progress line and interruptions.
#include "console/schermo.h"
#include "menu.h"
#include "terminale/campo.h"
#include "tests/postazione_finta.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

using finta::Evento;

// Sets (or with nullptr, removes) a variable of the environment.
void Ambiente(const char *nome, const char *valore)
{
#ifdef _WIN32
    _putenv_s(nome, valore ? valore : "");
#else
    if (valore)
        setenv(nome, valore, 1);
    else
        unsetenv(nome);
#endif
}

class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        finta::Azzera();
        AzzeraGriglia();
        AzzeraIngresso();
        DichiaraAspetto(AspettoSchermo());
        Ambiente("NO_COLOR", nullptr);
        Ambiente("TERM", "xterm-256color");
    }
    void TearDown() override { Ambiente("NO_COLOR", nullptr); }

    // A small screen: the frame's top row, a word, the cursor in the field.
    static void Disegna()
    {
        Colore(colSchermo);
        PulisciSchermo();
        gotoRC(0, 1);
        Scrivi(angoloAltoSx);
        Scrivi(riga);
        Scrivi(angoloAltoDx);
        Colore(colTitolo);
        gotoRC(7, 9);
        Scrivi(" SEMIFINALI ");
        Colore(colSchermo);
        gotoRC(23, 72);
    }

    // The status the program would end with, and what it said.
    template <typename F> static finta::Fine Fine(F &&fai)
    {
        try {
            fai();
        } catch (const finta::Fine &fine) {
            return fine;
        }
        ADD_FAILURE() << "the program did not end";
        return {-1, false};
    }

    const Dialetto xterm;
};

// How the screen reaches the console: plain lines wherever there is no
// screen to draw on, or no keyboard to play it with.
TEST_F(Session, PlainLinesOrScreen)
{
    struct Caso {
        const char *nome;
        bool semplice, uscitaSuTerminale, tastiera, prende;
        const char *term;
        bool righe;
    };
    const Caso casi[] = {
        {"a terminal", false, true, true, true, "xterm-256color", false},
        {"--plain", true, true, true, true, "xterm-256color", true},
        {"output to a file", false, false, true, true, "xterm-256color", true},
        {"input from a file", false, true, false, true, "xterm-256color", true},
        {"TERM=dumb", false, true, true, true, "dumb", true},
        {"no screen to be had", false, true, true, false, "xterm-256color", true},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        finta::trovata.uscitaSuTerminale = caso.uscitaSuTerminale;
        finta::trovata.tastiera = caso.tastiera;
        finta::prende = caso.prende;
        Ambiente("TERM", caso.term);
        ASSERT_TRUE(ApriPostazione(caso.semplice));
        Disegna();
        Aggiorna();
        if (caso.righe) {
            EXPECT_EQ(finta::uscita, "        SEMIFINALI\n\n") << "the text inside the frame, then the prompt's row";
            EXPECT_EQ(TastieraTerminale(), false);
        } else {
            EXPECT_EQ(finta::uscita.rfind(xterm.schermoAlternativo, 0), 0u) << "the alternate screen first";
            EXPECT_NE(finta::uscita.find(" SEMIFINALI "), std::string::npos);
            EXPECT_EQ(TastieraTerminale(), true);
        }
    }
}

TEST_F(Session, NoColorShowsTheTerminalsOwnColoursAndReverseVideo)
{
    const std::regex colore("\x1b\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|10[0-7])[;m]");
    for (const char *valore : {"", "1"}) {
        SCOPED_TRACE(std::string("NO_COLOR=") + valore);
        SetUp();
        Ambiente("NO_COLOR", valore);
        ASSERT_TRUE(ApriPostazione(false));
        Disegna();
        Aggiorna();
        const bool senza = *valore != '\0';
        EXPECT_EQ(std::regex_search(finta::uscita, colore), !senza);
        EXPECT_EQ(finta::uscita.find(xterm.inverso + " SEMIFINALI ") != std::string::npos, senza)
            << "the title in reverse video";
    }
}

// Too small: one line that says so, and only the end of input counts; a
// larger window brings the screen back.
TEST_F(Session, TooSmallShowsOneLineAndTakesOnlyCtrlD)
{
    finta::colonne = 79;
    finta::righe = 30;
    ASSERT_TRUE(ApriPostazione(false));
    Disegna();
    Aggiorna();
    EXPECT_NE(finta::uscita.find("torneo: serve un terminale di almeno 80x27 (ora 79x30); Ctrl-C per uscire"),
              std::string::npos);
    EXPECT_EQ(finta::uscita.find("SEMIFINALI"), std::string::npos) << "the screen waits";
    finta::uscita.clear();
    finta::eventi = {finta::Tasti("1\r"), finta::Tasti("2"), finta::Tasti("\x04")};
    char letti[16];
    EXPECT_EQ(LeggiIngresso(letti, sizeof letti, -1), 0) << "digits and Enter go; Ctrl-D is the end";
    EXPECT_TRUE(finta::eventi.empty());

    finta::eventi = {finta::Ridimensiona(100, 40), finta::Tasti("3")};
    EXPECT_EQ(LeggiIngresso(letti, sizeof letti, -1), 1);
    EXPECT_EQ(letti[0], '3');
    EXPECT_NE(finta::uscita.find(" SEMIFINALI "), std::string::npos) << "shown again";
}

// A window of unknown size (0x0, a serial line) is as large as its
// terminal's entry says.
TEST_F(Session, AWindowOfUnknownSizeIsAsTheEntrySays)
{
    for (const int righe : {24, 27}) {
        SCOPED_TRACE(righe);
        SetUp();
        finta::colonne = finta::righe = 0;
        finta::presa.dialetto.colonne = 80;
        finta::presa.dialetto.righe = righe;
        ASSERT_TRUE(ApriPostazione(false));
        Disegna();
        Aggiorna();
        EXPECT_EQ(finta::uscita.find("ora 80x24") != std::string::npos, righe == 24);
        EXPECT_EQ(finta::uscita.find(" SEMIFINALI ") != std::string::npos, righe == 27);
    }
}

// A window too small at the start is asked to grow where the terminal takes
// xterm's window operations: never to less than it has, and put back at
// the end.
TEST_F(Session, AsksASmallWindowToGrowAndPutsItBack)
{
    struct Caso {
        int colonne, righe;
        bool finestraXterm;
        const char *chiesta; // empty: not asked
        const char *resa;
    };
    const Caso casi[] = {
        {80, 24, true, "\x1b[8;27;80t", "\x1b[8;24;80t"},
        {200, 24, true, "\x1b[8;27;200t", "\x1b[8;24;200t"},
        {60, 40, true, "\x1b[8;40;80t", "\x1b[8;40;60t"},
        {80, 24, false, "", ""},
        {120, 40, true, "", ""},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(std::to_string(caso.colonne) + "x" + std::to_string(caso.righe));
        SetUp();
        finta::colonne = caso.colonne;
        finta::righe = caso.righe;
        finta::presa.dialetto.finestraXterm = caso.finestraXterm;
        ASSERT_TRUE(ApriPostazione(false));
        const bool chiesta = *caso.chiesta != '\0';
        EXPECT_EQ(finta::uscita.find(chiesta ? caso.chiesta : "\x1b[8;") != std::string::npos, chiesta);
        Disegna();
        ChiudiPostazione();
        const std::string resa = Restituzione(xterm) + caso.resa;
        EXPECT_EQ(finta::resa, resa);
        EXPECT_EQ(finta::uscita.substr(finta::uscita.size() - resa.size()), resa);
    }
}

TEST_F(Session, AWindowResizedByThePersonKeepsItsSize)
{
    finta::colonne = 80;
    finta::righe = 24;
    ASSERT_TRUE(ApriPostazione(false));
    finta::eventi = {finta::Ridimensiona(80, 27), finta::Ridimensiona(100, 30), finta::Tasti("1")};
    char letti[4];
    LeggiIngresso(letti, sizeof letti, -1);
    EXPECT_EQ(finta::resa, Restituzione(xterm)) << "nothing put back";
}

// After a stop, a resize or Ctrl-L, the whole screen again; a size event
// that brings no new size repaints nothing.
TEST_F(Session, RepaintsOnContinueOnResizeAndOnCtrlL)
{
    struct Caso {
        const char *nome;
        std::deque<Evento> eventi;
        bool ridisegna;
        bool alternativo;
    };
    const Caso casi[] = {
        {"continued", {{Evento::riprende}, finta::Tasti("1\r")}, true, true},
        {"resized", {finta::Ridimensiona(100, 30), finta::Tasti("1\r")}, true, false},
        {"resized unseen", {finta::Ridimensiona(100, 30, false), finta::Tasti("1\r")}, false, false},
        {"the same size", {finta::Ridimensiona(80, 27), finta::Tasti("1\r")}, false, false},
        {"Ctrl-L", {finta::Tasti("\x0c"), finta::Tasti("1\r")}, true, false},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        ASSERT_TRUE(ApriPostazione(false));
        Disegna();
        Aggiorna();
        finta::uscita.clear();
        finta::eventi = caso.eventi;
        std::string linea;
        ASSERT_TRUE(RigaDalCampo(linea));
        EXPECT_EQ(linea, "1");
        EXPECT_EQ(finta::uscita.find(xterm.pulisci + " ") != std::string::npos ||
                      finta::uscita.find(xterm.pulisci) != std::string::npos,
                  caso.ridisegna);
        EXPECT_EQ(finta::uscita.find(" SEMIFINALI ") != std::string::npos, caso.ridisegna);
        EXPECT_EQ(finta::uscita.rfind(xterm.schermoAlternativo, 0) == 0, caso.alternativo);
    }
}

// A window that changes size without an event is looked at now and then.
TEST_F(Session, AWindowThatTellsNothingIsLookedAt)
{
    finta::presa.guardaFinestra = true;
    ASSERT_TRUE(ApriPostazione(false));
    Disegna();
    Aggiorna();
    finta::uscita.clear();
    finta::eventi = {finta::Ridimensiona(70, 27, false), finta::Ridimensiona(80, 27, false), finta::Tasti("1")};
    char letti[4];
    EXPECT_EQ(LeggiIngresso(letti, sizeof letti, -1), 1);
    const std::size_t piccola = finta::uscita.find("ora 70x27");
    EXPECT_NE(piccola, std::string::npos);
    EXPECT_NE(finta::uscita.find(" SEMIFINALI ", piccola), std::string::npos) << "then the screen again";
    for (int limite : finta::attese)
        EXPECT_TRUE(limite >= 0 && limite <= 250) << limite;
}

// The last update goes with the give-back, in one call, once.
TEST_F(Session, LastUpdateGoesWithTheGiveBack)
{
    ASSERT_TRUE(ApriPostazione(false));
    Disegna();
    Aggiorna();
    gotoRC(21, 0);
    Colore(colCongedo);
    PulisciSchermo();
    finta::uscita.clear();
    ChiudiPostazione();
    EXPECT_EQ(finta::rese, 1);
    EXPECT_NE(finta::ultimo.find(xterm.pulisci), std::string::npos) << "the exit screen";
    EXPECT_EQ(finta::resa, Restituzione(xterm));
    EXPECT_EQ(finta::uscita, finta::ultimo + finta::resa);
}

// A console of cells: each update one rectangle, its lines told to a
// screen reader where it has one; the exit screen handed over too where the
// console keeps its screen after the program (a page), and not where it is
// given back at once (the Windows console).
TEST_F(Session, CellsConsoleTellsItsLinesAndKeepsTheExitScreenIfItStays)
{
    for (const bool tiene : {false, true}) {
        SCOPED_TRACE(tiene ? "kept" : "given back");
        SetUp();
        finta::presa.modo = Modo::celle;
        finta::presa.annuncia = true;
        finta::presa.tieneSchermo = tiene;
        ASSERT_TRUE(ApriPostazione(false));
        Disegna();
        Aggiorna();
        ASSERT_EQ(finta::riquadri.size(), 1u);
        ASSERT_EQ(finta::annunci.size(), 1u);
        EXPECT_NE(finta::annunci[0].first.find("SEMIFINALI"), std::string::npos) << finta::annunci[0].first;
        gotoRC(21, 0);
        Colore(colCongedo);
        PulisciSchermo();
        ChiudiPostazione();
        EXPECT_EQ(finta::rese, 1);
        EXPECT_EQ(finta::ultimo, "") << "the last update goes as cells, not bytes";
        ASSERT_EQ(finta::riquadri.size(), tiene ? 2u : 1u);
        if (tiene) {
            const Riquadro &congedo = finta::riquadri[1];
            EXPECT_EQ(congedo.alto, 0);
            EXPECT_EQ(congedo.basso, righeSchermo - 1);
            EXPECT_EQ(congedo.cursoreVisibile, 0);
            for (const CellaConsole &cella : congedo.celle)
                ASSERT_EQ(cella, (CellaConsole{u' ', static_cast<unsigned short>(colCongedo)}));
        }
    }
}

// A read or a write that fails: the console given back, the reason after
// the program's name, status 1.
TEST_F(Session, FailedReadsAndWritesEndWithTheirMessage)
{
    ASSERT_TRUE(ApriPostazione(false));
    Disegna();
    finta::eventi = {{Evento::errore, {}, 0, 0, 21}};
    char letti[4];
    const finta::Fine lettura = Fine([&] { LeggiIngresso(letti, sizeof letti, -1); });
    EXPECT_EQ(lettura.stato, 1);
    EXPECT_EQ(finta::errori, "torneo: errore di lettura: guasto 21\n");
    EXPECT_EQ(finta::rese, 1);

    SetUp();
    ASSERT_TRUE(ApriPostazione(false));
    Disegna();
    finta::guasto = 28;
    const finta::Fine scrittura = Fine([] { Aggiorna(); });
    EXPECT_EQ(scrittura.stato, 1);
    EXPECT_EQ(finta::errori, "torneo: errore di scrittura: guasto 28\n");
}

TEST_F(Session, MessagesStartWithTheProgramsName)
{
    Messaggio("opzione sconosciuta: -x", "prova: torneo --help");
    EXPECT_EQ(finta::errori, "torneo: opzione sconosciuta: -x\nprova: torneo --help\n");
}

// The program's own text, its messages and what it writes as a stream,
// has its accents where text is read as UTF-8, as the motto's ì shows, and
// elsewhere the forms its Aspetto gives.
TEST_F(Session, TheProgramsAccentsAsTheTextIsRead)
{
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "not UTF-8");
        SetUp();
        finta::trovata.dialetto.utf8 = utf8;
        Messaggio("non si può", "finché è lì");
        EXPECT_EQ(finta::errori, utf8 ? "torneo: non si può\nfinché è lì\n" : "torneo: non si puo'\nfinche' e' li'\n");
        ApriFlusso(true);
        ScriviFlusso("più città\n");
        EXPECT_EQ(finta::uscita, utf8 ? "più città\n" : "piu' citta'\n");
    }
}

// The notice's tones ring with the update and take their time, however
// little the tone took.
TEST_F(Session, ToneTakesItsTimeWhateverTheSound)
{
    ASSERT_TRUE(ApriPostazione(false));
    Disegna();
    Tono(6000, 500);
    ASSERT_EQ(finta::toni.size(), 1u);
    EXPECT_NE(finta::uscita.find(xterm.campanello), std::string::npos);
    ASSERT_FALSE(finta::attese.empty());
    EXPECT_GT(finta::attese.front(), 400) << "the rest of the half second";
}

// A stream: the progress line on standard error, kept at its window's
// width and started at its first column; an interruption ends the run
// with the signal's status once what was played is written.
TEST_F(Session, StreamProgressLineFollowsTheWindow)
{
    finta::colonneErrori = 20;
    ApriFlusso(false);
    ASSERT_TRUE(ProgressoFlusso());
    EXPECT_EQ(LarghezzaProgresso(), 19);
    MostraProgresso("\xDB\xB0 abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(finta::progresso, "\r\x1b[J\u2588\u2591 abcdefghijklmnop\r");
    EXPECT_EQ(finta::resa, "\r\x1b[J") << "a stop or a fatal signal takes it off";
    finta::progresso.clear();
    finta::eventi = {finta::Ridimensiona(10, 27), {Evento::interrompe, {}, 0, 0, 15}};
    EXPECT_EQ(AttendiFlusso(200), 0);
    EXPECT_EQ(finta::progresso, "\r\x1b[J\u2588\u2591 abcdef\r") << "the new width";
    EXPECT_EQ(AttendiFlusso(200), 15);
    finta::progresso.clear();
    FineProgresso();
    EXPECT_EQ(finta::progresso, "\r\x1b[J");
    ScriviFlusso("tabella\n");
    const finta::Fine fine = Fine([] { TerminaInterrotta(15); });
    EXPECT_TRUE(fine.interrotta);
    EXPECT_EQ(fine.stato, 128 + 15);
    EXPECT_EQ(finta::uscita, "tabella\n");
}

TEST_F(Session, StreamShowsNoProgressOrCellsAsPlainText)
{
    struct Caso {
        const char *nome;
        bool semplice, uscitaSuTerminale, erroriSuTerminale;
        const char *term;
        bool celle, progresso;
    };
    const Caso casi[] = {
        {"terminal", false, true, true, "xterm-256color", true, true},
        {"--plain", true, true, true, "xterm-256color", false, false},
        {"TERM=dumb", false, true, true, "dumb", false, false},
        {"output to a file", false, false, true, "xterm-256color", false, true},
        {"errors to a file", false, true, false, "xterm-256color", true, false},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        finta::trovata.uscitaSuTerminale = caso.uscitaSuTerminale;
        finta::trovata.erroriSuTerminale = caso.erroriSuTerminale;
        Ambiente("TERM", caso.term);
        ApriFlusso(caso.semplice);
        EXPECT_EQ(CelleFlusso(78), caso.celle);
        EXPECT_EQ(ProgressoFlusso(), caso.progresso);
        MostraProgresso("x");
        EXPECT_EQ(finta::progresso.empty(), !caso.progresso);
    }
}

TEST_F(Session, StreamCellsInTheTerminalsColoursOrNone)
{
    const Cella celle[] = {{'\xDF', 0x9E}, {'a', 0x9F}};
    for (const char *valore : {"", "1"}) {
        SetUp();
        Ambiente("NO_COLOR", valore);
        ApriFlusso(false);
        ASSERT_TRUE(CelleFlusso(2));
        EXPECT_FALSE(CelleFlusso(81)) << "wider than the window";
        EXPECT_EQ(ColoriFlusso(), *valore == '\0');
        ScriviCelle(celle, 2);
        EXPECT_EQ(finta::uscita, *valore ? "\u2580a\n" : "\x1b[93;104m\u2580\x1b[97;104ma\x1b[0m\n");
    }
}

} // namespace
