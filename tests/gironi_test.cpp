// The group round: schedule, draw order, points, ranking and its view.
#include "tests/prova.h"

#include <deque>
#include <vector>

namespace {

using GroupStage = Prova;

// Goals of the three rounds of one group, four per round in draw order.
using GolGirone = std::array<int, 12>;
// Each pair of goals is level, so every team gets three draws and 3 points, and the ranking stays
// in team order.
const GolGirone tuttiPari = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};

// Group A's three rounds are drawn before group B's. The array type fixes twelve goals per group,
// so the script always has the 24 that the stage draws; a shorter list in braces would be filled
// up with zeros, not refused.
void GiocaGironi(const GolGirone &a, const GolGirone &b)
{
    std::deque<int> gol(a.begin(), a.end());
    gol.insert(gol.end(), b.begin(), b.end());
    scriptati::Usa(gol);
    Quarti_finale();
}

// Team and points of standings rows `primo` to `primo`+3.
std::vector<std::pair<int, int>> Classifica(int primo)
{
    // Group A's standings are in rows 1 to 4 and group B's in 5 to 8, so `primo` is 1 or 5.
    std::vector<std::pair<int, int>> posti;
    for (int posto = primo; posto <= primo + 3; ++posto)
        posti.emplace_back(claqua[posto][1], claqua[posto][2]);
    return posti;
}

TEST_F(GroupStage, FillsTheScheduleAndDrawsRowByRow)
{
    std::deque<int> gol;
    // Goals run 0, 1, 2, 3 over and over, and a row takes four, so each row should hold exactly
    // that sequence.
    for (int n = 0; n < 24; ++n)
        gol.push_back(n % 4);
    scriptati::Usa(gol);
    Quarti_finale();

    // The first entry is empty because the rows of `girone` count from 1.
    const int squadre[7][4] = {{}, {1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3}, {5, 6, 7, 8}, {5, 7, 6, 8}, {5, 8, 6, 7}};
    for (int k = 1; k <= 6; ++k) {
        // The round number starts again for group B: row 4 gives 3 % 3 + 1 = 1.
        EXPECT_EQ(girone[k][0], (k - 1) % 3 + 1) << "row " << k;
        // Teams are in the odd columns 1 to 7, each with its goals in the next even column.
        for (int parte = 0; parte < 4; ++parte) {
            EXPECT_EQ(girone[k][1 + 2 * parte], squadre[k][parte]) << "row " << k;
            // The goal's place in the whole draw, modulo 4: row 3, part 2 is draw 10, which gives
            // 2.
            EXPECT_EQ(girone[k][2 + 2 * parte], ((k - 1) * 4 + parte) % 4) << "row " << k;
        }
    }
    EXPECT_EQ(scriptati::estratti, 24);
    EXPECT_TRUE(fatto1);
}

struct CasoClassifica {
    const char *nome;
    GolGirone gol;
    std::vector<std::pair<int, int>> attesa; // team and points, rows 1 to 4
};

void PrintTo(const CasoClassifica &caso, std::ostream *dove) { *dove << caso.nome; }

// Varies only group A; group B stays level throughout, so it cannot affect what is checked.
class Ranking : public Prova, public ::testing::WithParamInterface<CasoClassifica> {};

TEST_P(Ranking, FollowsTheExchangeSortOfPoints)
{
    GiocaGironi(GetParam().gol, tuttiPari);
    EXPECT_EQ(Classifica(1), GetParam().attesa);
    // The top two rows of the standings become semifinal slots 1 and 2, in that order.
    EXPECT_EQ(semifi[1][1], GetParam().attesa[0].first);
    EXPECT_EQ(semifi[2][1], GetParam().attesa[1].first);
}

// A win gives 3 points and a draw 1. Each row is compared with those below it and swapped only
// when the lower one has more points, so equal teams keep their places unless a swap with a third
// team moves one of them.
INSTANTIATE_TEST_SUITE_P(
    GroupA, Ranking,
    ::testing::Values(
        // Points 4, 4, 7, 1: team 1 is swapped down to row 3 when team 3 goes to the top.
        CasoClassifica{"TieBrokenBySwapOrder", {1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1}, {{3, 7}, {2, 4}, {1, 4}, {4, 1}}},
        CasoClassifica{"AllDrawsKeepTeamOrder", tuttiPari, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        // Team 4 wins all three, team 1 loses all three; 2 beats 3.
        CasoClassifica{"FromNineToNothing", {0, 1, 0, 2, 0, 3, 0, 1, 0, 3, 2, 0}, {{4, 9}, {2, 6}, {3, 3}, {1, 0}}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(GroupStage, GroupBIsRankedIntoSlotsThreeAndFour)
{
    // Group B: 8 beats everyone, 7 beats 5 and 6, 6 beats 5.
    GiocaGironi(tuttiPari, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    // In each match the second team wins 1-0, so the final order is the exact reverse of the
    // starting one.
    EXPECT_EQ(Classifica(5), (std::vector<std::pair<int, int>>{{8, 9}, {7, 6}, {6, 3}, {5, 0}}));
    EXPECT_EQ(semifi[3][1], 8);
    EXPECT_EQ(semifi[4][1], 7);
    // ITALIA is team 5, last with no points, so its progress stays at 0.
    EXPECT_EQ(ita, 0);
}

TEST_F(GroupStage, ItaliaThroughFirstOrSecondRaisesItsProgress)
{
    const struct {
        const char *come;
        GolGirone gironeB;
        int slot3, slot4, ita;
    } casi[] = {
        {"first, all level", tuttiPari, ITALIA, 6, 1},
        // 8 wins all, ITALIA beats 6 and 7, 7 beats 6: ranked 8, 5, 7, 6.
        {"second", {1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1}, 8, ITALIA, 1},
        // 8 and 7 beat ITALIA, ITALIA beats 6: out.
        {"third", {1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 8, 7, 0},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.come);
        // Once the groups are played, asking for them again only shows them, so without this reset
        // the second case would still see the first one's results.
        AzzeraTorneo();
        GiocaGironi(tuttiPari, caso.gironeB);
        EXPECT_EQ(semifi[3][1], caso.slot3);
        EXPECT_EQ(semifi[4][1], caso.slot4);
        // First and second place count the same; only the slot differs.
        EXPECT_EQ(ita, caso.ita);
    }
}

TEST_F(GroupStage, ShowsRoundsPointsAndQualifiers)
{
    // Group A repeats the tie of the TieBrokenBySwapOrder case, so the view must list Cerreto
    // before Sant'Elena though both have 4 points.
    GiocaGironi({1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1}, {3, 0, 2, 2, 0, 1, 1, 3, 2, 0, 0, 0});
    const auto schermo = Schermo();
    EXPECT_EQ(schermo[7], RigaInterna(std::string(7, ' ') + " QUARTI di FINALE "));
    EXPECT_EQ(schermo[8], RigaInterna(""));
    // Round and points rows shorten "Borgo" to "B." to fit the width, while the row of qualifiers
    // spells it out; ITALIA has no prefix.
    EXPECT_EQ(schermo[9], RigaInterna(" A1  B.Sant'Elena   1 B.Cerreto      1 - B.Lia          1 B.Vallina       1"));
    EXPECT_EQ(schermo[10], RigaInterna(" A2  B.Sant'Elena   0 B.Lia          1 - B.Cerreto      1 B.Vallina       0"));
    EXPECT_EQ(schermo[11], RigaInterna(" A3  B.Sant'Elena   1 B.Vallina      0 - B.Cerreto      0 B.Lia           1"));
    EXPECT_EQ(schermo[12], RigaInterna(" Punti: B.Lia [7]   B.Cerreto [4]   B.Sant'Elena [4]   B.Vallina [1]"));
    EXPECT_EQ(schermo[13], RigaInterna("        Borgo Lia [7] e Borgo Cerreto [4]  vanno in SEMIFINALE"));
    EXPECT_EQ(schermo[14], RigaInterna(""));
    EXPECT_EQ(schermo[15], RigaInterna(" B1  ITALIA         3 B.Olmeto       0 - B.Castelmuro   2 B.alla Fornace  2"));
    EXPECT_EQ(schermo[16], RigaInterna(" B2  ITALIA         0 B.Castelmuro   1 - B.Olmeto       1 B.alla Fornace  3"));
    // The longest short name, 14 characters, still leaves one space before its goals here.
    EXPECT_EQ(schermo[17], RigaInterna(" B3  ITALIA         2 B.alla Fornace 0 - B.Olmeto       0 B.Castelmuro    0"));
    // ITALIA 6, Fornace 4, Castelmuro 5, Olmeto 1: exchange sort gives 5, 7, 8, 6.
    EXPECT_EQ(schermo[18], RigaInterna(" Punti: ITALIA [6]   B.Castelmuro [5]   B.alla Fornace [4]   B.Olmeto [1]"));
    EXPECT_EQ(schermo[19], RigaInterna("        ITALIA [6] e Borgo Castelmuro [5]  vanno in SEMIFINALE"));
    EXPECT_EQ(schermo[20], RigaInterna(""));
    EXPECT_EQ(schermo[21], RigaInterna(std::string(7, ' ') + " ITALIA  in SEMIFINALE "));
    // Covers all 80 columns, frame included; rows 7 and 21, the title and the status, are left
    // out.
    for (int r = 8; r <= 20; ++r)
        EXPECT_EQ(memoria::Attributi(r), std::vector<int>(80, colSchermo)) << "row " << r;
    EXPECT_EQ(memoria::FuoriCornice(), 0);
}

TEST_F(GroupStage, AskedAgainShowsTheSameAndDrawsNothing)
{
    GiocaGironi({3, 0, 1, 2, 0, 0, 2, 1, 1, 3, 0, 0}, {0, 2, 1, 1, 3, 3, 0, 1, 2, 2, 1, 0});
    const auto prima = Schermo();
    // With no goals scripted a second draw would throw, and the count starts again from 0 for the
    // check below.
    scriptati::Usa({});
    Quarti_finale();
    EXPECT_TRUE(StessoSchermo(Schermo(), prima));
    EXPECT_EQ(scriptati::estratti, 0);
}

} // namespace
