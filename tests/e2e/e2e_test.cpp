// The real program in a real terminal (tmux at 80x27), typed at like a
// person and read back cell by cell. Scores are random, so each check is
// one that must hold for any tournament.
#include "tests/e2e/terminale_reale.h"
#include "tests/schermata_attesa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sys/types.h>
#include <sys/wait.h>

using reale::Schermata;
using reale::Terminale;

namespace {

// The program as built, or another command for the same program (the
// Windows build under Wine, say) from TORNEO_COMMAND.
const std::string programma = std::getenv("TORNEO_COMMAND") ? std::getenv("TORNEO_COMMAND") : TORNEO_BINARY;
const std::string utf8 = "LANG=C.UTF-8 LC_ALL=C.UTF-8 ";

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

bool SchermataPrincipale(const Schermata &s)
{
    return s.celle.size() == 27 && s.Testo(23).find("Scegli:") != std::string::npos && s.rigaCursore == 23 &&
           s.colonnaCursore == 72;
}

// Starts the program and waits for its main screen.
Schermata Avvia(Terminale &terminale) { return terminale.Attendi(SchermataPrincipale); }

std::string Taglia(std::string testo)
{
    while (!testo.empty() && testo.back() == ' ')
        testo.pop_back();
    return testo;
}

// Choose `numero` at the prompt and wait until the view's title is on row 7.
Schermata Scegli(Terminale &terminale, const std::string &numero, const std::string &titolo)
{
    terminale.Scrivi(numero);
    terminale.Tasto("Enter");
    return terminale.Attendi([&](const Schermata &s) {
        return s.celle.size() == 27 && Taglia(s.Testo(7, 9, 60)) == Taglia(titolo) && s.rigaCursore == 23 &&
               s.colonnaCursore == 72;
    });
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
    const auto attese = SchermataAttesa();
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(s.Testo(r), attese[r]) << "row " << r;
        for (int c = 0; c < 80; ++c)
            EXPECT_TRUE(StessiColori(s.celle[r][c], AttributoAtteso(r, c))) << "row " << r << ", column " << c;
    }
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);

    // A number that runs nothing: its echo stays at the input cell, in the screen colours.
    terminale.Scrivi("7");
    s = terminale.Attendi([](const Schermata &s) { return s.Testo(23, 72, 1) == "7"; });
    EXPECT_EQ(s.Testo(23, 72, 1), "7");
    EXPECT_TRUE(StessiColori(s.celle[23][72], 0x9F));
    terminale.Tasto("Enter");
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
    const Schermata durante = terminale.Attendi(
        [&](const Schermata &s) { return s.Testo(21, 6, static_cast<int>(atteso.size())) == atteso; });
    ASSERT_EQ(durante.Testo(21, 6, static_cast<int>(atteso.size())), atteso);
    for (int c = 6; c < 6 + static_cast<int>(atteso.size()); ++c)
        EXPECT_TRUE(StessiColori(durante.celle[21][c], 0xFC)) << "column " << c;

    const Schermata dopo =
        terminale.Attendi([&](const Schermata &s) { return s.Testo(21) == RigaInterna("") && s.rigaCursore == 23; },
                          std::chrono::seconds(10));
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

// Each way of ending leaves status 0 and a cleared screen, white on black.
class Ending : public ::testing::TestWithParam<std::pair<const char *, const char *>> {};

TEST_P(Ending, LeavesAClearedScreenAndStatusZero)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    const std::string tasti = GetParam().second;
    if (tasti == "C-d") {
        terminale.Tasto("C-d");
    } else {
        terminale.Scrivi(tasti);
        terminale.Tasto("Enter");
    }
    EXPECT_EQ(terminale.Uscita(), 0);
    const Schermata s = terminale.Leggi();
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
        for (int c = 0; c < 80; ++c)
            EXPECT_TRUE(StessiColori(s.celle[r][c], 0x0F)) << "row " << r << ", column " << c;
    }
    EXPECT_EQ(s.rigaCursore, 0);
    EXPECT_EQ(s.colonnaCursore, 0);
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, Ending,
                         ::testing::Values(std::pair{"Zero", "0"}, std::pair{"EndOfInput", "C-d"},
                                           std::pair{"NotANumber", "basta"}, std::pair{"AfterAStage", "1 x"}),
                         [](const auto &info) { return std::string(info.param.first); });

// Ended by a signal: default attributes, a visible cursor below the frame,
// and the status the shell expects of that signal.
class Signal : public ::testing::TestWithParam<std::pair<const char *, int>> {};

TEST_P(Signal, RestoresTheTerminalAndEndsByTheSignal)
{
    Terminale terminale(utf8 + programma, 80, 27, "printf dopo");
    Avvia(terminale);
    const int segnale = GetParam().second;
    if (segnale == SIGINT)
        terminale.Tasto("C-c");
    else
        ASSERT_EQ(kill(terminale.PidProgramma(), segnale), 0);
    EXPECT_EQ(terminale.Uscita(), 128 + segnale);
    // What the shell writes next lands under the frame, in the terminal's own colours.
    const Schermata s = terminale.Attendi([](const Schermata &s) { return s.Testo(26, 0, 4) == "dopo"; });
    ASSERT_EQ(s.Testo(26, 0, 4), "dopo");
    EXPECT_EQ(s.celle[26][0].primoPiano, -1);
    EXPECT_EQ(s.celle[26][0].sfondo, -1);
    EXPECT_TRUE(s.cursoreVisibile);
    int bordo = 25;
    while (bordo > 0 && s.Testo(bordo, 0, 2) != " \u2514")
        --bordo;
    EXPECT_GT(bordo, 20) << "the frame's bottom edge is not just above";
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, Signal,
                         ::testing::Values(std::pair{"Interrupt", SIGINT}, std::pair{"Terminate", SIGTERM},
                                           std::pair{"Hangup", SIGHUP}),
                         [](const auto &info) { return std::string(info.param.first); });

TEST(RealTerminal, ASignalIgnoredAtStartStaysIgnored)
{
    Terminale terminale("trap '' TERM; " + utf8 + programma);
    Avvia(terminale);
    ASSERT_EQ(kill(terminale.PidProgramma(), SIGTERM), 0);
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

TEST(RealTerminal, TooSmallATerminalIsToldAndNothingDrawn)
{
    Terminale terminale(utf8 + programma, 70, 20);
    EXPECT_EQ(terminale.Uscita(), 1);
    const Schermata s = terminale.Leggi();
    EXPECT_EQ(Taglia(s.Testo(0)), "torneo: serve un terminale di almeno 80x27 (ora 70x20)");
    for (int r = 1; r < 20; ++r)
        EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
}

TEST(RealTerminal, WithoutUtf8TheFrameIsPlainAscii)
{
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

TEST(NotATerminal, DrawsTheSameScreenIntoAPipe)
{
    FILE *processo = popen(("echo '1 2 3 0' | LANG=C.UTF-8 LC_ALL=C.UTF-8 " + programma + " 2>&1").c_str(), "r");
    ASSERT_NE(processo, nullptr);
    std::string uscita;
    char blocco[4096];
    std::size_t letti;
    while ((letti = std::fread(blocco, 1, sizeof blocco, processo)) > 0)
        uscita.append(blocco, letti);
    const int stato = pclose(processo);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    for (const char *atteso : {"Torneo di Calcio 'LA GRAN ROCCA'", "\u250C\u2500", "cos\u00EC", " QUARTI di FINALE ",
                               " SEMIFINALI ", " VINCE il Torneo 'LA GRAN ROCCA' !"})
        EXPECT_NE(uscita.find(atteso), std::string::npos) << atteso;
}

} // namespace
