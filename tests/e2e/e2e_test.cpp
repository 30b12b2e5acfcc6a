// The real program in a real terminal (tmux at 80x27), typed at like a
// person and read back cell by cell. Every run plays seed 2026; the checks
// of results are those that hold for any tournament, so they read the
// scores off the screen and check what follows from them.
#include "tests/e2e/terminale_reale.h"
#include "tests/schermata_attesa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using reale::Schermata;
using reale::Terminale;

namespace {

// The program as built, or another command for the same program (the
// Windows build under Wine, say) from TORNEO_COMMAND.
const std::string eseguibile = std::getenv("TORNEO_COMMAND") ? std::getenv("TORNEO_COMMAND") : TORNEO_BINARY;
// The tests' tournament: the seed the expected main screen shows.
const std::string programma = eseguibile + " --seed 2026";
const std::string utf8 = "LANG=C.UTF-8 LC_ALL=C.UTF-8 ";
// The POSIX program, or the Windows one under Wine. Every test runs for
// both; a test of what only one of them does (signals, job control,
// locales, resizing, which Wine's console does not pass on) says so and
// skips for the other.
const bool posix = std::getenv("TORNEO_COMMAND") == nullptr;

// The console attributes as the terminal's colours: foreground, background.
struct Colori {
    int primoPiano, sfondo;
    bool operator==(const Colori &) const = default;
};
const std::map<int, Colori> coloriTerminale = {
    {0x9F, {15, 12}}, // bright white on light blue
    {0xED, {13, 11}}, // light magenta on light yellow
    {0xF1, {4, 15}},  // blue on bright white
    {0x9B, {14, 12}}, // light cyan on light blue
    {0xFC, {9, 15}},  // light red on bright white
    {0x0F, {15, 0}},  // bright white on black
};

// What a person sees of a cell's colours: a blank shows only its background.
bool StessiColori(const reale::Cella &cella, int attributo)
{
    const Colori attesi = coloriTerminale.at(attributo);
    if (cella.sfondo == reale::ignoto)
        return true;
    return cella.sfondo == attesi.sfondo && (cella.glifo == " " || cella.primoPiano == attesi.primoPiano);
}

// Waits until `condizione` holds; if it never does, fails with what was on
// the screen.
Schermata Attendi(const Terminale &terminale, const std::function<bool(const Schermata &)> &condizione,
                  const std::string &cosa, std::chrono::milliseconds limite = std::chrono::seconds(8))
{
    const Schermata s = terminale.Attendi(condizione, limite);
    EXPECT_FALSE(s.scaduta) << "waited in vain for " << cosa << "; the screen:\n" << s.Disegno();
    return s;
}

bool SchermataPrincipale(const Schermata &s)
{
    return s.celle.size() == 27 && s.Testo(23).find("Scegli:") != std::string::npos && s.rigaCursore == 23 &&
           s.colonnaCursore == 72 && s.cursoreVisibile;
}

// Starts the program and waits for its main screen.
Schermata Avvia(Terminale &terminale) { return Attendi(terminale, SchermataPrincipale, "the main screen"); }

// Every cell of the screen as the program draws it: text and colours, with
// `attese` for the text.
void ControllaSchermo(const Schermata &s, const std::array<std::string, 27> &attese,
                      int (*attributo)(int, int) = AttributoAtteso)
{
    ASSERT_EQ(s.celle.size(), 27u) << s.Disegno();
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(s.Testo(r), attese[r]) << "row " << r;
        for (int c = 0; c < 80; ++c)
            EXPECT_TRUE(StessiColori(s.celle[r][c], attributo(r, c))) << "row " << r << ", column " << c;
    }
}

// Two readings of the screen agree cell by cell, colours included.
void StessaSchermata(const Schermata &trovata, const Schermata &attesa)
{
    ASSERT_EQ(trovata.celle.size(), attesa.celle.size()) << trovata.Disegno();
    for (std::size_t r = 0; r < attesa.celle.size(); ++r)
        for (std::size_t c = 0; c < attesa.celle[r].size(); ++c) {
            const reale::Cella &a = attesa.celle[r][c];
            const reale::Cella &t = trovata.celle[r][c];
            EXPECT_TRUE(t.glifo == a.glifo && t.sfondo == a.sfondo && (a.glifo == " " || t.primoPiano == a.primoPiano))
                << "row " << r << ", column " << c << ": [" << t.glifo << "] " << t.primoPiano << "/" << t.sfondo
                << ", before [" << a.glifo << "] " << a.primoPiano << "/" << a.sfondo;
        }
    EXPECT_EQ(trovata.rigaCursore, attesa.rigaCursore);
    EXPECT_EQ(trovata.colonnaCursore, attesa.colonnaCursore);
}

std::string Taglia(std::string testo)
{
    while (!testo.empty() && testo.back() == ' ')
        testo.pop_back();
    return testo;
}

// Waits until the view's title is on row 7 and the field is ready again.
Schermata AttendiVista(const Terminale &terminale, const std::string &titolo)
{
    return Attendi(
        terminale,
        [&](const Schermata &s) {
            return s.celle.size() == 27 && Taglia(s.Testo(7, 9, 60)) == Taglia(titolo) && s.rigaCursore == 23 &&
                   s.colonnaCursore == 72 && s.Testo(23, 72, 6) == "      ";
        },
        "the view " + titolo);
}

// Choose `numero` at the prompt and wait for the view.
Schermata Scegli(Terminale &terminale, const std::string &numero, const std::string &titolo)
{
    terminale.Scrivi(numero);
    terminale.Tasto("Enter");
    return AttendiVista(terminale, titolo);
}

const char *const corti[9] = {" ",      "B.Sant'Elena", "B.Cerreto",    "B.Lia",         "B.Vallina",
                              "ITALIA", "B.Olmeto",     "B.Castelmuro", "B.alla Fornace"};
const char *const lunghi[9] = {" ",      "Borgo Sant'Elena", "Borgo Cerreto",    "Borgo Lia",         "Borgo Vallina",
                               "ITALIA", "Borgo Olmeto",     "Borgo Castelmuro", "Borgo alla Fornace"};

int SquadraDaNome(const std::string &nome, const char *const (&nomi)[9])
{
    for (int n = 1; n <= 8; ++n)
        if (Taglia(nome) == nomi[n])
            return n;
    ADD_FAILURE() << "no team is called [" << nome << "]";
    return 0;
}

int Cifra(const std::string &testo)
{
    EXPECT_TRUE(testo.size() == 1 && testo[0] >= '0' && testo[0] <= '3') << "[" << testo << "] is no score";
    return testo.empty() ? 0 : testo[0] - '0';
}

std::string Stato(const Schermata &s) { return Taglia(s.Testo(21, 9, 69)); }

TEST(RealTerminal, MainScreenTextGlyphsColoursAndInputCell)
{
    Terminale terminale(utf8 + programma);
    Schermata s = Avvia(terminale);
    ControllaSchermo(s, SchermataAttesa());
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);
    EXPECT_TRUE(s.cursoreVisibile);

    // A number that runs nothing: shown in the field in the screen colours,
    // then gone, with the cursor back at the input cell and row 24 untouched.
    terminale.Scrivi("7");
    s = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 1) == "7" && s.colonnaCursore == 73; },
        "the 7 in the field");
    EXPECT_TRUE(StessiColori(s.celle[23][72], 0x9F));
    EXPECT_EQ(s.colonnaCursore, 73);
    terminale.Tasto("Enter");
    s = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 1) == " " && s.colonnaCursore == 72; },
        "the field blank again");
    ControllaSchermo(s, SchermataAttesa());
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Results read off the group view, with what they must give.
struct Gironi {
    int punti[9] = {};
    int classifica[9] = {}; // standings rows 1-8 after the exchange sort
};

Gironi ControllaGironi(const Schermata &s)
{
    Gironi g;
    for (int k = 1; k <= 6; ++k) {
        const int r = 8 + k + (k <= 3 ? 0 : 3);
        EXPECT_EQ(s.Testo(r, 3, 4), std::string(1, k <= 3 ? 'A' : 'B') + std::to_string((k - 1) % 3 + 1) + "  ");
        const int colonneNome[4] = {7, 24, 43, 60};
        const int colonneGol[4] = {22, 39, 58, 76};
        int squadre[4], gol[4];
        for (int lato = 0; lato < 4; ++lato) {
            squadre[lato] = SquadraDaNome(s.Testo(r, colonneNome[lato], 14), corti);
            gol[lato] = Cifra(s.Testo(r, colonneGol[lato], 1));
        }
        EXPECT_EQ(s.Testo(r, 40, 3), " - ");
        for (int partita = 0; partita < 4; partita += 2) {
            const int a = squadre[partita], b = squadre[partita + 1];
            const int ga = gol[partita], gb = gol[partita + 1];
            g.punti[a] += ga > gb ? 3 : ga == gb ? 1 : 0;
            g.punti[b] += gb > ga ? 3 : ga == gb ? 1 : 0;
        }
    }
    for (int primo : {1, 5}) {
        int posti[9];
        for (int n = primo; n <= primo + 3; ++n)
            posti[n] = n;
        for (int a = primo; a <= primo + 2; ++a)
            for (int b = a + 1; b <= primo + 3; ++b)
                if (g.punti[posti[a]] < g.punti[posti[b]])
                    std::swap(posti[a], posti[b]);
        std::string punti = " Punti: ";
        for (int n = primo; n <= primo + 3; ++n) {
            g.classifica[n] = posti[n];
            punti += std::string(corti[posti[n]]) + " [" + std::to_string(g.punti[posti[n]]) + "]   ";
        }
        const int r = primo == 1 ? 12 : 18;
        EXPECT_EQ(Taglia(s.Testo(r, 2, 76)), Taglia(punti));
        EXPECT_EQ(Taglia(s.Testo(r + 1, 2, 76)),
                  "        " + std::string(lunghi[posti[primo]]) + " [" + std::to_string(g.punti[posti[primo]]) +
                      "] e " + lunghi[posti[primo + 1]] + " [" + std::to_string(g.punti[posti[primo + 1]]) +
                      "]  vanno in SEMIFINALE");
    }
    return g;
}

// Reads a knockout side: full name at `colonna`, "[goals]" 18 columns on.
std::pair<int, int> Lato(const Schermata &s, int r, int colonna)
{
    const int squadra = SquadraDaNome(s.Testo(r, colonna, 18), lunghi);
    EXPECT_EQ(s.Testo(r, colonna + 18, 1), "[");
    EXPECT_EQ(s.Testo(r, colonna + 20, 1), "]");
    return {squadra, Cifra(s.Testo(r, colonna + 19, 1))};
}

TEST(RealTerminal, PlaysAWholeTournamentAndShowsEachStageAgainUnchanged)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);

    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    const Gironi g = ControllaGironi(gironi);
    const int slot[5] = {0, g.classifica[1], g.classifica[2], g.classifica[5], g.classifica[6]};
    const bool italiaPassa = slot[3] == 5 || slot[4] == 5;
    EXPECT_EQ(Stato(gironi), italiaPassa ? " ITALIA  in SEMIFINALE" : " ITALIA  ELIMINATA ai QUARTI (I TURNO)");

    const Schermata semifinali = Scegli(terminale, "2", " SEMIFINALI ");
    EXPECT_EQ(semifinali.Testo(9, 6, 30), "1^ girone A contro 2^ girone B");
    EXPECT_EQ(semifinali.Testo(9, 41, 30), "1^ girone B contro 2^ girone A");
    const auto [s1, g1] = Lato(semifinali, 10, 9);
    const auto [s4, g4] = Lato(semifinali, 11, 9);
    const auto [s2, g2] = Lato(semifinali, 10, 44);
    const auto [s3, g3] = Lato(semifinali, 11, 44);
    EXPECT_EQ(s1, slot[1]);
    EXPECT_EQ(s4, slot[4]);
    EXPECT_EQ(s2, slot[2]);
    EXPECT_EQ(s3, slot[3]);
    EXPECT_NE(g1, g4);
    EXPECT_NE(g2, g3);
    const int finalista1 = g1 > g4 ? s1 : s4;
    const int finalista2 = g2 > g3 ? s2 : s3;
    EXPECT_EQ(Taglia(semifinali.Testo(13, 19, 59)),
              std::string(lunghi[finalista1]) + " e  " + lunghi[finalista2] + " vanno in FINALE");
    const bool italiaInFinale = finalista1 == 5 || finalista2 == 5;
    EXPECT_EQ(Stato(semifinali), italiaInFinale ? " ITALIA  in FINALE"
                                 : italiaPassa  ? " ITALIA  ELIMINATA alle SEMIFINALI"
                                                : " ITALIA  ELIMINATA ai QUARTI (I TURNO)");

    const Schermata finale = Scegli(terminale, "3", "   < < <  FINALE  > > >   ");
    const auto [f1, gf1] = Lato(finale, 9, 9);
    const auto [f2, gf2] = Lato(finale, 10, 9);
    EXPECT_EQ(f1, finalista1);
    EXPECT_EQ(f2, finalista2);
    EXPECT_NE(gf1, gf2);
    const int vincitrice = gf1 > gf2 ? f1 : f2;
    EXPECT_EQ(Taglia(finale.Testo(12, 9, 69)), std::string(lunghi[vincitrice]) + " VINCE il Torneo 'LA GRAN ROCCA' !");
    const std::string statoFinale = vincitrice == 5  ? " ITALIA  VINCE il Torneo 'LA GRAN ROCCA"
                                    : italiaInFinale ? " ITALIA  ELIMINATA in FINALE"
                                    : italiaPassa    ? " ITALIA  ELIMINATA alle SEMIFINALI"
                                                     : " ITALIA  ELIMINATA ai QUARTI (I TURNO)";
    EXPECT_EQ(Stato(finale), statoFinale);

    // Asked again, each stage shows the same results; the status row now tells the end.
    for (const auto &[numero, titolo, vista] :
         {std::tuple{"1", " QUARTI di FINALE ", &gironi}, std::tuple{"2", " SEMIFINALI ", &semifinali},
          std::tuple{"3", "   < < <  FINALE  > > >   ", &finale}}) {
        const Schermata ancora = Scegli(terminale, numero, titolo);
        for (int r = 8; r <= 20; ++r)
            EXPECT_EQ(ancora.Testo(r), vista->Testo(r)) << "choice " << numero << ", row " << r;
        EXPECT_EQ(Stato(ancora), statoFinale);
    }
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Choose a stage out of order: the notice shows on row 21 in its colours,
// the bell rings twice, and after about two and a half seconds the row is
// blank light blue; nothing else on the screen changes.
void ControllaRifiuto(Terminale &terminale, const std::string &numero, const std::string &avviso)
{
    const Schermata prima = terminale.Leggi();
    const int campanelli = terminale.Campanelli();
    const auto inizio = std::chrono::steady_clock::now();
    terminale.Scrivi(numero);
    terminale.Tasto("Enter");
    const std::string atteso = " " + avviso + " !  ";
    const Schermata durante = Attendi(
        terminale, [&](const Schermata &s) { return s.Testo(21, 6, static_cast<int>(atteso.size())) == atteso; },
        "the notice");
    ASSERT_EQ(durante.Testo(21, 6, static_cast<int>(atteso.size())), atteso);
    for (int c = 6; c < 6 + static_cast<int>(atteso.size()); ++c)
        EXPECT_TRUE(StessiColori(durante.celle[21][c], 0xFC)) << "column " << c;
    EXPECT_FALSE(durante.cursoreVisibile) << "no input is read during the notice";

    const Schermata dopo = Attendi(
        terminale,
        [&](const Schermata &s) { return s.Testo(21) == RigaInterna("") && s.rigaCursore == 23 && s.cursoreVisibile; },
        "the notice gone");
    const auto durata = std::chrono::steady_clock::now() - inizio;
    EXPECT_GE(durata, std::chrono::milliseconds(2400));
    EXPECT_EQ(dopo.Testo(21), RigaInterna(""));
    for (int c = 0; c < 80; ++c)
        EXPECT_TRUE(StessiColori(dopo.celle[21][c], 0x9F)) << "column " << c;
    for (int r = 0; r < 27; ++r) {
        if (r == 21 || r == 23)
            continue;
        EXPECT_EQ(dopo.Testo(r), prima.Testo(r)) << "row " << r;
    }
    EXPECT_EQ(terminale.Campanelli() - campanelli, 2);
}

TEST(RealTerminal, RefusesStagesOutOfOrderWithTheNoticeAndTwoBells)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    ControllaRifiuto(terminale, "2", "PRIMA occorre fare i QUARTI di FINALE");
    Scegli(terminale, "1", " QUARTI di FINALE ");
    ControllaRifiuto(terminale, "3", "PRIMA occorre fare le SEMIFINALI");
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// What the shell shows after the program: the line printed before it, then
// "dopo" in the terminal's own colours, the cursor visible, the terminal's
// settings as they were.
const std::string prima = "printf 'prima\\n'; ";

void ControllaRestituzione(const Terminale &terminale)
{
    // The shell may say first how the program ended ("Terminated").
    const auto riga = [](const Schermata &s) {
        for (int r = 1; r < static_cast<int>(s.celle.size()); ++r)
            if (s.Testo(r, 0, 4) == "dopo")
                return r;
        return -1;
    };
    const Schermata s = Attendi(
        terminale, [&](const Schermata &s) { return riga(s) >= 0 && s.colonnaCursore == 4; },
        "the shell's text after the program");
    const int dopo = riga(s);
    ASSERT_GE(dopo, 0);
    EXPECT_EQ(Taglia(s.Testo(0)), "prima") << "the lines before the program are back";
    EXPECT_EQ(Taglia(s.Testo(dopo)), "dopo");
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(s.celle[dopo][c].primoPiano, -1) << "column " << c;
        EXPECT_EQ(s.celle[dopo][c].sfondo, -1) << "column " << c;
    }
    for (int r = dopo + 1; r < static_cast<int>(s.celle.size()); ++r)
        EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
    EXPECT_TRUE(s.cursoreVisibile);
    EXPECT_EQ(s.rigaCursore, dopo);
    EXPECT_EQ(s.colonnaCursore, 4);
    EXPECT_FALSE(terminale.ImpostazioniDopo().empty());
    EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
}

// Each way of ending leaves status 0 and the terminal as it was found.
struct Fine {
    const char *nome;
    const char *tasti;
};

void PrintTo(const Fine &fine, std::ostream *uscita) { *uscita << fine.nome; }

class Ending : public ::testing::TestWithParam<Fine> {};

TEST_P(Ending, GivesTheTerminalBackAndStatusZero)
{
    Terminale terminale(prima + utf8 + programma, 80, 27, "printf dopo");
    Avvia(terminale);
    const std::string tasti = GetParam().tasti;
    if (tasti == "C-d") {
        terminale.Tasto("C-d");
    } else {
        terminale.Scrivi(tasti);
        terminale.Tasto("Enter");
    }
    EXPECT_EQ(terminale.Uscita(), 0);
    ControllaRestituzione(terminale);
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, Ending,
                         ::testing::Values(Fine{"Zero", "0"}, Fine{"EndOfInput", "C-d"}, Fine{"NotANumber", "basta"},
                                           Fine{"AfterAStage", "1 x"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Ended by a signal: the terminal as it was found, and the status the shell
// expects of that signal. The Windows program knows Ctrl-C alone, and ends
// with the status a Windows program has after it, STATUS_CONTROL_C_EXIT,
// which Wine hands the shell as its low byte.
struct Segnale {
    const char *nome;
    int numero;
};

const int statoCtrlCWindows = 0xC000013A & 0xFF;

void PrintTo(const Segnale &segnale, std::ostream *uscita) { *uscita << segnale.nome; }

class Signal : public ::testing::TestWithParam<Segnale> {};

TEST_P(Signal, GivesTheTerminalBackAndEndsByTheSignal)
{
    const int segnale = GetParam().numero;
    if (!posix && segnale != SIGINT)
        GTEST_SKIP() << "a POSIX signal";
    // No core files from the signals that dump one.
    Terminale terminale("ulimit -c 0; " + prima + utf8 + programma, 80, 27, "printf dopo");
    Avvia(terminale);
    // During the notice, when the cursor is hidden.
    terminale.Scrivi("3");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21).find("PRIMA") != std::string::npos; }, "the notice");
    if (segnale == SIGINT)
        terminale.Tasto("C-c");
    else if (segnale == SIGQUIT)
        terminale.Tasto("C-\\\\");
    else
        ASSERT_EQ(kill(terminale.PidProgramma(), segnale), 0);
    EXPECT_EQ(terminale.Uscita(), posix ? 128 + segnale : statoCtrlCWindows);
    ControllaRestituzione(terminale);
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, Signal,
                         ::testing::Values(Segnale{"Interrupt", SIGINT}, Segnale{"Terminate", SIGTERM},
                                           Segnale{"Hangup", SIGHUP}, Segnale{"Quit", SIGQUIT},
                                           Segnale{"User1", SIGUSR1}, Segnale{"User2", SIGUSR2},
                                           Segnale{"Alarm", SIGALRM}, Segnale{"VirtualAlarm", SIGVTALRM},
                                           Segnale{"Profiling", SIGPROF}, Segnale{"Abort", SIGABRT},
                                           Segnale{"Segfault", SIGSEGV}, Segnale{"BusError", SIGBUS},
                                           Segnale{"FloatingPoint", SIGFPE}, Segnale{"Illegal", SIGILL},
                                           Segnale{"Trap", SIGTRAP}, Segnale{"BadSystemCall", SIGSYS},
                                           Segnale{"CpuLimit", SIGXCPU}, Segnale{"FileSizeLimit", SIGXFSZ},
                                           Segnale{"Io", SIGIO}, Segnale{"Power", SIGPWR},
                                           Segnale{"StackFault", SIGSTKFLT}, Segnale{"BrokenPipe", SIGPIPE},
                                           Segnale{"RealTime", SIGRTMIN}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(RealTerminal, ASignalIgnoredAtStartStaysIgnored)
{
    if (!posix)
        GTEST_SKIP() << "a POSIX signal";
    Terminale terminale("trap '' TERM; " + utf8 + programma);
    Avvia(terminale);
    ASSERT_EQ(kill(terminale.PidProgramma(), SIGTERM), 0);
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// The one line a terminal too small for the screen shows.
bool LineaDellaMisura(const Schermata &s) { return !s.celle.empty() && s.Testo(0).find("80x27") != std::string::npos; }

// Too small a terminal, either way, gets one line saying so and a wait;
// large enough again, the game starts.
TEST(RealTerminal, TooSmallATerminalWaitsUntilLargeEnough)
{
    if (!posix)
        GTEST_SKIP() << "Wine's console does not pass a resized terminal on";
    const struct {
        int colonne, righe;
        const char *riga; // the longest that fits
    } casi[] = {
        {70, 20, "almeno 80x27, ora 70x20; Ctrl-C per uscire"},
        {79, 27, "torneo: serve un terminale di almeno 80x27 (ora 79x27); Ctrl-C per uscire"},
        {80, 26, "torneo: serve un terminale di almeno 80x27 (ora 80x26); Ctrl-C per uscire"},
    };
    for (const auto &[colonne, righe, riga] : casi) {
        SCOPED_TRACE(riga);
        Terminale terminale(utf8 + programma, colonne, righe);
        const Schermata s = Attendi(terminale, LineaDellaMisura, "the line about the size");
        EXPECT_EQ(Taglia(s.Testo(0)), riga);
        for (int r = 1; r < righe; ++r)
            EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
        terminale.Dimensioni(80, 27);
        ControllaSchermo(Avvia(terminale), SchermataAttesa());
        terminale.Scrivi("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.Uscita(), 0);
    }
}

// Too small at start, the terminal is asked for 80x27; tmux cannot resize
// its pane that way, so the line stays.
TEST(RealTerminal, TooSmallAtStartAsksForTheSize)
{
    if (!posix)
        GTEST_SKIP() << "the POSIX program asks the terminal";
    Terminale terminale(utf8 + programma, 80, 24, ":", true);
    const Schermata s = Attendi(terminale, LineaDellaMisura, "the line about the size");
    EXPECT_EQ(Taglia(s.Testo(0)), "torneo: serve un terminale di almeno 80x27 (ora 80x24); Ctrl-C per uscire");
    Attendi(
        terminale, [&](const Schermata &) { return terminale.Ricevuto().find("\x1b[8;27;80t") != std::string::npos; },
        "the size request");
    EXPECT_EQ(Taglia(terminale.Leggi().Testo(0)), Taglia(s.Testo(0)));
    terminale.Tasto("C-c");
    EXPECT_EQ(terminale.Uscita(), 128 + SIGINT);
}

// Started too small, the line fitted to the width and a wait, which Ctrl-D
// ends, the terminal given back.
TEST(RealTerminal, CtrlDEndsTheWaitOfATooSmallTerminal)
{
    for (const auto &[colonne, righe, linea] :
         {std::tuple{80, 24, "torneo: serve un terminale di almeno 80x27 (ora 80x24); Ctrl-C per uscire"},
          std::tuple{40, 10, "almeno 80x27, ora 40x10"}}) {
        SCOPED_TRACE(linea);
        Terminale terminale(prima + utf8 + programma, colonne, righe, "printf dopo");
        const Schermata s = Attendi(terminale, LineaDellaMisura, "the line about the size");
        EXPECT_EQ(Taglia(s.Testo(0)), linea);
        for (int r = 1; r < righe; ++r)
            EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
        terminale.Tasto("C-d");
        EXPECT_EQ(terminale.Uscita(), 0);
        ControllaRestituzione(terminale);
    }
}

// Nobody at a keyboard to make the window larger: the line goes to standard
// error, and the status is 1.
TEST(RealTerminal, TooSmallWithoutAKeyboardIsToldOnStandardError)
{
    Terminale terminale(prima + "echo 0 | " + utf8 + programma, 80, 24, "printf dopo");
    EXPECT_EQ(terminale.Uscita(), 1);
    const Schermata s = Attendi(
        terminale, [](const Schermata &s) { return s.celle.size() > 2 && s.Testo(2, 0, 4) == "dopo"; }, "dopo");
    EXPECT_EQ(Taglia(s.Testo(0)), "prima");
    EXPECT_EQ(Taglia(s.Testo(1)), "torneo: serve un terminale di almeno 80x27 (ora 80x24)");
}

// Keys the terminal would echo or turn into scrolling: Enter during the
// notice, a burst of choices, a line longer than the field.
TEST(RealTerminal, EnterDuringTheNoticeAndABurstOfChoicesScrollNothing)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Scrivi("2");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21).find("PRIMA") != std::string::npos; }, "the notice");
    for (int n = 0; n < 8; ++n)
        terminale.Tasto("Enter");
    terminale.Scrivi("3"); // dropped with the Enters
    const Schermata s = Attendi(
        terminale,
        [](const Schermata &s) {
            return s.celle.size() == 27 && s.Testo(21) == RigaInterna("") && s.rigaCursore == 23 && s.cursoreVisibile;
        },
        "the notice gone", std::chrono::seconds(10));
    ControllaSchermo(s, SchermataAttesa());
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);

    terminale.Scrivi("1\r2\r3\r");
    const Schermata finale = Attendi(
        terminale,
        [](const Schermata &s) {
            return s.celle.size() == 27 && s.Testo(12).find("VINCE") != std::string::npos && s.rigaCursore == 23;
        },
        "the final");
    const auto principale = SchermataAttesa();
    for (int r : {0, 1, 2, 3, 4, 5, 6, 22, 23, 24, 25, 26})
        EXPECT_EQ(finale.Testo(r), principale[r]) << "row " << r;
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

TEST(RealTerminal, LongLineStaysInTheFieldAndTheLineCanBeEdited)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Scrivi("12345678901234567890");
    const Schermata s = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "567890" && s.colonnaCursore == 78; },
        "the last six in the field");
    auto attese = SchermataAttesa();
    attese[23].replace(attese[23].find("Scegli: ") + 9, 6, "567890");
    ControllaSchermo(s, attese);
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 78);

    terminale.Tasto("C-u");
    terminale.Scrivi("13");
    terminale.Tasto("BSpace");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "1     "; }, "13 less its 3");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(7).find("QUARTI di FINALE") != std::string::npos; },
        "the group round");
    terminale.Tasto("Up");
    terminale.Tasto("F5");
    terminale.Scrivi("0");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "0     "; }, "keys without text ignored");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Ctrl-Z in an interactive shell: the shell's prompt in its own colours, then
// fg repaints the screen as it was and the game goes on.
// An interactive shell with job control, the program started from it.
void AvviaDaBash(Terminale &terminale)
{
    Attendi(
        terminale, [](const Schermata &s) { return !s.celle.empty() && s.Testo(0, 0, 2) == "$ "; }, "the prompt");
    terminale.Scrivi("echo prima; " + utf8 + programma);
    terminale.Tasto("Enter");
    Avvia(terminale);
}

std::vector<std::string> Righe(const Schermata &s)
{
    std::vector<std::string> testi;
    for (std::size_t r = 0; r < s.celle.size(); ++r)
        testi.push_back(Taglia(s.Testo(static_cast<int>(r))));
    return testi;
}

// The shell's screen: the line before the program is back.
bool ConPrima(const Schermata &s)
{
    const auto testi = Righe(s);
    return std::find(testi.begin(), testi.end(), "prima") != testi.end();
}

// Each Ctrl-Z, the first and the later ones, gives the terminal back; each
// fg brings the screen back as it was.
TEST(RealTerminal, CtrlZGivesTheTerminalBackAndFgRepaints)
{
    if (!posix)
        GTEST_SKIP() << "POSIX job control";
    Terminale terminale("PS1='$ ' bash --norc --noprofile -i");
    AvviaDaBash(terminale);
    Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.Scrivi("45");
    const Schermata prima = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 2) == "45"; }, "45 in the field");

    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE("stop " + std::to_string(volta));
        terminale.Tasto("C-z");
        const Schermata fermo = Attendi(
            terminale,
            [](const Schermata &s) {
                return ConPrima(s) && s.celle[s.rigaCursore][0].glifo == "$" && s.colonnaCursore == 2;
            },
            "the shell's prompt");
        EXPECT_TRUE(ConPrima(fermo)) << "the shell's earlier lines\n" << fermo.Disegno();
        EXPECT_TRUE(fermo.cursoreVisibile);
        for (const auto &riga : fermo.celle)
            for (const reale::Cella &cella : riga)
                EXPECT_TRUE(cella.sfondo == -1 || cella.sfondo == reale::ignoto) << "a cell in colours: " << cella.glifo;

        terminale.Scrivi("fg");
        terminale.Tasto("Enter");
        StessaSchermata(Attendi(
                            terminale,
                            [](const Schermata &s) {
                                return s.celle.size() == 27 && s.Testo(23, 72, 2) == "45" && s.cursoreVisibile;
                            },
                            "the repaint with the field's text"),
                        prima);
    }
    terminale.Tasto("C-u");
    Scegli(terminale, "2", " SEMIFINALI ");
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    Attendi(terminale, ConPrima, "the shell again");
}

// Stopped, then killed from the shell: the terminal is the shell's by then,
// so the program leaves it alone and ends at once rather than stopping again
// on it.
TEST(RealTerminal, KilledWhileStoppedEnds)
{
    if (!posix)
        GTEST_SKIP() << "POSIX job control";
    Terminale terminale("PS1='$ ' bash --norc --noprofile -i");
    AvviaDaBash(terminale);
    terminale.Tasto("C-z");
    Attendi(terminale, ConPrima, "the shell's prompt");
    terminale.Scrivi("kill %1");
    terminale.Tasto("Enter");
    terminale.Scrivi("jobs; echo fatto");
    terminale.Tasto("Enter");
    const Schermata s = Attendi(
        terminale,
        [](const Schermata &s) {
            const auto testi = Righe(s);
            return std::find(testi.begin(), testi.end(), "fatto") != testi.end();
        },
        "the shell's answer");
    const std::string tutto = s.Disegno();
    EXPECT_NE(tutto.find("Terminated"), std::string::npos) << tutto;
    EXPECT_EQ(tutto.find("Stopped (tty output)"), std::string::npos) << tutto;
}

// Ctrl-L after another program wrote over the screen: every cell back.
TEST(RealTerminal, CtrlLRepaintsTheWholeScreen)
{
    if (!posix)
        GTEST_SKIP() << "Wine's console keeps its own idea of its terminal's colours, which another program's "
                        "text on the terminal changes behind it";
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.ScriviSulTerminale("\x1b[0m\x1b[5;10Hun altro programma\x1b[41m scrive qui\r\n\r\n");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(4).find("un altro programma") != std::string::npos; },
        "the other program's text");
    terminale.Tasto("C-l");
    StessaSchermata(Attendi(
                        terminale,
                        [](const Schermata &s) {
                            return s.Testo(4).find("un altro programma") == std::string::npos && s.rigaCursore == 23 &&
                                   s.colonnaCursore == 72;
                        },
                        "the repaint"),
                    gironi);
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Input that cannot be read is no end of input: the terminal back, the
// reason, status 1.
TEST(RealTerminal, ADirectoryAsInputIsAReadError)
{
    Terminale terminale(prima + utf8 + programma + " < /", 80, 27, "printf dopo");
    EXPECT_EQ(terminale.Uscita(), 1);
    const Schermata s = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(1).find("torneo:") != std::string::npos; }, "the message");
    // The reason in the system's words: Wine's differ from the C library's.
    EXPECT_EQ(Taglia(s.Testo(1)),
              std::string("torneo: errore di lettura: ") + (posix ? "Is a directory" : "Invalid function."));
    EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
}

TEST(RealTerminal, ResizingRepaintsAndSigwinchChangesNothingElse)
{
    if (!posix)
        GTEST_SKIP() << "Wine's console does not pass a resized terminal on";
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.Dimensioni(60, 20);
    const Schermata piccolo = Attendi(terminale, LineaDellaMisura, "the line about the size");
    EXPECT_EQ(Taglia(piccolo.Testo(0)), "almeno 80x27, ora 60x20; Ctrl-C per uscire");
    terminale.Dimensioni(80, 27);
    StessaSchermata(Attendi(
                        terminale, [](const Schermata &s) { return s.celle.size() == 27 && SchermataPrincipale(s); },
                        "the repaint"),
                    gironi);
    for (int n = 0; n < 5; ++n)
        ASSERT_EQ(kill(terminale.PidProgramma(), SIGWINCH), 0);
    StessaSchermata(terminale.Leggi(), gironi);
    Scegli(terminale, "2", " SEMIFINALI ");
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Output lost is never lost in silence: a full disk, a closed output.
TEST(RealTerminal, WriteFailureIsToldWithStatusOne)
{
    // The reason in the system's words: Wine's differ from the C library's.
    for (const auto &[redirezione, motivo] :
         {std::pair{" > /dev/full", posix ? "No space left on device" : "Disk full."},
          {" >&-", posix ? "Bad file descriptor" : "Invalid handle."}}) {
        SCOPED_TRACE(redirezione);
        Terminale terminale(utf8 + programma + redirezione);
        EXPECT_EQ(terminale.Uscita(), 1);
        const Schermata s = terminale.Leggi();
        EXPECT_EQ(Taglia(s.Testo(0)), std::string("torneo: errore di scrittura: ") + motivo);
        EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
    }
}

TEST(RealTerminal, WithoutUtf8TheFrameIsPlainAscii)
{
    if (!posix)
        GTEST_SKIP() << "the POSIX locale";
    Terminale terminale("LANG=C LC_ALL=C " + programma);
    const Schermata s = Avvia(terminale);
    EXPECT_EQ(s.Testo(0), " +" + std::string(76, '-') + "+ ");
    EXPECT_EQ(s.Testo(2), " +" + std::string(76, '-') + "+ ");
    EXPECT_EQ(s.Testo(10), " |" + std::string(76, ' ') + "| ");
    EXPECT_EQ(s.Testo(5, 2, 76), "              (speriamo che cosi l'ITALIA possa qualificarsi...)            ");
    for (int r = 0; r < 27; ++r)
        for (const reale::Cella &cella : s.celle[r])
            EXPECT_TRUE(cella.glifo.size() == 1 && static_cast<unsigned char>(cella.glifo[0]) < 0x80)
                << "row " << r << ": [" << cella.glifo << "]";
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

} // namespace

namespace {

std::pair<std::string, int> InUnaPipe(const std::string &comando, bool lento);

// The program with `argomenti`, `ingresso` on its standard input: its
// standard output, standard error and status. The Windows program's lines
// end in CRLF, as Windows text files do; read without the CR.
struct Esito {
    std::string uscita, errori;
    int stato;
};

Esito Esegui(const std::string &argomenti, const std::string &ingresso = "", const std::string &ambiente = "")
{
    char modello[] = "/tmp/torneo-errori-XXXXXX";
    const int file = mkstemp(modello);
    close(file);
    auto [uscita, stato] = InUnaPipe("printf '%s' " + reale::Virgolette(ingresso) + " | LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                                         ambiente + " " + eseguibile + " " + argomenti + " 2> " + modello,
                                     false);
    std::string errori;
    if (FILE *letto = std::fopen(modello, "r")) {
        for (int c = std::fgetc(letto); c != EOF; c = std::fgetc(letto))
            errori += static_cast<char>(c);
        std::fclose(letto);
    }
    std::remove(modello);
    if (!posix) {
        std::erase(uscita, '\r');
        std::erase(errori, '\r');
    }
    return {uscita, errori, stato};
}

struct CasoComando {
    const char *nome;
    const char *argomenti;
    int stato;
    const char *uscita; // how standard output begins
    const char *errori; // standard error, whole
};

void PrintTo(const CasoComando &caso, std::ostream *uscita) { *uscita << caso.nome; }

class CommandLine : public ::testing::TestWithParam<CasoComando> {};

TEST_P(CommandLine, AnswersWithItsStatusAndStream)
{
    const CasoComando &caso = GetParam();
    const Esito esito = Esegui(caso.argomenti, "0\n");
    EXPECT_EQ(esito.stato, caso.stato);
    EXPECT_EQ(esito.uscita.substr(0, std::string(caso.uscita).size()), caso.uscita) << esito.uscita;
    if (caso.stato == 2) {
        EXPECT_EQ(esito.uscita, "") << "nothing drawn";
    }
    EXPECT_EQ(esito.errori, caso.errori);
}

const std::string prova = "prova 'torneo --help'\n";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CasoComando{"Help", "--help", 0, "Uso: torneo [OPZIONI]\n", ""},
        CasoComando{"HelpShort", "-h", 0, "Uso: torneo [OPZIONI]\n", ""},
        CasoComando{"Version", "--version", 0, "torneo " TORNEO_VERSIONE "\n", ""},
        CasoComando{"VersionShort", "-V", 0, "torneo " TORNEO_VERSIONE "\n", ""},
        CasoComando{"Seed", "--seed 7", 0, "", ""}, CasoComando{"SeedShort", "-s 7", 0, "", ""},
        CasoComando{"SeedJoined", "--seed=7", 0, "", ""}, CasoComando{"SeedShortJoined", "-s7", 0, "", ""},
        CasoComando{"SeedLargest", "-s 4294967295", 0, "", ""}, CasoComando{"Plain", "--plain", 0, "", ""},
        CasoComando{"SeedNotANumber", "-s x", 2, "",
                    "torneo: seme non valido: 'x' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"},
        CasoComando{"SeedNegative", "-s -1", 2, "",
                    "torneo: seme non valido: '-1' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"},
        CasoComando{"SeedTooLarge", "-s 99999999999", 2, "",
                    "torneo: seme non valido: '99999999999' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"},
        CasoComando{"SeedEmpty", "--seed=", 2, "",
                    "torneo: seme non valido: '' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"},
        CasoComando{"SeedMissing", "--seed", 2, "", "torneo: manca il seme dopo --seed\nprova 'torneo --help'\n"},
        CasoComando{"UnknownOption", "--colori", 2, "",
                    "torneo: opzione sconosciuta: --colori\nprova 'torneo --help'\n"},
        CasoComando{"UnknownShort", "-x", 2, "", "torneo: opzione sconosciuta: -x\nprova 'torneo --help'\n"},
        CasoComando{"Argument", "partita", 2, "", "torneo: argomento inatteso: partita\nprova 'torneo --help'\n"},
        // GNU conventions: bundles, abbreviations, the end of the options.
        CasoComando{"Bundled", "-hV", 0, "Uso: torneo [OPZIONI]\n", ""},
        CasoComando{"BundledWithASeed", "-Vs7", 0, "torneo " TORNEO_VERSIONE "\n", ""},
        CasoComando{"LongAbbreviated", "--see 7", 0, "", ""},
        CasoComando{"LongAbbreviatedJoined", "--se=7 --pl", 0, "", ""},
        CasoComando{"EndOfOptions", "-s 7 --", 0, "", ""},
        CasoComando{"NothingAfterTheEnd", "-- -s 7", 2, "",
                    "torneo: argomento inatteso: -s\nprova 'torneo --help'\n"},
        CasoComando{"UnknownInABundle", "-hx", 2, "", "torneo: opzione sconosciuta: -x\nprova 'torneo --help'\n"},
        CasoComando{"ValueForAFlag", "--plain=1", 2, "",
                    "torneo: l'opzione --plain non vuole un valore\nprova 'torneo --help'\n"},
        CasoComando{"SeedTrailing", "--seed 7x", 2, "",
                    "torneo: seme non valido: '7x' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"},
        CasoComando{"SeedSign", "--seed +7", 2, "",
                    "torneo: seme non valido: '+7' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"},
        CasoComando{"SeedBlank", "--seed ' 7'", 2, "",
                    "torneo: seme non valido: ' 7' (un numero da 0 a 4294967295)\nprova 'torneo --help'\n"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(NotATerminal, PrintsTheGameAsLinesOfText)
{
    if (!posix)
        GTEST_SKIP() << "the POSIX locale's glyphs; the Windows program's lines are checked against these below";
    // Refusals, the stages, a re-show, all on one line, into a pipe.
    const Esito esito = Esegui("--seed 2026", "3 2 1 2 3 1 0\n");
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    const std::string &testo = esito.uscita;
    EXPECT_EQ(testo.find('\x1b'), std::string::npos) << "no escape sequence";
    EXPECT_EQ(testo.find('\a'), std::string::npos) << "no bell";
    EXPECT_EQ(testo.find("\xE2\x94"), std::string::npos) << "no frame glyph";
    std::vector<std::string> righe;
    std::istringstream lettore(testo);
    for (std::string riga; std::getline(lettore, riga);) {
        EXPECT_TRUE(riga.empty() || riga.back() != ' ') << "trailing blanks: [" << riga << "]";
        righe.push_back(riga);
    }
    // In this order, each somewhere after the one before.
    const char *attese[] = {"Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022",
                            "(speriamo che cos\u00EC l'ITALIA possa qualificarsi...)",
                            "seme 2026",
                            "0-fine, 1-QUARTI FINALE, 2-SEMIFINALI, 3-FINALE      Scegli:",
                            "PRIMA occorre fare le SEMIFINALI !",
                            "PRIMA occorre fare i QUARTI di FINALE !",
                            "QUARTI di FINALE",
                            "A1  B.Sant'Elena",
                            "B3  ITALIA",
                            "vanno in SEMIFINALE",
                            "SEMIFINALI",
                            "vanno in FINALE",
                            "< < <  FINALE  > > >",
                            "VINCE il Torneo 'LA GRAN ROCCA' !",
                            "QUARTI di FINALE"};
    std::size_t dove = 0;
    for (const char *attesa : attese) {
        while (dove < righe.size() && righe[dove].find(attesa) == std::string::npos)
            ++dove;
        ASSERT_LT(dove, righe.size()) << "missing, or out of order: " << attesa << "\n" << testo;
        ++dove;
    }
    EXPECT_EQ(Esegui("--seed 2026", "3 2 1 2 3 1 0\n").uscita, testo) << "the same seed, the same game";
    const std::string ascii = Esegui("--seed 2026", "0\n", "LANG=C LC_ALL=C").uscita;
    EXPECT_NE(ascii.find("(speriamo che cosi l'ITALIA"), std::string::npos) << ascii;
}

// The same seed plays the same tournament on Linux and on Windows: the
// Windows program (under Wine) prints the Linux program's lines.
TEST(NotATerminal, WindowsPrintsTheSameLinesForASeed)
{
    if (posix)
        GTEST_SKIP() << "needs the Windows program (TORNEO_COMMAND)";
    const std::string partita = "1 3 2 3 1 0\n";
    const auto linux = InUnaPipe("printf " + reale::Virgolette(partita) + " | LANG=C LC_ALL=C " +
                                     std::string(TORNEO_BINARY) + " --seed 1767225600",
                                 false);
    const auto windows = Esegui("--seed 1767225600", partita);
    EXPECT_EQ(windows.stato, 0);
    EXPECT_GT(linux.first.size(), 1000u);
    EXPECT_EQ(windows.uscita, linux.first);
}

TEST(RealTerminal, DumbTerminalAndPlainGiveLinesOfText)
{
    for (const std::string &come : {"TERM=dumb " + utf8 + programma, utf8 + programma + " --plain"}) {
        SCOPED_TRACE(come);
        Terminale terminale(come);
        Attendi(
            terminale, [](const Schermata &s) { return s.Testo(0).find("Torneo di Calcio") != std::string::npos; },
            "the banner's line");
        terminale.Scrivi("1");
        terminale.Tasto("Enter");
        const Schermata s = Attendi(
            terminale,
            [](const Schermata &s) {
                for (std::size_t r = 0; r < s.celle.size(); ++r)
                    if (s.Testo(static_cast<int>(r)).find("vanno in SEMIFINALE") != std::string::npos)
                        return true;
                return false;
            },
            "the group round's lines");
        for (std::size_t r = 0; r < s.celle.size(); ++r)
            EXPECT_EQ(s.Testo(static_cast<int>(r)).find("\u2502"), std::string::npos) << "a frame glyph, row " << r;
        EXPECT_EQ(Taglia(s.Testo(0)), "        Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022");
        terminale.Scrivi("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.Uscita(), 0);
    }
}

// Without colours: the banner's, caption's and notice's cells in reverse
// video, every other cell in the terminal's own colours.
void ControllaSenzaColori(const Schermata &s)
{
    ASSERT_EQ(s.celle.size(), 27u);
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(s.Testo(r), SchermataAttesa()[r]) << "row " << r;
        for (int c = 0; c < 80; ++c) {
            const reale::Cella &cella = s.celle[r][c];
            const int attributo = AttributoAtteso(r, c);
            const bool inverso = attributo == 0xED || attributo == 0xF1;
            if (cella.sfondo == reale::ignoto)
                continue; // a trailing blank tmux left out
            EXPECT_EQ(cella.inverso, inverso) << "row " << r << ", column " << c;
            EXPECT_EQ(cella.sfondo, -1) << "row " << r << ", column " << c;
            EXPECT_EQ(cella.primoPiano, -1) << "row " << r << ", column " << c;
        }
    }
}

TEST(RealTerminal, NoColorDrawsInReverseVideoAndDefaultColours)
{
    if (!posix)
        GTEST_SKIP() << "NO_COLOR is read by the POSIX program";
    Terminale terminale("NO_COLOR=1 " + utf8 + programma);
    ControllaSenzaColori(Avvia(terminale));
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// NO_COLOR set but empty keeps the colours.
TEST(RealTerminal, AnEmptyNoColorKeepsTheColours)
{
    Terminale terminale("NO_COLOR= " + utf8 + programma);
    ControllaSchermo(Avvia(terminale), SchermataAttesa());
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Each terminal is spoken to as its terminfo entry says.

// GNU screen started from a tmux pane: TMUX is inherited, and TERM is
// screen's own entry, which erases in screen's colours rather than the
// colours in force (no "bce"). Every cell, body blanks included, is right.
TEST(TerminalEntry, GnuScreenInsideTmuxShowsEveryCell)
{
    if (!posix || std::system("command -v screen > /dev/null") != 0)
        GTEST_SKIP() << "needs GNU screen and the POSIX program";
    Terminale terminale("TMUX=/tmp/tmux-0/default,1,0 TERM=xterm-256color screen -q env " + utf8 + programma);
    ControllaSchermo(Avvia(terminale), SchermataAttesa());
    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    for (int r = 8; r <= 20; ++r)
        for (int c = 0; c < 80; ++c)
            EXPECT_TRUE(StessiColori(gironi.celle[r][c], 0x9F)) << "row " << r << ", column " << c;
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(0).find("\u2500") == std::string::npos; },
        "screen's end");
}

// The Linux console's function keys (ESC [ [ A...), its cursor keys, and a
// mouse report from a terminal left in X10 mouse mode type nothing.
TEST(TerminalEntry, LinuxConsoleKeysAndMouseReportsTypeNothing)
{
    if (!posix)
        GTEST_SKIP() << "the POSIX program reads the terminal's entry";
    Terminale terminale("TERM=linux " + utf8 + programma);
    Avvia(terminale);
    const std::vector<std::string> tasti = {"\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D", "\x1b[[E", "\x1b[17~",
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
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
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
TEST(TerminalEntry, XtermMonoGetsNoColour)
{
    if (!posix)
        GTEST_SKIP() << "the POSIX program reads the terminal's entry";
    Terminale terminale("TERM=xterm-mono " + utf8 + programma, 80, 27, ":", true);
    ControllaSenzaColori(Avvia(terminale));
    terminale.Scrivi("2");
    terminale.Tasto("Enter");
    const Schermata avviso = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21).find("PRIMA") != std::string::npos; }, "the notice");
    const std::string testo = " PRIMA occorre fare i QUARTI di FINALE !  ";
    for (int c = 6; c < 6 + static_cast<int>(testo.size()); ++c)
        EXPECT_TRUE(avviso.celle[21][c].inverso) << "column " << c;
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21) == RigaInterna(""); }, "the notice gone",
        std::chrono::seconds(10));
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
    const std::string ricevuto = terminale.Ricevuto();
    EXPECT_NE(ricevuto.find("\x1b[0;7m"), std::string::npos);
    EXPECT_EQ(Colori(ricevuto), std::vector<std::string>{});
}

// A terminal without an alternate screen is never asked for one, nor to
// hide its cursor.
TEST(TerminalEntry, Vt100GetsNoAlternateScreen)
{
    if (!posix)
        GTEST_SKIP() << "the POSIX program reads the terminal's entry";
    Terminale terminale("TERM=vt100 " + utf8 + programma, 80, 27, ":", true);
    const Schermata s = Avvia(terminale);
    for (int r = 0; r < 27; ++r)
        EXPECT_EQ(s.Testo(r), SchermataAttesa()[r]) << "row " << r;
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
    const std::string ricevuto = terminale.Ricevuto();
    EXPECT_GT(ricevuto.size(), 2000u);
    for (const char *sequenza : {"\x1b[?1049", "\x1b[?47", "\x1b[?25"})
        EXPECT_EQ(ricevuto.find(sequenza), std::string::npos) << sequenza + 1;
}

// Runs `comando` through sh with its output into a pipe we read; with
// `lento`, the pipe is small and non-blocking and we read it slowly.
std::pair<std::string, int> InUnaPipe(const std::string &comando, bool lento)
{
    int dati[2];
    if (pipe(dati) != 0)
        return {"", -1};
    if (lento) {
        fcntl(dati[1], F_SETPIPE_SZ, 4096);
        fcntl(dati[1], F_SETFL, fcntl(dati[1], F_GETFL) | O_NONBLOCK);
    }
    const pid_t figlio = fork();
    if (figlio == 0) {
        dup2(dati[1], STDOUT_FILENO);
        close(dati[0]);
        close(dati[1]);
        execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(dati[1]);
    if (lento) // the program meets a full pipe
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string uscita;
    char blocco[4096];
    for (;;) {
        const ssize_t letti = read(dati[0], blocco, lento ? 200 : sizeof blocco);
        if (letti <= 0)
            break;
        uscita.append(blocco, static_cast<std::size_t>(letti));
        if (lento)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(dati[0]);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    return {uscita, WIFEXITED(stato) ? WEXITSTATUS(stato) : -1};
}

TEST(NotATerminal, ANonBlockingPipeReadSlowlyGetsEveryByte)
{
    if (!posix)
        GTEST_SKIP() << "a POSIX non-blocking pipe";
    // The same seed, so the same tournament.
    const std::string comando =
        "printf '1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 0\\n' | env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + programma;
    const auto [bloccante, statoBloccante] = InUnaPipe(comando, false);
    const auto [lento, statoLento] = InUnaPipe(comando, true);
    EXPECT_EQ(statoBloccante, 0);
    EXPECT_EQ(statoLento, 0);
    EXPECT_GT(bloccante.size(), 4096u) << "more than the pipe holds";
    EXPECT_EQ(lento.size(), bloccante.size());
    EXPECT_TRUE(lento == bloccante);
}

TEST(NotATerminal, TheClockSeedsTheTournament)
{
    if (!posix)
        GTEST_SKIP() << "faketime preloads into POSIX programs";
    // faketime -f: a frozen clock (without it the clock runs on from the
    // given time, and may pass into the next second).
    const auto partita = [](const char *quando) {
        return InUnaPipe("printf '1 2 3 0\\n' | faketime -f '" + std::string(quando) +
                             "' env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + eseguibile,
                         false)
            .first;
    };
    const std::string prima = partita("2026-01-01 12:00:00");
    EXPECT_EQ(partita("2026-01-01 12:00:00"), prima) << "the same second, the same tournament";
    EXPECT_NE(partita("2026-01-01 12:00:01"), prima) << "another second, another tournament";
    EXPECT_NE(partita("2031-07-15 08:30:00"), prima);
}

} // namespace
