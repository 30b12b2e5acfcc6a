// What the session sends a terminal at each update, replayed into a real
// terminal emulator: it shows the screen model, and only what changed.
#include "console/schermo.h"
#include "menu.h"
#include "tests/emulatore.h"
#include "tests/postazione_finta.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test draws on the shared grid, lets the session send its output to finta::uscita, and feeds
// that to an emulator whose screen is compared with the grid.
class SessionOnATerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        finta::Azzera();
        AzzeraGriglia();
        DichiaraAspetto(AspettoSchermo());
    }
    // What was sent since the last call.
    std::string Inviato()
    {
        // Taking the text also empties it, so each call returns only the output of the steps since
        // the one before.
        std::string testo = finta::uscita;
        finta::uscita.clear();
        return testo;
    }
    void Apri(bool utf8)
    {
        // The dialect must be set before ApriPostazione, which opens the session on it.
        finta::trovata.dialetto.utf8 = utf8;
        ASSERT_TRUE(ApriPostazione(false));
    }
    void Disegna()
    {
        Colore(colSchermo);
        PulisciSchermo();
        gotoRC(0, 1);
        Scrivi(angoloAltoSx);
        Scrivi(riga);
        Scrivi(angoloAltoDx);
        Colore(colTitolo);
        gotoRC(5, 2);
        Scrivi("cos");
        Scrivi(iAccentata);
        Colore(colErrore);
        gotoRC(21, 6);
        Scrivi(" PRIMA !  ");
        // Leaves the cursor just after the prompt, where the comparisons with the emulator expect
        // it.
        gotoRC(23, 72);
    }
};

TEST_F(SessionOnATerminal, ShowsTheModelInUtf8OrPlainAscii)
{
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
        // The fixture ran SetUp once already; the second pass needs a blank grid and a fresh
        // terminal again.
        SetUp();
        Apri(utf8);
        Disegna();
        Aggiorna();
        const std::string inviato = Inviato();
        Emulatore emulatore;
        emulatore.Ricevi(inviato);
        Dialetto dialetto;
        dialetto.utf8 = utf8;
        EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, dialetto, true));
        EXPECT_EQ(emulatore.Leggi(0, 1).glifo, utf8 ? "\u250C" : "+");
        // "cos" fills columns 2 to 4 of row 5, so the accented letter is at column 5.
        EXPECT_EQ(emulatore.Leggi(5, 5).glifo, utf8 ? "\u00EC" : "i");
        EXPECT_TRUE(emulatore.cursoreVisibile);
        if (!utf8) {
            for (char byte : inviato)
                EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
        }
    }
}

TEST_F(SessionOnATerminal, SendsOnlyWhatChanged)
{
    Apri(true);
    Disegna();
    Aggiorna();
    Emulatore emulatore;
    emulatore.Ricevi(Inviato());
    // Nothing was drawn since the last update, so this one must send nothing at all.
    Aggiorna();
    EXPECT_EQ(Inviato(), "");
    gotoRC(10, 40);
    Scrivi('x');
    // Writing the x moved the cursor; putting it back makes the cell the only lasting difference.
    gotoRC(23, 72);
    Aggiorna();
    const std::string inviato = Inviato();
    EXPECT_LT(inviato.size(), 24u) << "one cell and the cursor";
    // The same emulator goes on: this output holds only the change and makes sense only over the
    // earlier screen.
    emulatore.Ricevi(inviato);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Dialetto{}, true));
}

TEST_F(SessionOnATerminal, ToneRingsTheBellWithTheCursorHidden)
{
    Apri(true);
    Disegna();
    // No Aggiorna comes before it: the tone itself must bring the drawing to the terminal, or the
    // grid would not match below.
    Tono(600, 1);
    Emulatore emulatore;
    emulatore.Ricevi(Inviato());
    EXPECT_EQ(emulatore.campanelli, 1);
    EXPECT_FALSE(emulatore.cursoreVisibile);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Dialetto{}, false));
    Pausa(1);
    // The update after the pause shows the cursor again, and the bell count stays at 1 because the
    // tone is not sent twice.
    Aggiorna();
    emulatore.Ricevi(Inviato());
    EXPECT_EQ(emulatore.campanelli, 1);
    EXPECT_TRUE(emulatore.cursoreVisibile);
    EXPECT_TRUE(MostraLaGriglia(emulatore, griglia, Dialetto{}, true));
}

} // namespace
