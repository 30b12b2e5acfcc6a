// The POSIX terminal backend: the bytes it sends for each operation.
#include "console/schermo.h"
#include "console/terminale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Collects what the backend writes in a temporary file.
class Terminal : public ::testing::Test {
protected:
    void Apri(bool utf8)
    {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        TerminaleSu(fileno(file), utf8);
    }
    void TearDown() override
    {
        if (file)
            std::fclose(file);
    }
    std::string Inviato()
    {
        Svuota();
        std::string testo;
        std::rewind(file);
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            testo += static_cast<char>(c);
        return testo;
    }
    std::FILE *file = nullptr;
};

TEST_F(Terminal, MapsEachAttributeToTheSameColourOnTheTerminal)
{
    Apri(true);
    const struct {
        int attributo;
        const char *sgr;
    } casi[] = {
        {colSchermo, "\x1b[97;104m"}, {colTitolo, "\x1b[95;103m"}, {colDidascalia, "\x1b[34;107m"},
        {colPrompt, "\x1b[96;104m"},  {colErrore, "\x1b[91;107m"}, {colUscita, "\x1b[97;40m"},
        {0x42, "\x1b[32;41m"},        {0x1C, "\x1b[91;44m"},
    };
    for (const auto &caso : casi) {
        Apri(true);
        Colore(caso.attributo);
        EXPECT_EQ(Inviato(), caso.sgr) << std::hex << caso.attributo;
        std::fclose(file);
        file = nullptr;
    }
}

TEST_F(Terminal, SendsNothingAlreadyInForce)
{
    Apri(true);
    Colore(colSchermo);
    gotoRC(23, 6);
    Scrivi("ab");
    Colore(colSchermo);
    gotoRC(23, 8); // where the text already continues
    Scrivi('c');
    gotoRC(22, 6);
    EXPECT_EQ(Inviato(), "\x1b[97;104m\x1b[24;7Habc\x1b[23;7H");
}

TEST_F(Terminal, ShowsFrameGlyphsAsTheLocaleAllows)
{
    const std::string bytes = {angoloAltoSx, orizzontale,   angoloAltoDx,  lato,       giunzioneSx,
                               giunzioneDx,  angoloBassoSx, angoloBassoDx, iAccentata, 'x'};
    Apri(true);
    Scrivi(bytes);
    EXPECT_EQ(Inviato(), "┌─┐│├┤└┘ìx");
    std::fclose(file);
    Apri(false);
    Scrivi(bytes);
    EXPECT_EQ(Inviato(), "+-+|++++ix");
}

TEST_F(Terminal, ClearsHomesAndRingsTheBell)
{
    Apri(true);
    PulisciSchermo();
    gotoRC(0, 0); // the clear left the cursor there
    Tono(600, 1);
    EXPECT_EQ(Inviato(), "\x1b[H\x1b[2J\a");
}

} // namespace
