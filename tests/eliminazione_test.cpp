// Semifinals and final: pairings, redraws of level scores, refusals out of
// order, and their views.
#include "tests/prova.h"

#include <deque>

namespace {

// All group matches level: group A keeps 1-4, group B 5-8, so the slots
// are 1, 2, 5 (ITALIA), 6.
const std::deque<int> gironiPari(24, 1);

// GiocaFinoA scripts every goal, so a test knows each score beforehand, and Stato lets the refusal
// tests compare the tournament before and after a call.
class Knockout : public Prova {
protected:
    // Always plays the groups, then the semifinals if `scelte` is at least 2 and the final if it
    // is at least 3. `eliminazione` follows the 24 group goals in draw order: slot 1, slot 4, then
    // slot 2, slot 3, then the finalists. The redraw of a level pair comes straight after that
    // pair.
    void GiocaFinoA(int scelte, std::deque<int> eliminazione)
    {
        std::deque<int> gol = gironiPari;
        gol.insert(gol.end(), eliminazione.begin(), eliminazione.end());
        scriptati::Usa(gol);
        Quarti_finale();
        if (scelte >= 2)
            Semifinali();
        if (scelte >= 3)
            Finale();
        // Running out of goals already throws in the generator; this catches the opposite, a stage
        // that drew fewer than the test scripted.
        EXPECT_TRUE(scriptati::gol.empty()) << "goals scripted but not drawn";
    }

    // The tournament state that a refusal must leave alone.
    static std::string Stato()
    {
        // Joined into one string, so that a single EXPECT_EQ compares it all and prints both
        // states when they differ.
        std::string stato;
        for (const auto &turno : girone)
            for (int cella : turno)
                stato += std::to_string(cella) + ',';
        for (const auto &posto : semifi)
            stato += std::to_string(posto[1]) + ':' + std::to_string(posto[2]) + ',';
        for (const auto &posto : finale)
            stato += std::to_string(posto[1]) + ':' + std::to_string(posto[2]) + ',';
        stato += std::to_string(vincitrice) + std::to_string(fatto1) + std::to_string(fatto2) + std::to_string(fatto3) +
                 std::to_string(ita);
        return stato;
    }
};

TEST_F(Knockout, SemifinalsPairFirstWithSecondOfTheOtherGroup)
{
    // Semifinal 1: slot 1 (team 1) 0, slot 4 (team 6) 2. Semifinal 2: slot 2 (team 2) 3, slot 3 (ITALIA) 1.
    GiocaFinoA(2, {0, 2, 3, 1});
    EXPECT_EQ(semifi[1][2], 0);
    EXPECT_EQ(semifi[4][2], 2);
    EXPECT_EQ(semifi[2][2], 3);
    EXPECT_EQ(semifi[3][2], 1);
    // The winner of semifinal 1 takes final slot 1 and that of semifinal 2 takes slot 2.
    EXPECT_EQ(finale[1][1], 6);
    EXPECT_EQ(finale[2][1], 2);
    // Getting through the group gave 1, and losing the semifinal does not take it back.
    EXPECT_EQ(ita, 1);
    const auto schermo = Schermo();
    EXPECT_EQ(schermo[7], RigaInterna(std::string(7, ' ') + " SEMIFINALI "));
    EXPECT_EQ(schermo[8], RigaInterna(""));
    EXPECT_EQ(schermo[9], RigaInterna("    1^ girone A contro 2^ girone B     1^ girone B contro 2^ girone A"));
    EXPECT_EQ(schermo[10], RigaInterna("       Borgo Sant'Elena  [0]              Borgo Cerreto     [3]"));
    EXPECT_EQ(schermo[11], RigaInterna("       Borgo Olmeto      [2]              ITALIA            [1]"));
    EXPECT_EQ(schermo[12], RigaInterna(""));
    EXPECT_EQ(schermo[13], RigaInterna("                 Borgo Olmeto e  Borgo Cerreto vanno in FINALE"));
    // The group view had text on rows up to 19, so these rows also prove that it was cleared.
    for (int r = 14; r <= 20; ++r)
        EXPECT_EQ(schermo[r], RigaInterna("")) << "row " << r;
    EXPECT_EQ(schermo[21], RigaInterna(std::string(7, ' ') + " ITALIA  ELIMINATA alle SEMIFINALI "));
}

TEST_F(Knockout, LevelScoresAreDrawnAgainInPairs)
{
    // Semifinal 1 level twice, then 1-0; semifinal 2 ITALIA wins at once.
    GiocaFinoA(2, {2, 2, 0, 0, 1, 0, 0, 3});
    // Semifinal 1 uses six goals (2-2, 0-0, 1-0) before semifinal 2 uses its two (0-3).
    EXPECT_EQ(scriptati::estratti, 24 + 8);
    // Only the last pair is kept: adding up the three would give 3-2.
    EXPECT_EQ(semifi[1][2], 1);
    EXPECT_EQ(semifi[4][2], 0);
    EXPECT_EQ(finale[1][1], 1);
    EXPECT_EQ(finale[2][1], ITALIA);
    EXPECT_EQ(ita, 2);
    EXPECT_EQ(memoria::Testo(21, 9, 19), " ITALIA  in FINALE ");
}

TEST_F(Knockout, FinalNamesTheWinner)
{
    // Team 1 and ITALIA reach the final; it is level once, then ITALIA wins 3-2.
    GiocaFinoA(3, {1, 0, 0, 2, 1, 1, 2, 3});
    EXPECT_EQ(vincitrice, ITALIA);
    // Progress goes up by one per stage: 1 in the semifinals, 2 in the final, 3 for winning it.
    EXPECT_EQ(ita, 3);
    const auto schermo = Schermo();
    EXPECT_EQ(schermo[7], RigaInterna(std::string(7, ' ') + "   < < <  FINALE  > > >   "));
    EXPECT_EQ(schermo[9], RigaInterna("       Borgo Sant'Elena  [2]"));
    EXPECT_EQ(schermo[10], RigaInterna("       ITALIA            [3]"));
    EXPECT_EQ(schermo[11], RigaInterna(""));
    EXPECT_EQ(schermo[12], RigaInterna("       ITALIA VINCE il Torneo 'LA GRAN ROCCA' !"));
    EXPECT_EQ(schermo[21], RigaInterna(std::string(7, ' ') + " ITALIA  VINCE il Torneo 'LA GRAN ROCCA "));
}

TEST_F(Knockout, LongestNameFitsBeforeItsScore)
{
    // Group B: Fornace wins all three and goes through first; ITALIA is out.
    std::deque<int> gol(12, 1);
    // Teams 5, 6 and 7 draw with each other and lose to 8, so they have 2 points each against 9.
    // Swapping 8 to the top sends ITALIA (5) from row 1 to row 4, and team 6 goes through second.
    for (int n : {1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1})
        gol.push_back(n);
    gol.insert(gol.end(), {1, 0, 2, 0});
    scriptati::Usa(gol);
    Quarti_finale();
    EXPECT_EQ(semifi[3][1], 8);
    Semifinali();
    // The name fills its 18 columns, so the bracket follows with no space; 18 and the three of the
    // score make the 21 read.
    EXPECT_EQ(memoria::Testo(11, 44, 21), "Borgo alla Fornace[0]");
    EXPECT_EQ(memoria::Testo(21, 9, 39), " ITALIA  ELIMINATA ai QUARTI (I TURNO) ");
}

TEST_F(Knockout, ItaliaOutInTheFinal)
{
    GiocaFinoA(3, {1, 0, 0, 2, 3, 0});
    EXPECT_EQ(vincitrice, 1);
    EXPECT_EQ(ita, 2);
    EXPECT_EQ(memoria::Testo(21, 9, 29), " ITALIA  ELIMINATA in FINALE ");
}

TEST_F(Knockout, AskedAgainShowTheSameAndDrawNothing)
{
    GiocaFinoA(3, {1, 0, 0, 2, 1, 2});
    // Resets the count and leaves no goals, so any draw from here on throws.
    scriptati::Usa({});
    Finale();
    const auto finaleMostrata = Schermo();
    // Going back to an earlier stage after the final must show its stored result, not play it
    // again.
    Semifinali();
    const auto semifinaliMostrate = Schermo();
    Semifinali();
    EXPECT_TRUE(StessoSchermo(Schermo(), semifinaliMostrate));
    Finale();
    EXPECT_TRUE(StessoSchermo(Schermo(), finaleMostrata));
    EXPECT_EQ(scriptati::estratti, 0);
}

struct Rifiuto {
    const char *nome;
    int giocate; // stages played before the refused one
    void (*fase)();
    const char *avviso;
};

// GoogleTest finds this by argument type; without it a failure would print the struct as raw
// bytes.
void PrintTo(const Rifiuto &caso, std::ostream *dove) { *dove << caso.nome; }

class Refusal : public Knockout, public ::testing::WithParamInterface<Rifiuto> {};

TEST_P(Refusal, ChangesNothingButTheStatusRow)
{
    const Rifiuto &caso = GetParam();
    // GiocaFinoA plays the groups even for 0, so that case must not call it.
    if (caso.giocate >= 1)
        GiocaFinoA(caso.giocate, {});
    const std::string stato = Stato();
    auto prima = Schermo();
    std::string duranteIlTono;
    // The warning is gone by the time the stage returns, so it is read while the tone sounds. Only
    // the first tone counts; later ones must not overwrite the text.
    memoria::alSuono = [&] {
        if (duranteIlTono.empty())
            duranteIlTono = memoria::Testo(21, 6, static_cast<int>(std::string(caso.avviso).size()));
    };
    scriptati::Usa({});
    caso.fase();
    EXPECT_EQ(Stato(), stato);
    EXPECT_EQ(scriptati::estratti, 0);
    EXPECT_EQ(duranteIlTono, caso.avviso);
    // The status row ends up blank even if it held ITALIA's result before, as it does after the
    // groups.
    prima[21] = RigaInterna("");
    EXPECT_TRUE(StessoSchermo(Schermo(), prima));
}

// The third case has the groups done but not the semifinals, so checking only for the groups would
// wrongly let the final start.
INSTANTIATE_TEST_SUITE_P(
    OutOfOrder, Refusal,
    ::testing::Values(Rifiuto{"SemifinalsFirst", 0, Semifinali, " PRIMA occorre fare i QUARTI di FINALE !  "},
                      Rifiuto{"FinalFirst", 0, Finale, " PRIMA occorre fare le SEMIFINALI !  "},
                      Rifiuto{"FinalAfterGroups", 1, Finale, " PRIMA occorre fare le SEMIFINALI !  "}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
