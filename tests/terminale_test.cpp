// The POSIX terminal backend: what it sends, replayed into a real terminal
// emulator, shows the screen model.
#include "console/schermo.h"
#include "terminale/griglia.h"
#include "terminale/posix.h"
#include "tests/emulatore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Collects what the backend writes in a temporary file.
class Terminal : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test passes a null file to
    // fileno.
    void SetUp() override
    {
        AzzeraGriglia();
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
    }
    void TearDown() override { std::fclose(file); }
    // What was sent since the last call.
    std::string Inviato()
    {
        std::string testo;
        // stdio and the descriptor given to TerminaleSu share one file offset. Seeking to letti
        // skips what earlier calls returned, and reading up to EOF leaves the offset at the end,
        // where the next bytes sent are to land.
        std::fseek(file, letti, SEEK_SET);
        // The int keeps a 0xFF byte distinct from EOF.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            testo += static_cast<char>(c);
        letti += static_cast<long>(testo.size());
        return testo;
    }
    void Disegna()
    {
        PreparaStringhe();
        Colore(colSchermo);
        PulisciSchermo();
        gotoRC(0, 1);
        Scrivi(angoloAltoSx);
        Scrivi(riga);
        Scrivi(angoloAltoDx);
        Colore(colTitolo);
        gotoRC(5, 2);
        Scrivi("cos");
        // "cos" fills columns 2 to 4, so this glyph lands in column 5, the cell the plain ASCII
        // test expects to read as "i".
        Scrivi(iAccentata);
        Colore(colErrore);
        gotoRC(21, 6);
        Scrivi(" PRIMA !  ");
        gotoRC(23, 72);
    }
    std::FILE *file = nullptr;
    long letti = 0;
};

TEST_F(Terminal, ShowsTheModelWithUtf8Glyphs)
{
    TerminaleSu(fileno(file), true);
    Disegna();
    Svuota();
    Emulatore emulatore;
    emulatore.Ricevi(Inviato());
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Terminale{}, true));
    EXPECT_EQ(emulatore.Leggi(0, 1).glifo, "\u250C");
    EXPECT_TRUE(emulatore.cursoreVisibile);
}

TEST_F(Terminal, ShowsTheModelInPlainAsciiWithoutUtf8)
{
    TerminaleSu(fileno(file), false);
    Disegna();
    Svuota();
    const std::string inviato = Inviato();
    // Without the cast, a signed char of 0x80 or more would be negative and pass the check.
    for (char byte : inviato)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
    Emulatore emulatore;
    emulatore.Ricevi(inviato);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Terminale{false}, true));
    EXPECT_EQ(emulatore.Leggi(0, 1).glifo, "+");
    EXPECT_EQ(emulatore.Leggi(5, 5).glifo, "i");
}

TEST_F(Terminal, SendsOnlyWhatChanged)
{
    TerminaleSu(fileno(file), true);
    Disegna();
    Svuota();
    Emulatore emulatore;
    emulatore.Ricevi(Inviato());
    // Nothing was drawn since the last flush, so this one must send no bytes at all, not even a
    // cursor move.
    Svuota();
    EXPECT_EQ(Inviato(), "");
    gotoRC(10, 40);
    Scrivi('x');
    gotoRC(23, 72);
    Svuota();
    const std::string inviato = Inviato();
    // Two moves such as Escape [11;41H take 8 bytes each and the x one more, 17 in all: the limit
    // leaves a little room for a colour but none for a redraw.
    EXPECT_LT(inviato.size(), 24u) << "one cell and the cursor";
    // The same emulator still holds the first picture, so these few bytes must be enough to bring
    // it up to date.
    emulatore.Ricevi(inviato);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Terminale{}, true));
}

TEST_F(Terminal, ToneRingsTheBellWithTheCursorHidden)
{
    TerminaleSu(fileno(file), true);
    Disegna();
    // No Svuota comes before this: the tone itself has to send the pending drawing along with the
    // bell.
    Tono(600, 1);
    Emulatore emulatore;
    emulatore.Ricevi(Inviato());
    EXPECT_EQ(emulatore.campanelli, 1);
    EXPECT_FALSE(emulatore.cursoreVisibile);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Terminale{}, false));
    Pausa(1);
    Svuota();
    emulatore.Ricevi(Inviato());
    // The count is still 1 because the later flush brings the cursor back without ringing again.
    EXPECT_EQ(emulatore.campanelli, 1);
    EXPECT_TRUE(emulatore.cursoreVisibile);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Terminale{}, true));
}

} // namespace
