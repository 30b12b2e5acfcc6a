// The input field: the line a person types, edited by the program itself.
#include "terminale/campo.h"
#include "tests/prova.h"

#include <sstream>
#include <vector>

namespace {

// One row of the LineEditor table. `dichiarate` comes last and defaults to empty, so only the rows
// about declared keys need to give it.
struct CasoRighe {
    const char *nome;
    std::vector<std::string> battute;         // bursts of keys, each read at once; "" a pause past a key's wait
    std::vector<std::string> righe;           // the lines submitted, until the end of input
    std::vector<std::string> dichiarate = {}; // the terminal's own key sequences
};

void PrintTo(const CasoRighe &caso, std::ostream *dove) { *dove << caso.nome; }

// Prova is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class LineEditor : public Prova, public ::testing::WithParamInterface<CasoRighe> {};

TEST_P(LineEditor, GivesTheLinesTyped)
{
    memoria::tastiera = true;
    memoria::battute.assign(GetParam().battute.begin(), GetParam().battute.end());
    memoria::dichiarati = GetParam().dichiarate;
    std::vector<std::string> righe;
    std::string linea;
    while (RigaDalCampo(linea))
        righe.push_back(linea);
    EXPECT_EQ(righe, GetParam().righe);
}

// AtMostEightyCharacters types 83 characters, these and then "yyy". The different letter shows
// that the first 80 are kept and the later ones refused, rather than the oldest pushed out.
const std::string x80(80, 'x');

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditor,
    ::testing::Values(CasoRighe{"EnterAsCrOrLf", {"1\r2\n"}, {"1", "2"}}, CasoRighe{"EmptyLines", {"\r\r"}, {"", ""}},
                      CasoRighe{"BackspaceAsDelOrCtrlH", {"13\x7f\r", "45\x08\r"}, {"1", "4"}},
                      CasoRighe{"BackspaceOnEmptyLine",
                                {"\x7f\x7f"
                                 "2\r"},
                                {"2"}},
                      CasoRighe{"CtrlUEmptiesTheLine", {"12 3\x15", "9\r"}, {"9"}},
                      CasoRighe{"ArrowAndFunctionKeysIgnored", {"\x1b[A1\x1bOP\x1b[15~2\x1b[1;5C\r"}, {"12"}},
                      CasoRighe{"SequenceCutBetweenReads", {"\x1b", "[", "1;5", "C3\r"}, {"3"}},
                      CasoRighe{"LinuxKeyAndMouseReportCutBetweenReads", {"\x1b[", "[A1\x1b[M", " !", "!2\r"}, {"12"}},
                      CasoRighe{"EscapeAloneThenAKey", {"\x1b", "", "5\r"}, {"5"}},
                      CasoRighe{"AltWithAKeyIgnored",
                                {"\x1b"
                                 "a7\r"},
                                {"7"}},
                      CasoRighe{"EnterEndsACutSequence", {"\x1b[1\r"}, {""}},
                      CasoRighe{"OtherControlKeysIgnored",
                                {"\x01\x02\x0e"
                                 "9\x07\x0c\r"},
                                {"9"}},
                      CasoRighe{"CtrlDOnEmptyLineEnds", {"4\r\x04", "5\r"}, {"4"}},
                      CasoRighe{"CtrlDWithTextDoesNothing", {"4\x04\r"}, {"4"}},
                      CasoRighe{"EndOfInputDropsAnUnfinishedLine", {"1\r2"}, {"1"}},
                      CasoRighe{"AtMostEightyCharacters", {x80 + "yyy\r"}, {x80}},
                      CasoRighe{"CharactersAboveAsciiKept",
                                {"\xC3\xA8"
                                 "1\r"},
                                {"\xC3\xA8"
                                 "1"}},
                      CasoRighe{"BackspaceRemovesAWholeCharacter", {"1\xC3\xA8\x7f\r"}, {"1"}},
                      CasoRighe{"StrayContinuationBytesDropped",
                                {"\x80\xBF"
                                 "1\r"},
                                {"1"}},
                      // A vt220 in 8-bit mode: CSI and SS3 as one byte each.
                      CasoRighe{"EightBitCsiAndSs3KeysIgnored",
                                {"\x9b"
                                 "A1\x8fP\x9b"
                                 "15~2\x9b",
                                 "1;5C3\r"},
                                {"123"}},
                      CasoRighe{"ACharacterEndingInTheCsiByteKept",
                                {"\xC3\x9b"
                                 "1\r"},
                                {"\xC3\x9b"
                                 "1"}},
                      CasoRighe{"FlowControlKeysIgnored",
                                {"1\x13"
                                 "2\x11\r"},
                                {"12"}},
                      // However late the rest of a sequence, it types nothing.
                      CasoRighe{"TheTailOfALateSequenceTypesNothing", {"\x1b", "", "[A1\r"}, {"1"}},
                      CasoRighe{"TheTailOfALateCsiTypesNothing", {"\x1b[", "", "A1\r"}, {"1"}},
                      CasoRighe{"ALateKeyAfterEscapeIsNoAlt", {"\x1b", "", "", "a7\r"}, {"a7"}},
                      // A Wyse's F1 (^A @ Enter) types nothing, and sends nothing.
                      CasoRighe{
                          "KeysBeginningWithAnotherControlCharacter", {"1\x01@\r2\r"}, {"12"}, {"\x01@\r", "\x01A\r"}},
                      // A declared key's first byte alone keeps its own meaning.
                      CasoRighe{"ACutKeysFirstByteCountsOnItsOwn",
                                {"\x1a", "",
                                 "3\x1a"
                                 "B\r"},
                                {},
                                {"\x1a"
                                 "A"}},
                      CasoRighe{"ACutKeyTakesWhatFollowsAgain", {"4\x01x\r"}, {"4x"}, {"\x01@\r"}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A Tab is the blank plain lines read it as; a late Escape leaves the next
// Alt with a key as it is; a terminal's string, however long, types
// nothing, and Enter cuts it.
INSTANTIATE_TEST_SUITE_P(TabsLateEscapesAndStrings, LineEditor,
                         ::testing::Values(CasoRighe{"TabTypesABlank", {" 1\t2\r"}, {" 1 2"}},
                                           CasoRighe{"ALateEscapeLeavesTheNextAltAsAlt",
                                                     {"\x1b", "", "1",
                                                      "\x1b"
                                                      "2\r"},
                                                     {"1"}},
                                           CasoRighe{"ALateEscapeThenAKeyAndAltInOneRead",
                                                     {"\x1b", "",
                                                      "1\x1b"
                                                      "2\r"},
                                                     {"1"}},
                                           CasoRighe{
                                               "ALongTitleTypesNothing",
                                               {"\x1b]0;" + std::string(1000, 't'), std::string(1000, 't') + "\a7\r"},
                                               {"7"}},
                                           CasoRighe{"EnterCutsAString", {"1\x1b]0;tito", "lo\r2\r"}, {"1", "2"}}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Keys that send sequences type nothing, whatever the terminal: its own
// declared sequences first, then the xterm family's common forms.
struct CasoSequenze {
    const char *nome;
    std::vector<std::string> dichiarate; // the terminal's own key sequences
    std::string tasti;
    std::string linea; // what the line holds after them
};

void PrintTo(const CasoSequenze &caso, std::ostream *dove) { *dove << caso.nome; }

// Prova is not needed here: Tasto receives the field, the byte and the declared keys as arguments,
// so no scripted keyboard takes part.
class KeySequence : public ::testing::TestWithParam<CasoSequenze> {};

TEST_P(KeySequence, TypesNothing)
{
    Campo campo;
    for (char byte : GetParam().tasti)
        EXPECT_EQ(Tasto(campo, static_cast<unsigned char>(byte), GetParam().dichiarate), EsitoTasto::Continua);
    EXPECT_EQ(campo.testo, GetParam().linea);
    EXPECT_TRUE(campo.sequenza.empty()) << "a sequence left open";
}

// All five begin with ESC [, so none can be told apart before the third byte, and ESC [ [ must not
// be taken as finished at its second bracket.
const std::vector<std::string> linux = {"\x1b[[A", "\x1b[[B", "\x1b[[E", "\x1b[17~", "\x1b[A"};

// An X10 report is ESC [ M and three characters, whatever they are: in X10MouseReport the \x7f is
// a coordinate and deletes nothing. In UTF-8 the count is of characters, not bytes:
// "#\xc3\xbf\xc4\x80" is five bytes but three characters, so the 3 after it is typed. In
// DeclaredOverTheMouse a report would have eaten 123 and left the line empty. In
// UndeclaredTheyAreAltAndAKey only ESC F is dropped, and 1 and 2 join the first 1 as "112".
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySequence,
    ::testing::Values(CasoSequenze{"LinuxConsoleFunctionKeys", linux, "1\x1b[[A2\x1b[[B3\x1b[[E4\x1b[17~5\x1b[A6",
                                   "123456"},
                      CasoSequenze{"LinuxFunctionKeysUndeclared", {}, "1\x1b[[A2\x1b[[E3", "123"},
                      CasoSequenze{"X10MouseReport",
                                   {},
                                   "1\x1b[M !!2\x1b[M#\x7f\xff"
                                   "3",
                                   "123"},
                      CasoSequenze{"SgrMouseReports", {}, "1\x1b[<0;10;5M2\x1b[<0;10;5m3\x1b[<64;80;27M4", "1234"},
                      CasoSequenze{"Ss3WithParameters", {}, "1\x1bO2P2\x1bOA3", "123"},
                      CasoSequenze{"CsiWithParametersAndIntermediates", {}, "1\x1b[1;5C2\x1b[?1;2c3\x1b[200~4", "1234"},
                      // Three-byte keys of some terminals, not of the common forms.
                      CasoSequenze{"DeclaredBeyondTheCommonForms",
                                   {"\x1b"
                                    "F1",
                                    "\x1b"
                                    "FA"},
                                   "1\x1b"
                                   "F12\x1b"
                                   "FA3",
                                   "123"},
                      CasoSequenze{"UndeclaredTheyAreAltAndAKey",
                                   {},
                                   "1\x1b"
                                   "F12",
                                   "112"},
                      // Where F1 is ESC [ M, it is F1 and no mouse report takes the keys after it.
                      CasoSequenze{"DeclaredOverTheMouse", {"\x1b[M"}, "\x1b[M123", "123"},
                      // Mode 1005: coordinates from 128 on in UTF-8, two bytes each.
                      CasoSequenze{"X10MouseReportInUtf8",
                                   {},
                                   "1\x1b[M \xc2\x80!2\x1b[M#\xc3\xbf\xc4\x80"
                                   "3",
                                   "123"},
                      // CSI and SS3 as C1 characters in UTF-8.
                      CasoSequenze{"Utf8CsiAndSs3",
                                   {},
                                   "1\xc2\x9b"
                                   "A2\xc2\x8fP3",
                                   "123"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Strings a terminal sends: a title (OSC, up to BEL or ST, its text in
// UTF-8, an Escape in it), a status report (DCS), an application's (APC).
INSTANTIATE_TEST_SUITE_P(Strings, KeySequence,
                         ::testing::Values(CasoSequenze{
                             "OscDcsAndApcStrings",
                             {},
                             "1\x1b]0;titolo\x07"
                             "2\x1b]2;t\xc3\xacto \x1b[x\x1b\\3\x1bP1$r0m\x1b\\4\x1b_x\x1b\\5",
                             "12345"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// However long a string a terminal sends, the field holds no more of it
// than tells how it goes on, and sees its end at every length.
TEST(TerminalString, TakesNoMemoryAndEndsWhereItEnds)
{
    for (std::size_t testo = 50; testo < 80; ++testo) {
        SCOPED_TRACE(testo);
        Campo campo;
        const std::string stringa = "\x1bP" + std::string(testo, 'x') + "\x1b\\";
        for (char byte : stringa + "1")
            Tasto(campo, static_cast<unsigned char>(byte));
        EXPECT_EQ(campo.testo, "1");
        EXPECT_TRUE(campo.sequenza.empty());
    }
    Campo campo;
    for (int n = 0; n < 100000; ++n)
        Tasto(campo, n < 2 ? "\x1b]"[n] : 't');
    EXPECT_LE(campo.sequenza.size(), 64u);
}

TEST_F(Prova, FieldShowsTheLastSixCharactersAndNothingElse)
{
    const auto prima = Schermo();
    memoria::tastiera = true;
    memoria::battute = {"12345678901234567890"};
    std::vector<std::string> campo;
    memoria::allAggiornamento = [&] { campo.push_back(memoria::Testo(23, 72, 6)); };
    std::string linea;
    EXPECT_FALSE(RigaDalCampo(linea));
    ASSERT_EQ(campo.size(), 2u);
    EXPECT_EQ(campo[0], "      ");
    EXPECT_EQ(campo[1], "567890");
    EXPECT_EQ(memoria::rigaCursore, 23);
    EXPECT_EQ(memoria::colonnaCursore, 78) << "just after what the field shows";
    auto dopo = Schermo();
    dopo[23].replace(dopo[23].find("567890"), 6, "      ");
    EXPECT_TRUE(StessoSchermo(dopo, prima));
    for (int c = 72; c <= 77; ++c)
        EXPECT_EQ(memoria::schermo[23][c].attributo, colSchermo);
    EXPECT_EQ(memoria::FuoriCornice(), 0);
}

// A character above ASCII shows as itself where the screen has its glyph
// (an Alt+1 that xterm sent as "±"), as '?' where it has none.
TEST(Field, CharactersAboveAsciiShowAsTheirGlyphs)
{
    Campo campo;
    campo.testo = "1\xC2\xB1\xC3\xA8\xE2\x82\xAC\xE2\x96\x88";
    EXPECT_EQ(Visibile(campo, 7), "1\xF1\x8A?\xDB  ") << "1 \u00b1 \u00e8 \u20ac \u2588";
    EXPECT_EQ(Visibile(campo, 2), "?\xDB");
}

TEST_F(Prova, CursorFollowsTheTextInTheField)
{
    memoria::tastiera = true;
    memoria::battute = {"1", " ", "\x7f"};
    std::vector<int> colonne;
    memoria::allAggiornamento = [&] { colonne.push_back(memoria::colonnaCursore); };
    std::string linea;
    RigaDalCampo(linea);
    EXPECT_EQ(colonne, (std::vector<int>{72, 73, 74, 73}));
}

TEST_F(Prova, MenuBlanksTheFieldBeforeRunningTheLine)
{
    memoria::tastiera = true;
    memoria::battute = {"1\r", "0\r"};
    std::deque<int> gol(24, 0);
    scriptati::Usa(gol);
    std::string campoAlTitolo;
    memoria::allAggiornamento = [&] {
        // Only the first update after `fatto1` is set counts: six blanks are already a non-empty
        // string, so later updates change nothing. If no such update came, the string would stay
        // empty and the last check would fail.
        if (fatto1 && campoAlTitolo.empty())
            campoAlTitolo = memoria::Testo(23, 72, 6);
    };
    Menu(Ingresso());
    EXPECT_TRUE(fatto1);
    EXPECT_EQ(campoAlTitolo, "      ");
}

TEST_F(Prova, CtrlLAsksForTheWholeScreenAndTypesNothing)
{
    memoria::tastiera = true;
    memoria::battute = {"1\x0c"
                        "2\r"};
    std::string linea;
    ASSERT_TRUE(RigaDalCampo(linea));
    EXPECT_EQ(linea, "12");
    EXPECT_EQ(memoria::ridisegni, 1);
}

TEST_F(Prova, KeysTypedDuringTheNoticeAreDropped)
{
    memoria::tastiera = true;
    // "2 1" on one line: the notice, then the group round from the same line.
    memoria::battute = {"2 1\r", "0\r"};
    // The hook runs at each sound, so these keys arrive while the notice is still playing. Left in
    // the queue, they would reach the menu as two empty lines and a choice of 3.
    memoria::alSuono = [] { memoria::tasti += "\r\r3\r"; };
    std::deque<int> gol(24, 0);
    scriptati::Usa(gol);
    Menu(Ingresso());
    EXPECT_TRUE(fatto1);
    // The 2 comes while `fatto1` is still false and gets the notice. The 1 behind it still runs,
    // so what is dropped is the waiting keys, not the rest of a line already read.
    EXPECT_FALSE(fatto2);
    // One notice makes three sounds; a further one, caused by a leftover key, would raise the
    // count.
    EXPECT_EQ(memoria::suoni.size(), 3u) << "one notice only";
    EXPECT_EQ(memoria::scarti, 1);
}

} // namespace
