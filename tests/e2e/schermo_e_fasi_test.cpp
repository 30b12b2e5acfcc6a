// The screen and the stages: the main screen cell by cell, a whole
// tournament played, the stages refused out of order, the screen without
// colours or without UTF-8. Every run plays seed 2026; the checks of results
// are those that hold for any tournament, so they read the scores off the
// screen and check what follows from them.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// A team's number is its index here and in the long names below, so both arrays must keep the same
// order. Numbers 1-4 play in group A and 5-8 in group B, and ITALIA is 5. The longest name fills
// the 14 columns read from the group view.
const char *const corti[9] = {" ",      "B.Sant'Elena", "B.Cerreto",    "B.Lia",         "B.Vallina",
                              "ITALIA", "B.Olmeto",     "B.Castelmuro", "B.alla Fornace"};
// The longest of these has 18 characters, the width Sfidante reads before the bracket.
const char *const lunghi[9] = {" ",      "Borgo Sant'Elena", "Borgo Cerreto",    "Borgo Lia",         "Borgo Vallina",
                               "ITALIA", "Borgo Olmeto",     "Borgo Castelmuro", "Borgo alla Fornace"};

// Turns a name read off the screen into a team number. The reference to an array of nine makes the
// compiler refuse a table of another length. An unknown name fails the test without stopping it,
// and the 0 returned is still a valid index in the tables and in Gironi.
int SquadraDaNome(const std::string &nome, const char *const (&nomi)[9])
{
    // Starts at 1 because entry 0 is only a filler.
    for (int n = 1; n <= 8; ++n)
        if (Taglia(nome) == nomi[n])
            return n;
    ADD_FAILURE() << "no team is called [" << nome << "]";
    return 0;
}

// The check doesn't stop the test, so a wrong character still yields a number: a blank gives 32 -
// 48 = -16. Callers only compare scores and never use them as an index.
int Cifra(const std::string &testo)
{
    EXPECT_TRUE(testo.size() == 1 && testo[0] >= '0' && testo[0] <= '3') << "[" << testo << "] is no score";
    return testo.empty() ? 0 : testo[0] - '0';
}

// The status text on row 21. The expected texts begin with a blank, which is part of what is
// compared.
std::string Stato(const Schermata &s) { return Taglia(s.Testo(21, 9, 69)); }

TEST(RealTerminal, MainScreenTextGlyphsColoursAndInputCell)
{
    // Rows and columns count from 0: the screen is rows 0-26 and columns 0-79.
    Terminale terminale(utf8 + programma);
    Schermata s = Avvia(terminale);
    ControllaSchermo(s, SchermataAttesa());
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);
    EXPECT_TRUE(s.cursoreVisibile);

    // A number that runs nothing: shown in the field in the screen colours,
    // then gone, with the cursor back at the input cell and row 24 untouched.
    terminale.Digita("7");
    // Waits for the glyph and the cursor together, since a screen read between the two changes
    // would show only one of them.
    s = Attendi(
        terminale,
        [](const Schermata &schermata) { return schermata.Testo(23, 72, 1) == "7" && schermata.colonnaCursore == 73; },
        "the 7 in the field");
    EXPECT_TRUE(StessiColori(s.celle[23][72], 0x9F));
    EXPECT_EQ(s.colonnaCursore, 73);
    terminale.Tasto("Enter");
    s = Attendi(
        terminale,
        [](const Schermata &schermata) { return schermata.Testo(23, 72, 1) == " " && schermata.colonnaCursore == 72; },
        "the field blank again");
    // Comparing the whole screen again shows that the refused number left no trace outside the
    // field either.
    ControllaSchermo(s, SchermataAttesa());
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// Results read off the group view, with what they must give.
struct Gironi {
    // Indexed by team number; entry 0 only collects points when a name was not recognised.
    int punti[9] = {};
    // Indexed by place, holding team numbers: 1-4 are the places of group A, 5-8 those of group B.
    int classifica[9] = {}; // standings rows 1-8 after the exchange sort
};

// Recomputes points and standings from the scores shown, then requires the program's own points
// and qualifier lines to agree. The caller derives the semifinal pairings from the result.
Gironi ControllaGironi(const Schermata &s)
{
    Gironi g;
    for (int k = 1; k <= 6; ++k) {
        // Group A fills rows 9-11 and group B rows 15-17; the gap of three skips the two lines of
        // group A's results and what follows. For k = 5 the row is 16 and the label "B2".
        const int r = 8 + k + (k <= 3 ? 0 : 3);
        EXPECT_EQ(s.Testo(r, 3, 4), std::string(1, k <= 3 ? 'A' : 'B') + std::to_string((k - 1) % 3 + 1) + "  ");
        // Each row holds two matches, so four names and four goals: entries 0 and 1 are the first
        // match, 2 and 3 the second.
        const int colonneNome[4] = {7, 24, 43, 60};
        const int colonneGol[4] = {22, 39, 58, 76};
        int squadre[4], gol[4];
        for (int parte = 0; parte < 4; ++parte) {
            squadre[parte] = SquadraDaNome(s.Testo(r, colonneNome[parte], 14), corti);
            gol[parte] = Cifra(s.Testo(r, colonneGol[parte], 1));
        }
        EXPECT_EQ(s.Testo(r, 40, 3), " - ");
        for (int partita = 0; partita < 4; partita += 2) {
            const int a = squadre[partita], b = squadre[partita + 1];
            const int ga = gol[partita], gb = gol[partita + 1];
            // Three points for a win, one each for a draw.
            g.punti[a] += ga > gb ? 3 : ga == gb ? 1 : 0;
            g.punti[b] += gb > ga ? 3 : ga == gb ? 1 : 0;
        }
    }
    for (int primo : {1, 5}) {
        int posti[9];
        for (int n = primo; n <= primo + 3; ++n)
            posti[n] = n;
        // This must stay an exchange sort, because the order of tied teams decides who goes
        // through. With 4, 4, 9 and 0 points for teams 1-4, team 3 swaps places with team 1,
        // giving 3, 2, 1, 4: team 2 is second although it ties with team 1. A stable sort would
        // put team 1 there.
        for (int a = primo; a <= primo + 2; ++a)
            for (int b = a + 1; b <= primo + 3; ++b)
                if (g.punti[posti[a]] < g.punti[posti[b]])
                    std::swap(posti[a], posti[b]);
        std::string punti = " Punti: ";
        for (int n = primo; n <= primo + 3; ++n) {
            g.classifica[n] = posti[n];
            punti += std::string(corti[posti[n]]) + " [" + std::to_string(g.punti[posti[n]]) + "]   ";
        }
        // The points line of each group, with the two qualifiers on the row below.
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
std::pair<int, int> Sfidante(const Schermata &s, int r, int colonna)
{
    // Returns the team number first and the goals second.
    const int numero = SquadraDaNome(s.Testo(r, colonna, 18), lunghi);
    EXPECT_EQ(s.Testo(r, colonna + 18, 1), "[");
    EXPECT_EQ(s.Testo(r, colonna + 20, 1), "]");
    return {numero, Cifra(s.Testo(r, colonna + 19, 1))};
}

TEST(RealTerminal, PlaysAWholeTournamentAndShowsEachStageAgainUnchanged)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);

    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    const Gironi g = ControllaGironi(gironi);
    // The qualifiers by slot: 1 and 2 are first and second of group A, 3 and 4 first and second of
    // group B.
    const int slot[5] = {0, g.classifica[1], g.classifica[2], g.classifica[5], g.classifica[6]};
    // ITALIA is team 5, so only the group B slots can hold it.
    const bool italiaPassa = slot[3] == 5 || slot[4] == 5;
    EXPECT_EQ(Stato(gironi), italiaPassa ? " ITALIA  in SEMIFINALE" : " ITALIA  ELIMINATA ai QUARTI (I TURNO)");

    const Schermata semifinali = Scegli(terminale, "2", " SEMIFINALI ");
    EXPECT_EQ(semifinali.Testo(9, 6, 30), "1^ girone A contro 2^ girone B");
    EXPECT_EQ(semifinali.Testo(9, 41, 30), "1^ girone B contro 2^ girone A");
    const auto [s1, g1] = Sfidante(semifinali, 10, 9);
    const auto [s4, g4] = Sfidante(semifinali, 11, 9);
    // The right-hand pair lists the second of group A above the first of group B.
    const auto [s2, g2] = Sfidante(semifinali, 10, 44);
    const auto [s3, g3] = Sfidante(semifinali, 11, 44);
    EXPECT_EQ(s1, slot[1]);
    EXPECT_EQ(s4, slot[4]);
    EXPECT_EQ(s2, slot[2]);
    EXPECT_EQ(s3, slot[3]);
    // A knockout match cannot end level; the choice of finalists below relies on it, as a tie
    // would silently pick the lower side.
    EXPECT_NE(g1, g4);
    EXPECT_NE(g2, g3);
    const int finalista1 = g1 > g4 ? s1 : s4;
    const int finalista2 = g2 > g3 ? s2 : s3;
    EXPECT_EQ(Taglia(semifinali.Testo(13, 19, 59)),
              std::string(lunghi[finalista1]) + " e  " + lunghi[finalista2] + " vanno in FINALE");
    const bool italiaInFinale = finalista1 == 5 || finalista2 == 5;
    // The cases run from the furthest stage reached back to the first, so the first true one
    // describes ITALIA's fate.
    EXPECT_EQ(Stato(semifinali), italiaInFinale ? " ITALIA  in FINALE"
                                 : italiaPassa  ? " ITALIA  ELIMINATA alle SEMIFINALI"
                                                : " ITALIA  ELIMINATA ai QUARTI (I TURNO)");

    const Schermata vistaFinale = Scegli(terminale, "3", "   < < <  FINALE  > > >   ");
    const auto [f1, gf1] = Sfidante(vistaFinale, 9, 9);
    const auto [f2, gf2] = Sfidante(vistaFinale, 10, 9);
    EXPECT_EQ(f1, finalista1);
    EXPECT_EQ(f2, finalista2);
    EXPECT_NE(gf1, gf2);
    const int vincitrice = gf1 > gf2 ? f1 : f2;
    EXPECT_EQ(Taglia(vistaFinale.Testo(12, 9, 69)),
              std::string(lunghi[vincitrice]) + " VINCE il Torneo 'LA GRAN ROCCA' !");
    const std::string statoFinale = vincitrice == 5  ? " ITALIA  VINCE il Torneo 'LA GRAN ROCCA"
                                    : italiaInFinale ? " ITALIA  ELIMINATA in FINALE"
                                    : italiaPassa    ? " ITALIA  ELIMINATA alle SEMIFINALI"
                                                     : " ITALIA  ELIMINATA ai QUARTI (I TURNO)";
    EXPECT_EQ(Stato(vistaFinale), statoFinale);

    // Asked again, each stage shows the same results; the status row now tells the end.
    for (const auto &[numero, titolo, vista] :
         {std::tuple{"1", " QUARTI di FINALE ", &gironi}, std::tuple{"2", " SEMIFINALI ", &semifinali},
          std::tuple{"3", "   < < <  FINALE  > > >   ", &vistaFinale}}) {
        const Schermata ancora = Scegli(terminale, numero, titolo);
        // Row 21 is left out because its status may have changed since the stage was first shown.
        for (int r = 8; r <= 20; ++r)
            EXPECT_EQ(ancora.Testo(r), vista->Testo(r)) << "choice " << numero << ", row " << r;
        EXPECT_EQ(Stato(ancora), statoFinale);
    }
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// Choose a stage out of order: the notice shows on row 21 in its colours,
// the bell rings twice, and after about two and a half seconds the row is
// blank light blue; nothing else on the screen changes.
void ControllaRifiuto(Terminale &terminale, const std::string &numero, const std::string &avviso)
{
    // The screen, the bell count and the time must all be taken before the keys are sent, or part
    // of the effect would already be in them.
    const Schermata prima = terminale.Leggi();
    const int campanelli = terminale.Campanelli();
    const auto inizio = std::chrono::steady_clock::now();
    terminale.Digita(numero);
    terminale.Tasto("Enter");
    const std::string atteso = " " + avviso + " !  ";
    const Schermata durante = Attendi(
        terminale,
        [&](const Schermata &schermata) {
            return schermata.Testo(21, 6, static_cast<int>(atteso.size())) == atteso && !schermata.cursoreVisibile;
        },
        "the notice");
    // A failure here leaves only this function; the calling test goes on.
    ASSERT_EQ(durante.Testo(21, 6, static_cast<int>(atteso.size())), atteso);
    for (int c = 6; c < 6 + static_cast<int>(atteso.size()); ++c)
        EXPECT_TRUE(StessiColori(durante.celle[21][c], 0xFC)) << "column " << c;
    EXPECT_FALSE(durante.cursoreVisibile) << "no input is read during the notice";

    const Schermata dopo = Attendi(
        terminale,
        [&](const Schermata &s) { return s.Testo(21) == RigaInterna("") && s.rigaCursore == 23 && s.cursoreVisibile; },
        "the notice gone");
    const auto durata = std::chrono::steady_clock::now() - inizio;
    // The time includes typing and waiting, so it can only exceed the notice's real duration; the
    // bound sits a little under two and a half seconds.
    EXPECT_GE(durata, std::chrono::milliseconds(2400));
    EXPECT_EQ(dopo.Testo(21), RigaInterna(""));
    for (int c = 0; c < 80; ++c)
        EXPECT_TRUE(StessiColori(dopo.celle[21][c], 0x9F)) << "column " << c;
    // Row 21 may have held a status before the notice and is blank after it, and row 23 holds the
    // input field, so neither is compared with the earlier screen.
    for (int r = 0; r < 27; ++r) {
        if (r == 21 || r == 23)
            continue;
        EXPECT_EQ(dopo.Testo(r), prima.Testo(r)) << "row " << r;
    }
    // tmux rings its bell hook on its own time.
    Attendi(
        terminale, [&](const Schermata &) { return terminale.Campanelli() - campanelli >= 2; }, "the two bells");
    // The wait accepts two or more; equality also catches a third bell counted by then.
    EXPECT_EQ(terminale.Campanelli() - campanelli, 2);
}

TEST(RealTerminal, RefusesStagesOutOfOrderWithTheNoticeAndTwoBells)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    // Nothing has been played yet, so the semifinals are refused. Playing the quarters then moves
    // the refusal on to the final, whose notice covers a row that held ITALIA's status.
    ControllaRifiuto(terminale, "2", "PRIMA occorre fare i QUARTI di FINALE");
    Scegli(terminale, "1", " QUARTI di FINALE ");
    ControllaRifiuto(terminale, "3", "PRIMA occorre fare le SEMIFINALI");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// NO_COLOR is read by the POSIX program.
TEST(PosixRealTerminal, NoColorDrawsInReverseVideoAndDefaultColours)
{
    Terminale terminale("NO_COLOR=1 " + utf8 + programma);
    ControllaSenzaColori(Avvia(terminale));
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// NO_COLOR set but empty keeps the colours.
TEST(RealTerminal, AnEmptyNoColorKeepsTheColours)
{
    Terminale terminale("NO_COLOR= " + utf8 + programma);
    ControllaSchermo(Avvia(terminale), SchermataAttesa());
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// The POSIX locale without UTF-8.
TEST(PosixRealTerminal, WithoutUtf8TheFrameIsPlainAscii)
{
    // LC_ALL overrides the other locale variables, and the UTF-8 prefix used by the other tests is
    // left out.
    Terminale terminale("LANG=C LC_ALL=C " + programma);
    const Schermata s = Avvia(terminale);
    EXPECT_EQ(s.Testo(0), " +" + std::string(76, '-') + "+ ");
    EXPECT_EQ(s.Testo(2), " +" + std::string(76, '-') + "+ ");
    EXPECT_EQ(s.Testo(10), " |" + std::string(76, ' ') + "| ");
    EXPECT_EQ(s.Testo(5, 2, 76), "              (speriamo che cosi l'ITALIA possa qualificarsi...)            ");
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as below 0x80.
    for (int r = 0; r < 27; ++r)
        for (const reale::Cella &cella : s.celle[r])
            EXPECT_TRUE(cella.glifo.size() == 1 && static_cast<unsigned char>(cella.glifo[0]) < 0x80)
                << "row " << r << ": [" << cella.glifo << "]";
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

} // namespace
} // namespace e2e
