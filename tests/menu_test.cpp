// The menu loop fed as a person would type, or as a pipe would.
#include "tests/prova.h"

#include <sstream>

namespace {

// Runs Menu on scripted text and checks which stages got done, how many refusals sounded and what
// choice was left behind. Each table row pairs an input with the three done flags and a refusal
// count; one parameterised test feeds it to Menu on a fresh console. A separate test looks at the
// cursor, colours and update count after a lone 0.
struct CasoMenu {
    const char *nome;
    const char *ingresso;
    bool fatto1, fatto2, fatto3;
    int allerte; // refusals shown
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoMenu; failures then show the case's name, not its raw bytes.
void PrintTo(const CasoMenu &caso, std::ostream *dove) { *dove << caso.nome; }

// Prova is already a Test, so only the parameter interface is added: TestWithParam would bring in
// a second Test base.
class MenuLoop : public Prova, public ::testing::WithParamInterface<CasoMenu> {};

TEST_P(MenuLoop, RunsTheStagesOfEachNumberAndEnds)
{
    const CasoMenu &caso = GetParam();
    std::deque<int> gol(24, 1);
    gol.insert(gol.end(), {1, 0, 1, 0, 1, 0});
    scriptati::Usa(gol);
    std::istringstream ingresso(caso.ingresso);
    Menu(ingresso);
    EXPECT_EQ(fatto1, caso.fatto1);
    EXPECT_EQ(fatto2, caso.fatto2);
    EXPECT_EQ(fatto3, caso.fatto3);
    int toni = 0;
    for (const memoria::Suono &suono : memoria::suoni)
        toni += suono.tono ? 1 : 0;
    // Each refusal is expected to sound two tones, so the three of OutOfOrderIsRefused make six; a
    // number out of range, such as 99, must sound none.
    EXPECT_EQ(toni, 2 * caso.allerte);
    // Holds for every case, also when the input ends or fails before any 0 is read.
    EXPECT_EQ(scelta, 0);
}

// In "3 2 1 3 2 0" the first 3 and 2 are refused, 1 runs, 3 is refused as 2 is not done yet, then
// 2 runs: three refusals. The byte-order mark is a literal of its own because a hex escape would
// swallow the digit after it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MenuLoop,
    ::testing::Values(CasoMenu{"ZeroAtOnce", "0\n", false, false, false, 0},
                      CasoMenu{"WholeGameOnOneLine", "1 2 3 0\n", true, true, true, 0},
                      CasoMenu{"OneNumberALine", "1\n\n 2\n3\n0\n", true, true, true, 0},
                      CasoMenu{"DigitsThenLetterRunTheStageThenEnd", "1a 2\n", true, false, false, 0},
                      CasoMenu{"DecimalPointEndsAfterTheWholePart", "1.5 2\n", true, false, false, 0},
                      CasoMenu{"OutOfRangeAndNegativeDoNothing", "-1 4 -3 99 1 0\n", true, false, false, 0},
                      CasoMenu{"TooBigForThirtyTwoBitsEnds", "1 99999999999 2\n", true, false, false, 0},
                      CasoMenu{"EndOfInputEnds", "1 2", true, true, false, 0},
                      CasoMenu{"NothingAtAll", "", false, false, false, 0},
                      CasoMenu{"NotANumberEnds", "fine\n1\n", false, false, false, 0},
                      CasoMenu{"OutOfOrderIsRefused", "3 2 1 3 2 0", true, true, false, 3},
                      // A UTF-8 byte-order mark: skipped at the start, input anywhere else.
                      CasoMenu{"ByteOrderMarkFirstIsSkipped",
                               "\xEF\xBB\xBF"
                               "1 2 3 0\n",
                               true, true, true, 0},
                      CasoMenu{"ByteOrderMarkAloneIsTheEnd", "\xEF\xBB\xBF", false, false, false, 0},
                      CasoMenu{"ByteOrderMarkLaterEnds",
                               "1 \xEF\xBB\xBF"
                               "2 3 0\n",
                               true, false, false, 0},
                      CasoMenu{"ByteOrderMarkRightAfterANumberEnds",
                               "1\xEF\xBB\xBF"
                               "2 0\n",
                               true, false, false, 0},
                      CasoMenu{"ByteOrderMarkAfterABlankEnds",
                               " \xEF\xBB\xBF"
                               "1 0\n",
                               false, false, false, 0},
                      CasoMenu{"SecondByteOrderMarkEnds",
                               "\xEF\xBB\xBF\xEF\xBB\xBF"
                               "1 0\n",
                               false, false, false, 0},
                      CasoMenu{"ByteOrderMarkCutShortEnds",
                               "\xEF\xBB"
                               "1 0\n",
                               false, false, false, 0}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Prova, MenuWaitsAtTheInputCellInScreenColours)
{
    std::istringstream ingresso("0");
    Menu(ingresso);
    EXPECT_EQ(memoria::rigaCursore, 23);
    EXPECT_EQ(memoria::colonnaCursore, 72);
    EXPECT_EQ(memoria::attributo, colSchermo);
    EXPECT_EQ(memoria::aggiornamenti, 1);
}

} // namespace
