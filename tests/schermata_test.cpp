// The main screen as a person sees it when the program starts, and the
// console it leaves behind.
#include "tests/prova.h"

namespace {

using MainScreen = Prova;

TEST_F(MainScreen, ShowsEveryRowAsDrawn)
{
    EXPECT_TRUE(StessoSchermo(Schermo(), SchermataAttesa()));
    EXPECT_EQ(memoria::fuoriCornice, 0);
}

TEST_F(MainScreen, ColoursEachRegion)
{
    for (int r = 0; r < 27; ++r)
        for (int c = 0; c < 80; ++c)
            EXPECT_EQ(memoria::schermo[r][c].attributo, AttributoAtteso(r, c)) << "row " << r << ", column " << c;
}

TEST_F(MainScreen, PromptEndsAtColumn70WithItsSpace)
{
    EXPECT_EQ(memoria::Testo(23, 63, 8), "Scegli: ");
    EXPECT_EQ(memoria::schermo[23][71].attributo, colSchermo);
}

TEST_F(MainScreen, ExitLeavesAClearedConsoleInWhiteOnBlack)
{
    Uscita();
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(memoria::Testo(r), std::string(80, ' '));
        EXPECT_EQ(memoria::Attributi(r), std::vector<int>(80, colUscita));
    }
    EXPECT_EQ(memoria::rigaCursore, 0);
    EXPECT_EQ(memoria::colonnaCursore, 0);
}

TEST(FillStrings, BlankRowKeepsBothSidesOfTheFrame)
{
    memoria::Azzera();
    PreparaStringhe();
    ASSERT_EQ(riga.size(), 76u);
    ASSERT_EQ(spazi, std::string(76, ' '));
    gotoRC(10, 0);
    Scrivi(std::string(80, 'x'));
    gotoRC(10, 2);
    Scrivi(spazi);
    EXPECT_EQ(memoria::Testo(10), "xx" + std::string(76, ' ') + "xx");
}

} // namespace
