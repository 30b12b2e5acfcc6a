// What the terminal is sent at each screen update, replayed into a real
// terminal emulator: it must show exactly the screen the views drew.
#include "terminale/campo.h"
#include "terminale/presenta.h"
#include "tests/emulatore.h"
#include "tests/partita_a_caso.h"
#include "tests/prova.h"

#include <sstream>

namespace {

class Presentation : public Prova {
protected:
    // Presents the model as the POSIX backend does and checks the picture.
    void Aggiorna(bool cursore)
    {
        std::string bytes;
        Presenta(griglia, cursore, dialetto, aspetto, mostrato, bytes);
        emulatore->Ricevi(bytes);
        ++aggiornamenti;
        EXPECT_TRUE(MostraLaGriglia(*emulatore, griglia, dialetto, cursore)) << "after update " << aggiornamenti;
        EXPECT_EQ(emulatore->cursoreVisibile, cursore);
    }

    std::unique_ptr<Emulatore> emulatore = std::make_unique<Emulatore>();
    Mostrato mostrato;
    const Aspetto aspetto = AspettoSchermo();
    Dialetto dialetto;
    int aggiornamenti = 0;
};

// Many tournaments with random choices typed in random bursts, refusals and
// re-shows among them; now and then the terminal is resized or its content
// lost (Ctrl-Z), and the whole screen is sent again.
TEST_F(Presentation, EveryUpdateOfRandomGamesShowsTheModel)
{
    for (unsigned seme = 1; seme <= 60 && !HasFailure(); ++seme) {
        SCOPED_TRACE("seed " + std::to_string(seme));
        PartitaACaso(seme);
        emulatore = std::make_unique<Emulatore>();
        mostrato = Mostrato{};
        // Terminals with and without UTF-8, erasing in the colours in force,
        // erase-characters, sixteen colours.
        dialetto.utf8 = seme % 3 != 0;
        dialetto.cancellaAColori = seme % 4 != 0;
        dialetto.cancellaCaratteri = seme % 5 != 0;
        dialetto.colori = seme % 2 == 0 ? 16 : 8;
        memoria::allAggiornamento = [&] {
            const unsigned evento = Caso()() % 10;
            if (evento == 0) { // resized: the terminal's content is gone
                emulatore = std::make_unique<Emulatore>(20, 60);
                emulatore->Ricevi("\x1b[2J");
                emulatore = std::make_unique<Emulatore>();
                mostrato = Mostrato{};
            } else if (evento == 1) { // stopped and continued: the shell drew over it
                emulatore->Ricevi("\x1b[0m\x1b[Hprompt$ fg\r\n");
                mostrato = Mostrato{};
            }
            Aggiorna(true);
        };
        memoria::alSuono = [&] { Aggiorna(false); };
        Menu(Ingresso());
        Congedo();
        Aggiorna(false);
    }
}

TEST_F(Presentation, FirstUpdateClearsTheWholeTerminalInTheScreenColours)
{
    Emulatore grande(30, 100);
    std::string bytes;
    Presenta(griglia, true, Dialetto{}, aspetto, mostrato, bytes);
    grande.Ricevi(bytes);
    for (const auto &[r, c] : {std::pair{0, 0}, {0, 99}, {29, 0}, {29, 99}, {10, 79}, {27, 50}}) {
        EXPECT_EQ(grande.Leggi(r, c).sfondo, IndiceColore(0x9)) << r << ", " << c;
        EXPECT_EQ(grande.Leggi(r, c).glifo, " ");
    }
    EXPECT_EQ(grande.Leggi(0, 1).glifo, "\u250C");
}

TEST_F(Presentation, SendsNothingWhenNothingChanged)
{
    std::string bytes;
    Presenta(griglia, true, Dialetto{}, aspetto, mostrato, bytes);
    bytes.clear();
    Presenta(griglia, true, Dialetto{}, aspetto, mostrato, bytes);
    EXPECT_EQ(bytes, "");
    gotoRC(10, 5);
    Scrivi("x");
    gotoRC(23, 72);
    Presenta(griglia, true, Dialetto{}, aspetto, mostrato, bytes);
    emulatore->Ricevi(bytes);
    EXPECT_LT(bytes.size(), 20u) << "one changed cell";
}

// One game of seed 2026, '1 2 3 0': each update takes no more bytes than
// when the presenter was last measured (a terminal adds its alternate
// screen to the first and gives itself back after the last).
TEST_F(Presentation, AGameTakesNoMoreBytesThanMeasured)
{
    generatore = Casuale; // the seed's own goals
    memoria::battute = {"1\n", "2\n", "3\n", "0\n"};
    std::vector<std::size_t> misure;
    const auto misura = [&](bool cursore) {
        std::string bytes;
        Presenta(griglia, cursore, Dialetto{}, aspetto, mostrato, bytes);
        misure.push_back(bytes.size());
    };
    memoria::allAggiornamento = [&] { misura(true); };
    Menu(Ingresso());
    Congedo();
    misura(false);
    const std::vector<std::size_t> misurate = {2354, 832, 387, 202, 21};
    ASSERT_EQ(misure.size(), misurate.size());
    for (std::size_t n = 0; n < misure.size(); ++n)
        EXPECT_LE(misure[n], misurate[n]) << "update " << n + 1;
}

// Without erasing in the colours in force, every coloured blank is written.
TEST_F(Presentation, WithoutBackgroundEraseBlanksAreWritten)
{
    std::string bytes;
    Dialetto senzaBce;
    senzaBce.cancellaAColori = false;
    Presenta(griglia, true, senzaBce, aspetto, mostrato, bytes);
    EXPECT_EQ(bytes.find("X"), std::string::npos) << "no erase-characters";
    // A terminal that clears in its own colours: as if the clear came in
    // default colours.
    const std::size_t pulizia = bytes.find("\x1b[2J");
    ASSERT_NE(pulizia, std::string::npos);
    bytes.erase(pulizia, 4);
    emulatore->Ricevi("\x1b[0m\x1b[2J");
    emulatore->Ricevi(bytes);
    EXPECT_TRUE(MostraLaGriglia(*emulatore, griglia, Dialetto{}, true));
}

} // namespace
