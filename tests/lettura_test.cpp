// The screen read as text, by the plain lines and by a screen reader: row
// by row, except the blocks a view declares, each read whole, so that side
// by side content keeps its meaning.
#include "terminale/presenta.h"
#include "tests/prova.h"

#include <set>
#include <sstream>
#include <vector>

namespace {

// A screen of the library's own, no game: a title, two blocks side by
// side (each a heading over two lines), a line beside the blocks, a line
// under them, and the prompt.
class ReadingOrder : public ::testing::Test {
protected:
    static void Metti(int r, int c, std::string_view testo, int attributo = 0)
    {
        GrigliaVai(r, c);
        GrigliaColore(attributo);
        GrigliaScrivi(testo);
    }

    void SetUp() override
    {
        AzzeraGriglia();
        aspetto.rigaPrompt = 20;
        aspetto.attributoAllerta = allerta;
        Metti(1, 2, "Titolo");
        Metti(3, 2, "A: testa");
        Metti(4, 4, "a1 [1]");
        Metti(5, 4, "a2 [0]");
        Metti(3, 30, "B: testa");
        Metti(4, 32, "b1 [2]");
        Metti(5, 32, "b2 [3]");
        Metti(4, 60, "accanto");
        Metti(7, 2, "sotto");
        Metti(20, 2, "Scegli:");
        GrigliaBlocco({3, 2, 3, 26});
        GrigliaBlocco({3, 30, 3, 26});
    }

    // What each reader gives of the rows written since it last read.
    std::string Righe()
    {
        std::string righe;
        RigheSemplici(griglia, stampate, true, aspetto, righe);
        return righe;
    }
    std::string Dette(std::string &allerte)
    {
        std::string righe;
        AnnunciaRighe(griglia, annunciate, aspetto, righe, allerte);
        return righe;
    }

    static constexpr int allerta = 0x4F;
    Aspetto aspetto;
    unsigned long stampate[righeSchermo] = {};
    unsigned long annunciate[righeSchermo] = {};
};

std::string b(int quanti) { return std::string(static_cast<std::size_t>(quanti), ' '); }

std::string SenzaSpazi(std::string testo)
{
    std::erase(testo, ' ');
    return testo;
}

TEST_F(ReadingOrder, EachBlockIsReadWholeBeforeWhatIsBesideIt)
{
    // A block at its first row, its cells at their columns; what lies
    // beside the blocks when its own row comes, after them.
    const std::string attese = "  Titolo\n"
                               "  A: testa\n" +
                               b(4) + "a1 [1]\n" + b(4) + "a2 [0]\n" + b(30) + "B: testa\n" + b(32) + "b1 [2]\n" +
                               b(32) + "b2 [3]\n" + b(60) + "accanto\n" + "  sotto\n";
    EXPECT_EQ(Righe(), attese);
    std::string allerte;
    EXPECT_EQ(Dette(allerte), attese + "  Scegli:\n") << "the screen reader hears the same, then the prompt";
    EXPECT_EQ(allerte, "");
}

// The model counts writes by row: a row written to is read again, its text
// outside the blocks and every block on it, whole.
TEST_F(ReadingOrder, ARowWrittenToIsReadAgainWithTheBlocksOnIt)
{
    std::string allerte;
    Righe();
    Dette(allerte);
    Metti(7, 2, "sotto!");
    EXPECT_EQ(Righe(), "  sotto!\n") << "no block on it";
    Metti(5, 32, "b2 [4]", allerta);
    const std::string blocchi = "  A: testa\n" + b(4) + "a1 [1]\n" + b(4) + "a2 [0]\n" + b(30) + "B: testa\n" + b(32) +
                                "b1 [2]\n" + b(32) + "b2 [4]\n";
    EXPECT_EQ(Righe(), blocchi) << "not the line beside both, on a row of theirs not written to";
    EXPECT_EQ(Dette(allerte), blocchi + "  sotto!\n" + "  Scegli:\n") << "in the order of the rows";
    EXPECT_EQ(allerte, b(32) + "b2 [4]\n") << "the line with the notice's colours, of its block alone";
    Metti(4, 60, "accanto!");
    EXPECT_EQ(Righe(), blocchi + b(60) + "accanto!\n");
}

// Blocks go with the screen they were declared on.
TEST_F(ReadingOrder, AClearOrTheirEndMakesTheRowsReadAcrossAgain)
{
    Righe();
    GrigliaSenzaBlocchi();
    Metti(5, 4, "a2 [0]");
    EXPECT_EQ(Righe(), b(4) + "a2 [0]" + b(22) + "b2 [3]\n");
    GrigliaBlocco({3, 2, 3, 26});
    GrigliaPulisci();
    Metti(4, 4, "a1 [1]");
    Metti(4, 32, "b1 [2]");
    EXPECT_EQ(Righe(), b(4) + "a1 [1]" + b(22) + "b1 [2]\n");
}

// The semifinals, tournaments of seeds among which each slot wins its
// match: each match's heading, then its two teams with their goals, the
// second match after the first; the same for a screen reader.
using ViewsAsText = Prova;

TEST_F(ViewsAsText, SemifinalsReadMatchByMatch)
{
    std::set<int> vincitori;
    for (const std::uint32_t seme : {7u, 9u, 4u, 0u}) {
        SCOPED_TRACE("seed " + std::to_string(seme));
        memoria::Azzera();
        generatore = nullptr; // the seed's own goals
        Avvio(seme);
        Quarti_finale();
        unsigned long stampate[righeSchermo] = {};
        unsigned long annunciate[righeSchermo] = {};
        std::string righe;
        std::string allerte;
        RigheSemplici(griglia, stampate, true, AspettoSchermo(), righe);
        AnnunciaRighe(griglia, annunciate, AspettoSchermo(), righe, allerte);
        Semifinali();
        righe.clear();
        RigheSemplici(griglia, stampate, true, AspettoSchermo(), righe);
        std::string dette;
        AnnunciaRighe(griglia, annunciate, AspettoSchermo(), dette, allerte);
        ASSERT_TRUE(dette.starts_with(righe)) << dette;
        for (const std::string &testo : {righe, dette}) {
            std::vector<std::string> linee;
            std::istringstream lettore(testo);
            for (std::string linea; std::getline(lettore, linea);)
                linee.push_back(linea);
            ASSERT_GE(linee.size(), 7u) << testo;
            EXPECT_EQ(SenzaSpazi(linee[0]), "SEMIFINALI");
            // Each line holds one thing: a heading, or a team with its goals.
            const auto conGol = [](int posto) {
                return ::squadra[semifi[posto][1]] + "[" + std::to_string(semifi[posto][2]) + "]";
            };
            const std::string attese[] = {"1^ girone A contro 2^ girone B", conGol(1), conGol(4),
                                          "1^ girone B contro 2^ girone A", conGol(2), conGol(3)};
            for (std::size_t n = 0; n < 6; ++n)
                EXPECT_EQ(SenzaSpazi(linee[n + 1]), SenzaSpazi(attese[n])) << testo;
        }
        vincitori.insert(semifi[1][2] > semifi[4][2] ? 1 : 4);
        vincitori.insert(semifi[2][2] > semifi[3][2] ? 2 : 3);
    }
    EXPECT_EQ(vincitori, (std::set<int>{1, 2, 3, 4})) << "each slot wins in one of the seeds";
}

} // namespace
