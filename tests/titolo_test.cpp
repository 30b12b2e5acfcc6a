// Opening a stage view and the refusal notice.
#include "console/titolo.h"
#include "tests/prova.h"

namespace {

using StageTitle = Prova;

TEST_F(StageTitle, BlanksTheBodyAndLeavesOnlyTheNewTitle)
{
    Titolo(" QUARTI di FINALE ");
    // Leftovers for the second call to clear: on untouched rows, the blank check below would pass
    // even if Titolo cleared nothing.
    for (int r = 8; r <= 20; ++r) {
        gotoRC(r, 3);
        Scrivi("resto di una vista precedente");
    }
    Titolo(" SEMIFINALI ");
    // RigaInterna's text starts at column 2, so seven spaces put the twelve-character title in
    // columns 9 to 20, the span whose colour is checked next.
    EXPECT_EQ(memoria::Testo(7), RigaInterna(std::string(7, ' ') + " SEMIFINALI "));
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(memoria::schermo[7][c].attributo, c >= 9 && c <= 20 ? colTitolo : colSchermo) << c;
    for (int r = 8; r <= 20; ++r)
        EXPECT_EQ(memoria::Testo(r), RigaInterna("")) << "row " << r;
    EXPECT_EQ(memoria::attributo, colSchermo);
}

struct CasoStato {
    bool fatto1, fatto2, fatto3;
    int ita;
    const char *testo;
};

// googletest finds this by argument-dependent lookup, so it must stay in CasoStato's namespace; a
// failing case is then shown by its status text.
void PrintTo(const CasoStato &caso, std::ostream *dove) { *dove << caso.testo; }

class StatusRow : public Prova, public ::testing::WithParamInterface<CasoStato> {};

TEST_P(StatusRow, SaysHowFarItaliaHasCome)
{
    fatto1 = GetParam().fatto1;
    fatto2 = GetParam().fatto2;
    fatto3 = GetParam().fatto3;
    ita = GetParam().ita;
    // The state is set before this call because Titolo draws row 21 from it; the title has no part
    // in that row.
    Titolo("x");
    EXPECT_EQ(memoria::Testo(21), RigaInterna(std::string(7, ' ') + " ITALIA " + GetParam().testo));
    std::vector<int> attesi(80, colSchermo);
    for (int c = 2; c <= 77; ++c)
        attesi[c] = colTitolo;
    EXPECT_EQ(memoria::Attributi(21), attesi);
}

// With ita at 1 the outcome turns on fatto2: " in SEMIFINALE " while it is false, eliminated once
// it is true, whatever fatto3 holds. With ita at 2 it turns on fatto3 in the same way. With ita at
// 0 the later rounds change nothing.
INSTANTIATE_TEST_SUITE_P(EveryReachableState, StatusRow,
                         ::testing::Values(CasoStato{true, false, false, 0, " ELIMINATA ai QUARTI (I TURNO) "},
                                           CasoStato{true, true, true, 0, " ELIMINATA ai QUARTI (I TURNO) "},
                                           CasoStato{true, false, false, 1, " in SEMIFINALE "},
                                           CasoStato{true, true, false, 1, " ELIMINATA alle SEMIFINALI "},
                                           CasoStato{true, true, true, 1, " ELIMINATA alle SEMIFINALI "},
                                           CasoStato{true, true, false, 2, " in FINALE "},
                                           CasoStato{true, true, true, 2, " ELIMINATA in FINALE "},
                                           CasoStato{true, true, true, 3, " VINCE il Torneo 'LA GRAN ROCCA "}));

TEST_F(StageTitle, GroupRoundShownAfterTheFinalReportsTheFinal)
{
    std::deque<int> gol(24, 2);
    gol.insert(gol.end(), {0, 1, 0, 1, 0, 1});
    scriptati::Usa(gol);
    Quarti_finale();
    Semifinali();
    Finale();
    Quarti_finale();
    // The status row follows the state all three rounds left, not the view reopened last: 8
    // characters of " ITALIA " and 32 of outcome make the 40 read here.
    EXPECT_EQ(memoria::Testo(21, 9, 40), " ITALIA  VINCE il Torneo 'LA GRAN ROCCA ");
    EXPECT_EQ(memoria::Testo(7, 9, 18), " QUARTI di FINALE ");
}

using Notice = Prova;

TEST_F(Notice, ShowsOverTheStatusRowWhileItSoundsThenBlanksIt)
{
    Titolo(" SEMIFINALI "); // leaves a light-yellow status row to write over
    const std::string avviso = " PRIMA occorre fare le SEMIFINALI !  ";
    std::vector<std::string> testi;
    std::vector<std::vector<int>> colori;
    // The row is copied while the tones sound, since Errore has blanked it by the time it returns.
    // The closing pause does not call this hook, hence two copies against three entries in suoni.
    memoria::alSuono = [&] {
        testi.push_back(memoria::Testo(21));
        colori.push_back(memoria::Attributi(21));
    };
    Errore("PRIMA occorre fare le SEMIFINALI");

    ASSERT_EQ(testi.size(), 2u);
    EXPECT_EQ(testi[0], testi[1]);
    EXPECT_EQ(testi[0], RigaInterna("    " + avviso));
    for (int c = 2; c <= 77; ++c) {
        // The notice is 37 characters long, so it covers columns 6 to 42; the rest of the row
        // keeps the colour Titolo gave it.
        const bool nellAvviso = c >= 6 && c < 6 + static_cast<int>(avviso.size());
        EXPECT_EQ(colori[0][c], nellAvviso ? colErrore : colTitolo) << c;
    }

    ASSERT_EQ(memoria::suoni.size(), 3u);
    EXPECT_TRUE(memoria::suoni[0].tono);
    EXPECT_EQ(memoria::suoni[0].hertz, 6000);
    EXPECT_EQ(memoria::suoni[0].millisecondi, 500);
    EXPECT_TRUE(memoria::suoni[1].tono);
    EXPECT_EQ(memoria::suoni[1].hertz, 600);
    EXPECT_EQ(memoria::suoni[1].millisecondi, 500);
    EXPECT_FALSE(memoria::suoni[2].tono);
    EXPECT_EQ(memoria::suoni[2].millisecondi, 1500);

    EXPECT_EQ(memoria::Testo(21), RigaInterna(""));
    EXPECT_EQ(memoria::Attributi(21), std::vector<int>(80, colSchermo));
    EXPECT_EQ(memoria::attributo, colSchermo);
}

} // namespace
