// The main screen as a person sees it when the program starts, and the
// console it leaves behind.
#include "terminale/glifi.h"
#include "terminale/presenta.h"
#include "tests/prova.h"

namespace {

using MainScreen = Prova;

// SchermataAttesa() is called with its default seed, 2026, so the caption row matches only when
// the screen was drawn with that seed.
TEST_F(MainScreen, ShowsEveryRowAsDrawn)
{
    EXPECT_TRUE(StessoSchermo(Schermo(), SchermataAttesa()));
    EXPECT_EQ(memoria::FuoriCornice(), 0);
}

TEST_F(MainScreen, ColoursEachRegion)
{
    // All 27 x 80 cells are compared, margins and frame included, so a colour that runs past its
    // region is caught too.
    for (int r = 0; r < 27; ++r)
        for (int c = 0; c < 80; ++c)
            EXPECT_EQ(memoria::schermo[r][c].attributo, AttributoAtteso(r, c)) << "row " << r << ", column " << c;
}

TEST_F(MainScreen, PromptEndsAtColumn70WithItsSpace)
{
    // The prompt text begins at column 2 with "Scegli:" 61 cells in, so it fills columns 63 to 69
    // and its space is column 70. Column 71 must already be back in the screen's colour.
    EXPECT_EQ(memoria::Testo(23, 63, 8), "Scegli: ");
    EXPECT_EQ(memoria::schermo[23][71].attributo, colSchermo);
}

TEST_F(MainScreen, ExitLeavesAClearedConsoleInWhiteOnBlack)
{
    Congedo();
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(memoria::Testo(r), std::string(80, ' '));
        EXPECT_EQ(memoria::Attributi(r), std::vector<int>(80, colCongedo));
    }
    EXPECT_EQ(memoria::rigaCursore, 0);
    EXPECT_EQ(memoria::colonnaCursore, 0);
}

// A plain TEST with no fixture, so it resets the shared grid itself.
TEST(FillStrings, BlankRowKeepsBothSidesOfTheFrame)
{
    memoria::Azzera();
    ASSERT_EQ(riga.size(), 76u);
    ASSERT_EQ(spazi, std::string(76, ' '));
    // The row is first filled with x. Blanking 76 cells from column 2 ends at column 77, so
    // columns 0, 1, 78 and 79 must keep theirs: the margins and the two sides of the frame.
    gotoRC(10, 0);
    Scrivi(std::string(80, 'x'));
    gotoRC(10, 2);
    Scrivi(spazi);
    EXPECT_EQ(memoria::Testo(10), "xx" + std::string(76, ' ') + "xx");
}

} // namespace

namespace {

// The code point of one UTF-8 character of one to three bytes; `testo` must not be empty. For
// example C3 AC gives (3 << 6) | 2C = EC, and E2 94 82 gives 2000 | 500 | 2 = 2502, in
// hexadecimal.
char32_t DaUtf8(std::string_view testo)
{
    // Through unsigned char first: where char is signed, a byte such as E2 would otherwise be
    // sign-extended and spoil the shifts.
    const auto byte = [&](std::size_t n) { return static_cast<char32_t>(static_cast<unsigned char>(testo[n])); };
    if (testo.size() == 2)
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    if (testo.size() == 3)
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return byte(0);
}

// The UTF-8 table (POSIX terminals) and the Unicode one (the Windows
// console) show every byte above ASCII as the same code page 437 glyph, and
// without UTF-8 as one ASCII character.
TEST(Glyphs, EveryByteShowsTheSameCharacterEverywhere)
{
    for (int valore = 0x80; valore <= 0xFF; ++valore) {
        const char byte = static_cast<char>(valore);
        EXPECT_EQ(DaUtf8(Glifo(byte, true)), static_cast<char32_t>(Unicode(byte))) << std::hex << valore;
        const std::string_view ascii = Glifo(byte, false);
        EXPECT_TRUE(ascii.size() == 1 && static_cast<unsigned char>(ascii[0]) < 0x80) << std::hex << valore;
    }
    struct Caso {
        char byte;
        char16_t unicode;
        char ascii;
    };
    for (const Caso caso :
         {Caso{angoloAltoSx, u'\u250C', '+'}, Caso{angoloBassoDx, u'\u2518', '+'}, Caso{latoCornice, u'\u2502', '|'},
          Caso{orizzontale, u'\u2500', '-'}, Caso{iAccentata, u'\u00EC', 'i'}, Caso{'\xDF', u'\u2580', '#'},
          Caso{'\xDB', u'\u2588', '#'}, Caso{'\xB0', u'\u2591', '.'}}) {
        EXPECT_EQ(Unicode(caso.byte), caso.unicode);
        EXPECT_EQ(Glifo(caso.byte, false), std::string(1, caso.ascii));
    }
    EXPECT_EQ(Glifo('a', true), "") << "ASCII stands for itself";
}

// Plain output: each row drawn once, as the text between the frame's sides.
TEST_F(MainScreen, PlainLinesAreTheRowsDrawnThatHoldText)
{
    // The record of what each row has already shown, kept across the three calls below: it is what
    // makes the second call return nothing.
    unsigned long viste[righeSchermo] = {};
    std::string righe;
    RigheSemplici(griglia, viste, true, AspettoSchermo(), righe);
    EXPECT_EQ(righe, "        Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022\n"
                     " Girone A: 1-Borgo Sant'Elena 2-Borgo Cerreto 3-Borgo Lia 4-Borgo Vallina\n"
                     " Girone B: 5-ITALIA 6-Borgo Olmeto 7-Borgo Castelmuro 8-Borgo alla Fornace\n"
                     "              (speriamo che cos\u00EC l'ITALIA possa qualificarsi...)\n" +
                         RigaDidascalia(semeProva) + "\n");
    EXPECT_EQ(RigaPrompt(griglia, false, AspettoSchermo()),
              "        0-fine, 1-QUARTI FINALE, 2-SEMIFINALI, 3-FINALE      Scegli:\n");
    righe.clear();
    RigheSemplici(griglia, viste, true, AspettoSchermo(), righe);
    EXPECT_EQ(righe, "") << "nothing drawn since";
    // Row 10 is written before row 5, yet row 5 must come out first. Its four new cells bring back
    // the whole row, and with UTF-8 off the accented letter becomes a plain i.
    gotoRC(10, 3);
    Scrivi("riga");
    gotoRC(5, 2);
    Scrivi("cos");
    Scrivi(iAccentata);
    RigheSemplici(griglia, viste, false, AspettoSchermo(), righe);
    EXPECT_EQ(righe, "cosi          (speriamo che cosi l'ITALIA possa qualificarsi...)\n"
                     " riga\n")
        << "in row order, each once";
}

} // namespace
