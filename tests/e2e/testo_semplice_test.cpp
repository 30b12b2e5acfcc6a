// Plain lines of text: into a pipe or a file, on a dumb terminal, with
// --plain.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// The POSIX locale's glyphs; the Windows program's lines are checked against
// these in windows_test.cpp.
TEST(PosixNotATerminal, PrintsTheGameAsLinesOfText)
{
    // Refusals, the stages, a re-show, all on one line, into a pipe.
    const Esito esito = Esegui("--seed 2026", "3 2 1 2 3 1 0\n");
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    const std::string &testo = esito.uscita;
    EXPECT_EQ(testo.find('\x1b'), std::string::npos) << "no escape sequence";
    EXPECT_EQ(testo.find('\a'), std::string::npos) << "no bell";
    EXPECT_EQ(testo.find("\xE2\x94"), std::string::npos) << "no frame glyph";
    std::vector<std::string> righe;
    std::istringstream lettore(testo);
    for (std::string linea; std::getline(lettore, linea);) {
        EXPECT_TRUE(linea.empty() || linea.back() != ' ') << "trailing blanks: [" << linea << "]";
        righe.push_back(linea);
    }
    // In this order, each somewhere after the one before.
    const char *attese[] = {"Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022",
                            "(speriamo che cos\u00EC l'ITALIA possa qualificarsi...)",
                            "seme 2026",
                            "0-fine, 1-QUARTI FINALE, 2-SEMIFINALI, 3-FINALE      Scegli:",
                            "PRIMA occorre fare le SEMIFINALI !",
                            "PRIMA occorre fare i QUARTI di FINALE !",
                            "QUARTI di FINALE",
                            "A1  B.Sant'Elena",
                            "B3  ITALIA",
                            "vanno in SEMIFINALE",
                            "SEMIFINALI",
                            "vanno in FINALE",
                            "< < <  FINALE  > > >",
                            "VINCE il Torneo 'LA GRAN ROCCA' !",
                            "QUARTI di FINALE"};
    std::size_t dove = 0;
    for (const char *attesa : attese) {
        while (dove < righe.size() && righe[dove].find(attesa) == std::string::npos)
            ++dove;
        ASSERT_LT(dove, righe.size()) << "missing, or out of order: " << attesa << "\n" << testo;
        ++dove;
    }
    EXPECT_EQ(Esegui("--seed 2026", "3 2 1 2 3 1 0\n").uscita, testo) << "the same seed, the same game";
    const std::string ascii = Esegui("--seed 2026", "0\n", "LANG=C LC_ALL=C").uscita;
    EXPECT_NE(ascii.find("(speriamo che cosi l'ITALIA"), std::string::npos) << ascii;
}

// The semifinals as they mean: the first match's heading and its two teams
// with their goals, then the second's, each block at its columns, not the
// two read row by row across. Seeds among which each slot wins its match:
// 1 and 2, 1 and 3, 4 and 2, 4 and 3. The group round shown again after
// them reads row by row, as before.
TEST(NotATerminal, SemifinalsReadMatchByMatch)
{
    const std::string destra(35, ' ');
    struct Caso {
        const char *seme;
        std::string righe;
    };
    const auto semifinali = [&destra](const char *squadra1, const char *squadra4, const char *squadra2,
                                      const char *squadra3, const char *finaliste) {
        return "        SEMIFINALI\n"
               "    1^ girone A contro 2^ girone B\n"
               "       " +
               std::string(squadra1) + "\n       " + squadra4 + "\n" + destra + "    1^ girone B contro 2^ girone A\n" +
               destra + "       " + squadra2 + "\n" + destra + "       " + squadra3 + "\n                 " +
               finaliste + " vanno in FINALE\n";
    };
    const Caso casi[] = {
        {"7", semifinali("Borgo Cerreto     [1]", "Borgo Olmeto      [0]", "Borgo Lia         [1]",
                         "Borgo Castelmuro  [0]", "Borgo Cerreto e  Borgo Lia")},
        {"9", semifinali("Borgo Sant'Elena  [3]", "Borgo alla Fornace[2]", "Borgo Vallina     [0]",
                         "ITALIA            [3]", "Borgo Sant'Elena e  ITALIA")},
        {"4", semifinali("Borgo Vallina     [1]", "Borgo Castelmuro  [2]", "Borgo Lia         [2]",
                         "ITALIA            [1]", "Borgo Castelmuro e  Borgo Lia")},
        {"0", semifinali("Borgo Lia         [2]", "Borgo Castelmuro  [3]", "Borgo Sant'Elena  [1]",
                         "Borgo Olmeto      [2]", "Borgo Castelmuro e  Borgo Olmeto")},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(std::string("seed ") + caso.seme);
        const Esito esito = Esegui(std::string("--seed ") + caso.seme + " --plain", "1 2 1 0\n");
        EXPECT_EQ(esito.stato, 0);
        const std::string &testo = esito.uscita;
        const std::size_t inizio = testo.find("        SEMIFINALI\n");
        ASSERT_NE(inizio, std::string::npos) << testo;
        EXPECT_EQ(testo.substr(inizio, caso.righe.size()), caso.righe) << testo;
        // The group round's lines from `da`: its title to group B's last.
        const auto gironi = [&testo](std::size_t da) {
            const std::string fine = "vanno in SEMIFINALE\n";
            const std::size_t titolo = testo.find("        QUARTI di FINALE\n", da);
            if (titolo == std::string::npos)
                return std::string();
            const std::size_t a = testo.find(fine, testo.find(fine, titolo) + fine.size());
            return a == std::string::npos ? "" : testo.substr(titolo, a + fine.size() - titolo);
        };
        EXPECT_NE(gironi(0), "");
        EXPECT_EQ(gironi(inizio), gironi(0));
    }
}

// A UTF-8 byte-order mark that begins the input (Windows PowerShell 5.1
// pipes one, older Notepad saves one) is skipped: the game is the one
// played without it. Anywhere later it is input that is not a number, and
// ends the game there.
TEST(NotATerminal, AByteOrderMarkThatBeginsTheInputIsSkipped)
{
    const std::string marca = "\xEF\xBB\xBF";
    const Esito senza = Esegui("--seed 7", "1 2 3 0\n");
    const Esito con = Esegui("--seed 7", marca + "1 2 3 0\n");
    EXPECT_EQ(con.stato, 0);
    EXPECT_EQ(con.errori, "");
    EXPECT_NE(con.uscita.find("VINCE il Torneo 'LA GRAN ROCCA' !"), std::string::npos) << con.uscita;
    EXPECT_EQ(con.uscita, senza.uscita);
    const Esito dopo = Esegui("--seed 7", "1 " + marca + "2 3 0\n");
    EXPECT_EQ(dopo.stato, 0);
    EXPECT_NE(dopo.uscita.find("vanno in SEMIFINALE"), std::string::npos) << dopo.uscita;
    EXPECT_EQ(dopo.uscita.find("vanno in FINALE"), std::string::npos) << "played on past the mark";
}

TEST(RealTerminal, DumbTerminalAndPlainGiveLinesOfText)
{
    for (const std::string &come : {"TERM=dumb " + utf8 + programma, utf8 + programma + " --plain"}) {
        SCOPED_TRACE(come);
        Terminale terminale(come);
        Attendi(
            terminale, [](const Schermata &s) { return s.Testo(0).find("Torneo di Calcio") != std::string::npos; },
            "the banner's line");
        AttendiLettura(terminale);
        terminale.Digita("1");
        terminale.Tasto("Enter");
        const Schermata s = Attendi(
            terminale,
            [](const Schermata &schermata) {
                for (std::size_t r = 0; r < schermata.celle.size(); ++r)
                    if (schermata.Testo(static_cast<int>(r)).find("vanno in SEMIFINALE") != std::string::npos)
                        return true;
                return false;
            },
            "the group round's lines");
        for (std::size_t r = 0; r < s.celle.size(); ++r)
            EXPECT_EQ(s.Testo(static_cast<int>(r)).find("\u2502"), std::string::npos) << "a frame glyph, row " << r;
        EXPECT_EQ(Taglia(s.Testo(0)), "        Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022");
        terminale.Digita("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
    }
}

// A POSIX non-blocking pipe, full and read slowly.
TEST(PosixNotATerminal, ANonBlockingPipeReadSlowlyGetsEveryByte)
{
    // The same seed, so the same tournament.
    const std::string comando =
        "printf '1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 0\\n' | env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + programma;
    const auto [bloccante, statoBloccante] = InUnaPipe(comando, false);
    const auto [lento, statoLento] = InUnaPipe(comando, true);
    EXPECT_EQ(statoBloccante, 0);
    EXPECT_EQ(statoLento, 0);
    // A shorter output would never fill the pipe, and the comparison below would then prove
    // nothing about a full one.
    EXPECT_GT(bloccante.size(), 4096u) << "more than the pipe holds";
    EXPECT_EQ(lento.size(), bloccante.size());
    // Compared inside EXPECT_TRUE, so that a mismatch does not print both outputs in full; the
    // sizes above give the first clue.
    EXPECT_TRUE(lento == bloccante);
}

} // namespace
} // namespace e2e
