// What a console without escape sequences is handed at each screen update:
// the rectangle of cells and the cursor, applied to a console window as the
// console's own calls would, must show exactly the screen the views drew,
// and cover no more rows than changed.
#include "terminale/riquadro.h"

#include "menu.h"
#include "terminale/campo.h"
#include "terminale/glifi.h"
#include "tests/partita_a_caso.h"
#include "tests/prova.h"

#include <algorithm>
#include <vector>

namespace {

// A console window as WriteConsoleOutputW, SetConsoleCursorPosition and
// SetConsoleCursorInfo leave it; it starts full of something else.
struct Finestra {
    Finestra(int larghezzaFinestra, int altezzaFinestra)
        : colonne(larghezzaFinestra), righe(altezzaFinestra),
          celle(static_cast<std::size_t>(larghezzaFinestra * altezzaFinestra), CellaConsole{u'#', 0x07})
    {
    }
    CellaConsole &A(int r, int c) { return celle[static_cast<std::size_t>(r * colonne + c)]; }
    const CellaConsole &A(int r, int c) const { return celle[static_cast<std::size_t>(r * colonne + c)]; }

    void Applica(const Riquadro &riquadro)
    {
        const int larghezza = riquadro.destra - riquadro.sinistra + 1;
        ASSERT_EQ(riquadro.celle.size(),
                  static_cast<std::size_t>(riquadro.Vuoto() ? 0 : (riquadro.basso - riquadro.alto + 1) * larghezza));
        for (int r = riquadro.alto; r <= riquadro.basso && r < righe; ++r)
            for (int c = riquadro.sinistra; c <= riquadro.destra && c < colonne; ++c)
                A(r, c) =
                    riquadro.celle[static_cast<std::size_t>((r - riquadro.alto) * larghezza + c - riquadro.sinistra)];
        if (riquadro.spostaCursore) {
            rigaCursore = riquadro.rigaCursore;
            colonnaCursore = riquadro.colonnaCursore;
        }
        if (riquadro.cursoreVisibile >= 0)
            cursoreVisibile = riquadro.cursoreVisibile == 1;
    }

    int colonne, righe;
    std::vector<CellaConsole> celle;
    int rigaCursore = -1;
    int colonnaCursore = -1;
    bool cursoreVisibile = true;
};

char16_t Carattere(char byte)
{
    const unsigned char valore = static_cast<unsigned char>(byte);
    return valore < 0x20 || valore == 0x7F ? u'?' : Unicode(byte);
}

// The window shows the model cell by cell, blank in the colours of the
// clear beyond it, and the cursor where the model has it when shown.
::testing::AssertionResult MostraIlModello(const Finestra &finestra, const Griglia &voluta, bool cursore)
{
    for (int r = 0; r < finestra.righe; ++r)
        for (int c = 0; c < finestra.colonne; ++c) {
            const bool dentro = r < righeSchermo && c < colonneSchermo;
            const CellaConsole attesa = dentro
                                            ? CellaConsole{Carattere(voluta.celle[r][c].byte),
                                                           static_cast<unsigned short>(voluta.celle[r][c].attributo)}
                                            : CellaConsole{u' ', static_cast<unsigned short>(voluta.attributoPulizia)};
            const CellaConsole trovata = finestra.A(r, c);
            if (trovata != attesa)
                return ::testing::AssertionFailure()
                       << "row " << r << ", column " << c << ": U+" << std::hex << int(trovata.carattere) << "/"
                       << trovata.attributo << ", expected U+" << int(attesa.carattere) << "/" << attesa.attributo;
        }
    if (finestra.cursoreVisibile != cursore)
        return ::testing::AssertionFailure() << "the cursor is " << (cursore ? "hidden" : "shown");
    const int rigaCursore = std::clamp(voluta.rigaCursore, 0, righeSchermo - 1);
    const int colonnaCursore = std::clamp(voluta.colonnaCursore, 0, colonneSchermo - 1);
    if (cursore && (finestra.rigaCursore != rigaCursore || finestra.colonnaCursore != colonnaCursore))
        return ::testing::AssertionFailure()
               << "the cursor at " << finestra.rigaCursore << ", " << finestra.colonnaCursore << ", expected "
               << rigaCursore << ", " << colonnaCursore;
    return ::testing::AssertionSuccess();
}

class ConsoleCells : public Prova {
protected:
    // Presents the model as the Windows backend does on a console without
    // escape sequences, and checks the window and the rectangle's rows.
    void Aggiorna(bool cursore)
    {
        const Finestra prima = finestra;
        const bool tutto = !mostrato.noto || mostrato.pulizie != griglia.pulizie;
        PresentaRiquadro(griglia, cursore, finestra.colonne, finestra.righe, TinteConsole(Dialetto{}, Aspetto{}, 0x07),
                         mostrato, riquadro);
        finestra.Applica(riquadro);
        ++aggiornamenti;
        EXPECT_TRUE(MostraIlModello(finestra, griglia, cursore)) << "after update " << aggiornamenti;
        if (tutto) {
            EXPECT_EQ(riquadro.alto, 0);
            EXPECT_EQ(riquadro.basso, finestra.righe - 1);
            EXPECT_EQ(riquadro.destra, finestra.colonne - 1);
            return;
        }
        // The window shows the model, so the rows outside the rectangle
        // already did; its first and last rows did not.
        const auto cambiata = [&](int r) {
            for (int c = 0; c < colonneSchermo; ++c)
                if (prima.A(r, c) != finestra.A(r, c))
                    return true;
            return false;
        };
        if (!riquadro.Vuoto()) {
            EXPECT_EQ(riquadro.sinistra, 0);
            EXPECT_EQ(riquadro.destra, colonneSchermo - 1);
            EXPECT_TRUE(cambiata(riquadro.alto)) << "update " << aggiornamenti;
            EXPECT_TRUE(cambiata(riquadro.basso)) << "update " << aggiornamenti;
        }
    }

    Finestra finestra{colonneSchermo, righeSchermo};
    Mostrato mostrato;
    Riquadro riquadro;
    int aggiornamenti = 0;
};

// Many tournaments with random choices typed in random bursts, refusals and
// re-shows among them, in windows of the grid's size and larger; now and
// then the window is resized, and the whole of it is handed again.
TEST_F(ConsoleCells, EveryUpdateOfRandomGamesShowsTheModel)
{
    for (unsigned seme = 1; seme <= 40 && !HasFailure(); ++seme) {
        SCOPED_TRACE("seed " + std::to_string(seme));
        PartitaACaso(seme);
        finestra = seme % 3 == 0 ? Finestra(100, 30) : Finestra(colonneSchermo, righeSchermo);
        mostrato = Mostrato{};
        memoria::allAggiornamento = [&] {
            if (Caso()() % 10 == 0) { // resized: what the window shows is unknown
                finestra = Finestra(colonneSchermo + static_cast<int>(Caso()() % 3), righeSchermo + 1);
                Dimentica(mostrato);
            }
            Aggiorna(true);
        };
        memoria::alSuono = [&] { Aggiorna(false); };
        Menu(Ingresso());
        Congedo();
        Aggiorna(false);
    }
}

TEST_F(ConsoleCells, HandsOnlyTheRowsThatChangedAndTheCursorWhenItMoves)
{
    Aggiorna(true);
    ASSERT_EQ(riquadro.celle.size(), static_cast<std::size_t>(colonneSchermo * righeSchermo));
    EXPECT_TRUE(riquadro.spostaCursore);
    EXPECT_EQ(riquadro.cursoreVisibile, 1);

    Aggiorna(true);
    EXPECT_TRUE(riquadro.Vuoto()) << "nothing changed";
    EXPECT_FALSE(riquadro.spostaCursore);
    EXPECT_EQ(riquadro.cursoreVisibile, -1);

    const int cursoreRiga = griglia.rigaCursore;
    const int cursoreColonna = griglia.colonnaCursore;
    gotoRC(10, 40);
    Scrivi("x");
    gotoRC(14, 3);
    Scrivi(iAccentata);
    gotoRC(cursoreRiga, cursoreColonna);
    Aggiorna(true);
    EXPECT_EQ(riquadro.alto, 10);
    EXPECT_EQ(riquadro.basso, 14);
    EXPECT_EQ(riquadro.celle[40].carattere, u'x');
    EXPECT_EQ(riquadro.celle[4 * colonneSchermo + 3].carattere, u'\u00EC');
    EXPECT_FALSE(riquadro.spostaCursore);

    Aggiorna(false);
    EXPECT_TRUE(riquadro.Vuoto());
    EXPECT_EQ(riquadro.cursoreVisibile, 0) << "hidden, not moved";
    EXPECT_FALSE(riquadro.spostaCursore);
}

TEST_F(ConsoleCells, AClearHandsTheWholeWindowInItsColours)
{
    finestra = Finestra(120, 40);
    Aggiorna(true);
    Colore(colCongedo);
    PulisciSchermo();
    Aggiorna(false);
    EXPECT_EQ(riquadro.celle.size(), 120u * 40u);
    EXPECT_EQ(finestra.A(39, 119), (CellaConsole{u' ', colCongedo}));
}

TEST(TooSmallLine, FitsTheWindowItIsShownIn)
{
    const struct {
        int colonne, righe;
        const char *linea;
    } casi[] = {
        {80, 24, "torneo: serve un terminale di almeno 80x27 (ora 80x24); Ctrl-C per uscire"},
        {73, 20, "torneo: serve un terminale di almeno 80x27 (ora 73x20); Ctrl-C per uscire"},
        {72, 20, "almeno 80x27, ora 72x20; Ctrl-C per uscire"},
        {41, 20, "almeno 80x27, ora 41x20"},
        // Never a size cut: the sizes alone, or nothing.
        {21, 5, "80x27, ora 21x5"},
        {20, 5, "80x27, ora 20x5"},
        {15, 5, "80x27, ora 15x5"},
        {14, 5, ""},
        {12, 5, ""},
    };
    const Aspetto aspetto = AspettoSchermo();
    for (const auto &caso : casi) {
        SCOPED_TRACE(std::to_string(caso.colonne) + "x" + std::to_string(caso.righe));
        EXPECT_EQ(RigaTroppoPiccolo(aspetto, caso.colonne, caso.righe), caso.linea);
        Riquadro riquadro;
        RiquadroDiTesto(RigaTroppoPiccolo(aspetto, caso.colonne, caso.righe), caso.colonne, caso.righe, 0x07, riquadro);
        Finestra finestra(caso.colonne, caso.righe);
        finestra.Applica(riquadro);
        std::u16string testo;
        for (int c = 0; c < caso.colonne; ++c)
            testo += finestra.A(0, c).carattere;
        const std::string linea = caso.linea;
        EXPECT_EQ(testo,
                  std::u16string(linea.begin(), linea.end()) + std::u16string(caso.colonne - linea.size(), u' '));
        for (int r = 1; r < caso.righe; ++r)
            for (int c = 0; c < caso.colonne; ++c)
                ASSERT_EQ(finestra.A(r, c), (CellaConsole{u' ', 0x07})) << r << ", " << c;
        EXPECT_FALSE(finestra.cursoreVisibile);
    }
}

} // namespace
