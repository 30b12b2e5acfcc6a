// The main screen as a person sees it when the program starts, and the
// console it leaves behind.
#include "tests/prova.h"

namespace {

std::string Ripeti(const std::string &testo, int volte)
{
    std::string risultato;
    for (int n = 0; n < volte; ++n)
        risultato += testo;
    return risultato;
}

const std::string orizzontale = Ripeti("\u2500", 76);
const std::string bordoAlto = " \u250C" + orizzontale + "\u2510 ";
const std::string separatore = " \u251C" + orizzontale + "\u2524 ";
const std::string bordoBasso = " \u2514" + orizzontale + "\u2518 ";

using MainScreen = Prova;

TEST_F(MainScreen, ShowsEveryRowAsDrawn)
{
    std::array<std::string, 27> attese;
    attese[0] = bordoAlto;
    attese[1] = RigaInterna("        Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022");
    attese[2] = separatore;
    attese[3] = RigaInterna(" Girone A: 1-Borgo Sant'Elena 2-Borgo Cerreto 3-Borgo Lia 4-Borgo Vallina");
    attese[4] = RigaInterna(" Girone B: 5-ITALIA 6-Borgo Olmeto 7-Borgo Castelmuro 8-Borgo alla Fornace");
    attese[5] = RigaInterna("              (speriamo che cos\u00EC l'ITALIA possa qualificarsi...)");
    attese[6] = separatore;
    for (int r = 7; r <= 21; ++r)
        attese[r] = RigaInterna("");
    attese[22] = separatore;
    attese[23] = RigaInterna("        0-fine, 1-QUARTI FINALE, 2-SEMIFINALI, 3-FINALE      Scegli:");
    attese[24] = separatore;
    attese[25] = RigaInterna("   torneo: otto squadre, due gironi, semifinali e finale, tutto a caso");
    attese[26] = bordoBasso;
    EXPECT_TRUE(StessoSchermo(Schermo(), attese));
    EXPECT_EQ(memoria::fuoriCornice, 0);
}

TEST_F(MainScreen, ColoursEachRegion)
{
    for (int r = 0; r < 27; ++r) {
        std::vector<int> attesi(80, colSchermo);
        auto colora = [&](int da, int a, int attributo) {
            for (int c = da; c <= a; ++c)
                attesi[c] = attributo;
        };
        if (r == 1)
            colora(2, 77, colTitolo);
        if (r == 3 || r == 4 || r == 5 || r == 25)
            colora(2, 77, colDidascalia);
        if (r == 23)
            colora(6, 70, colPrompt);
        EXPECT_EQ(memoria::Attributi(r), attesi) << "row " << r;
    }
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
