// The command line: options, their errors and statuses, and the clock as
// the seed when none is given.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// One command line and what it must give. The two texts are checked differently: `uscita` is a
// prefix, so an empty one says nothing about the output, while `errori` must match to the last
// newline, so an empty one means that nothing was written there.
struct CasoComando {
    const char *nome;
    const char *argomenti;
    int stato;
    const char *uscita; // how standard output begins
    const char *errori; // standard error, whole
};

void PrintTo(const CasoComando &caso, std::ostream *dove) { *dove << caso.nome; }

class CommandLine : public ::testing::TestWithParam<CasoComando> {};

TEST_P(CommandLine, AnswersWithItsStatusAndStream)
{
    const CasoComando &caso = GetParam();
    // The cases that get past the options reach the menu, where the choice 0 ends the program.
    const Esito esito = Esegui(caso.argomenti, "0\n");
    EXPECT_EQ(esito.stato, caso.stato);
    // Cuts the output to the length of the expected beginning: "torneo " with the version and a
    // newline is compared and what follows is ignored. Output shorter than that is taken whole and
    // simply compares unequal. With an empty expectation this compares "" with "" and passes,
    // which is why status 2 has its own check below.
    EXPECT_EQ(esito.uscita.substr(0, std::string(caso.uscita).size()), caso.uscita) << esito.uscita;
    if (caso.stato == 2) {
        EXPECT_EQ(esito.uscita, "") << "nothing drawn";
    }
    EXPECT_EQ(esito.errori, caso.errori);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CasoComando{"Help", "--help", 0, "Uso: torneo [OPZIONI]\n", ""},
        CasoComando{"HelpShort", "-h", 0, "Uso: torneo [OPZIONI]\n", ""},
        CasoComando{"Version", "--version", 0, "torneo " TORNEO_VERSIONE "\n", ""},
        CasoComando{"VersionShort", "-V", 0, "torneo " TORNEO_VERSIONE "\n", ""},
        CasoComando{"Seed", "--seed 7", 0, "", ""}, CasoComando{"SeedShort", "-s 7", 0, "", ""},
        CasoComando{"SeedJoined", "--seed=7", 0, "", ""}, CasoComando{"SeedShortJoined", "-s7", 0, "", ""},
        CasoComando{"SeedLargest", "-s 4294967295", 0, "", ""}, CasoComando{"Plain", "--plain", 0, "", ""},
        CasoComando{"SeedNotANumber", "-s x", 2, "",
                    "torneo: seme non valido: 'x' (un numero da 0 a 4294967295)\nprova: torneo --help\n"},
        CasoComando{"SeedNegative", "-s -1", 2, "",
                    "torneo: seme non valido: '-1' (un numero da 0 a 4294967295)\nprova: torneo --help\n"},
        CasoComando{"SeedTooLarge", "-s 99999999999", 2, "",
                    "torneo: seme non valido: '99999999999' (un numero da 0 a 4294967295)\nprova: torneo --help\n"},
        CasoComando{"SeedEmpty", "--seed=", 2, "",
                    "torneo: seme non valido: '' (un numero da 0 a 4294967295)\nprova: torneo --help\n"},
        CasoComando{"SeedMissing", "--seed", 2, "", "torneo: manca il seme dopo --seed\nprova: torneo --help\n"},
        CasoComando{"UnknownOption", "--colori", 2, "",
                    "torneo: opzione sconosciuta: --colori\nprova: torneo --help\n"},
        CasoComando{"UnknownShort", "-x", 2, "", "torneo: opzione sconosciuta: -x\nprova: torneo --help\n"},
        CasoComando{"Argument", "partita", 2, "", "torneo: argomento inatteso: partita\nprova: torneo --help\n"},
        // GNU conventions: bundles, abbreviations, the end of the options.
        CasoComando{"Bundled", "-hV", 0, "Uso: torneo [OPZIONI]\n", ""},
        CasoComando{"BundledWithASeed", "-Vs7", 0, "torneo " TORNEO_VERSIONE "\n", ""},
        CasoComando{"LongAbbreviated", "--see 7", 0, "", ""},
        CasoComando{"LongAbbreviatedJoined", "--se=7 --pl", 0, "", ""},
        CasoComando{"EndOfOptions", "-s 7 --", 0, "", ""},
        CasoComando{"NothingAfterTheEnd", "-- -s 7", 2, "", "torneo: argomento inatteso: -s\nprova: torneo --help\n"},
        CasoComando{"UnknownInABundle", "-hx", 2, "", "torneo: opzione sconosciuta: -x\nprova: torneo --help\n"},
        CasoComando{"ValueForAFlag", "--plain=1", 2, "",
                    "torneo: l'opzione --plain non vuole un valore\nprova: torneo --help\n"},
        CasoComando{"SeedTrailing", "--seed 7x", 2, "",
                    "torneo: seme non valido: '7x' (un numero da 0 a 4294967295)\nprova: torneo --help\n"},
        CasoComando{"SeedSign", "--seed +7", 2, "",
                    "torneo: seme non valido: '+7' (un numero da 0 a 4294967295)\nprova: torneo --help\n"},
        CasoComando{"SeedBlank", "--seed ' 7'", 2, "",
                    "torneo: seme non valido: ' 7' (un numero da 0 a 4294967295)\nprova: torneo --help\n"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// As Windows programs do, the Windows program shows its help for /?, among
// the options as for -h; after -- it is an argument. To the POSIX program
// it is always one, a path.
INSTANTIATE_TEST_SUITE_P(WindowsOptions, CommandLine,
                         ::testing::Values(CasoComando{"SlashQuestionMark", "'/?'", 0, "Uso: torneo [OPZIONI]\n", ""},
                                           CasoComando{"SlashQuestionMarkAmongOptions", "-s 7 '/?'", 0,
                                                       "Uso: torneo [OPZIONI]\n", ""},
                                           CasoComando{"SlashQuestionMarkAfterTheEnd", "-- '/?'", 2, "",
                                                       "torneo: argomento inatteso: /?\nprova: torneo --help\n"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });
INSTANTIATE_TEST_SUITE_P(PosixOptions, CommandLine,
                         ::testing::Values(CasoComando{"SlashQuestionMark", "'/?'", 2, "",
                                                       "torneo: argomento inatteso: /?\nprova: torneo --help\n"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// What a message echoes of the command line is quoted: nothing of it can
// act on the terminal (an escape sequence, a C1 control of an 8-bit
// terminal, a bidi override that turns the line around) or hide, and a
// backslash is doubled. The first line of standard error, status 2.
struct CasoCitato {
    const char *nome;
    std::vector<std::string> argomenti; // as bytes
    const char *messaggio;              // after "torneo: "
    const char *ambiente = "";
};

void PrintTo(const CasoCitato &caso, std::ostream *dove) { *dove << caso.nome; }

class QuotedInTheMessage : public ::testing::TestWithParam<CasoCitato> {};

TEST_P(QuotedInTheMessage, AsGnuProgramsQuoteIt)
{
    const CasoCitato &caso = GetParam();
    std::string argomenti;
    for (const std::string &argomento : caso.argomenti)
        argomenti += " " + reale::Virgolette(argomento);
    const Esito esito = Esegui(argomenti, "0\n", caso.ambiente);
    EXPECT_EQ(esito.stato, 2);
    EXPECT_EQ(esito.uscita, "");
    EXPECT_EQ(esito.errori.substr(0, esito.errori.find('\n')), std::string("torneo: ") + caso.messaggio);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, QuotedInTheMessage,
    ::testing::Values(CasoCitato{"TerminalModes", {"\x1b[?1049h\x1b[?25l"}, "argomento inatteso: \\e[?1049h\\e[?25l"},
                      CasoCitato{"ALoneDash", {"-"}, "argomento inatteso: -"},
                      CasoCitato{"ALoneDashAfterOthers", {"-s", "7", "-"}, "argomento inatteso: -"},
                      CasoCitato{"ControlsInASeed",
                                 {"--seed=7\t\r\n\x7f"},
                                 "seme non valido: '7\\t\\r\\n\\x7f' (un numero da 0 a 4294967295)"},
                      CasoCitato{"BidiOverrideInASeed",
                                 {"-s", "\xe2\x80\xae"
                                        "7\xe2\x81\xa6"},
                                 "seme non valido: '\\u202e7\\u2066' (un numero da 0 a 4294967295)"},
                      CasoCitato{"TitleInACount",
                                 {"--simula", "\x1b]0;preso\x07"},
                                 "numero di tornei non valido: '\\e]0;preso\\a' (un numero da 0 a 4294967296)"},
                      CasoCitato{"UnknownLongOption", {"--colori\x1b[31m"}, "opzione sconosciuta: --colori\\e[31m"},
                      CasoCitato{"UnknownShortOption", {"-\x1b"}, "opzione sconosciuta: -\\e"},
                      CasoCitato{"AWholeCharacterAsAShortOption", {"-\xc3\xa9"}, "opzione sconosciuta: -\xc3\xa9"},
                      CasoCitato{"Backslash", {"a\\e"}, "argomento inatteso: a\\\\e"},
                      CasoCitato{"LettersAboveAscii", {"citt\xc3\xa0"}, "argomento inatteso: citt\xc3\xa0"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// What only a POSIX command line can hold: bytes that are no UTF-8 (a raw
// CSI, 0x9B), and a locale of 8-bit characters, whose terminal takes
// 0x80-0x9F for C1 controls: every byte above ASCII in hexadecimal.
INSTANTIATE_TEST_SUITE_P(PosixArguments, QuotedInTheMessage,
                         ::testing::Values(CasoCitato{"RawCsiByte",
                                                      {"\x9b"
                                                       "2J"},
                                                      "argomento inatteso: \\x9b2J"},
                                           CasoCitato{"CutCharacterInASeed",
                                                      {"--seed=7\xc3"},
                                                      "seme non valido: '7\\xc3' (un numero da 0 a 4294967295)"},
                                           CasoCitato{"EightBitLocale",
                                                      {"citt\xc3\xa0\xc2\x9b"},
                                                      "argomento inatteso: citt\\xc3\\xa0\\xc2\\x9b",
                                                      "LC_ALL=C"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// An argument that would take the terminal if it were echoed as it is:
// told quoted, status 2, the terminal as it was (the lines before it, the
// cursor shown, the normal screen).
// --help writes its Italian with its accents wherever the main screen's
// motto shows its ì, and an apostrophe for each accent where the motto
// falls back to i: under a locale that is not UTF-8, which the Windows
// program never meets.
TEST(CommandLine, HelpWritesItsAccentsWhereTheMottoShowsItsI)
{
    for (const std::string ambiente : {"", "LANG=C LC_ALL=C"}) {
        SCOPED_TRACE(ambiente);
        const bool accenti = ambiente.empty() || !posix;
        const std::string motto = Esegui("--seed 1 --plain", "0\n", ambiente).uscita;
        EXPECT_NE(motto.find(accenti ? "che così l'ITALIA" : "che cosi l'ITALIA"), std::string::npos) << motto;
        const std::string aiuto = Esegui("--help", "", ambiente).uscita;
        for (const auto &[con, senza] : {std::pair{"fin lì\n", "fin li'\n"}, std::pair{"finché non", "finche' non"},
                                         std::pair{"probabilità di vincere", "probabilita' di vincere"}}) {
            EXPECT_NE(aiuto.find(accenti ? con : senza), std::string::npos) << aiuto;
            EXPECT_EQ(aiuto.find(accenti ? senza : con), std::string::npos) << aiuto;
        }
    }
}

TEST(RealTerminal, AnArgumentThatWouldTakeTheTerminalLeavesItAsItWas)
{
    Terminale terminale(utf8 + stampaPrima + eseguibile + " " + reale::Virgolette("\x1b[?1049h\x1b[?25l\x1b[41m"), 80,
                        27, "printf dopo");
    EXPECT_EQ(terminale.StatoAllaFine(), 2);
    ControllaRestituzione(terminale);
    const Schermata s = terminale.Leggi();
    EXPECT_EQ(Taglia(s.Testo(1)), "torneo: argomento inatteso: \\e[?1049h\\e[?25l\\e[41m") << s.Disegno();
}

// Without a seed, a new one each run, even in the same second (faketime
// freezes the clock for POSIX programs), shown on the caption row: played
// again with --seed, it plays the same tournament.
TEST(PosixNotATerminal, EachRunPlaysANewSeedThatReplays)
{
    // Plays the three stages in order and leaves with 0. `argomenti` is glued straight to the
    // program's path, so when not empty it must begin with a blank.
    const auto partita = [](const std::string &argomenti) {
        return InUnaPipe("printf '1 2 3 0\\n' | faketime -f '2026-01-01 12:00:00' env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                             eseguibile + argomenti,
                         false)
            .first;
    };
    // Gives the digits after the first "seme ", so "seme 42" gives "42", or an empty string when
    // there is none. The match points into `testo`, hence the copy made by str().
    const auto seme = [](const std::string &testo) {
        std::smatch trovato;
        return std::regex_search(testo, trovato, std::regex("seme ([0-9]+)")) ? trovato[1].str() : std::string();
    };
    const std::string prima = partita("");
    const std::string seconda = partita("");
    // Stops here when no seed is found: two empty seeds would tell nothing about the clock, and
    // the replay below would pass --seed without a value.
    ASSERT_FALSE(seme(prima).empty()) << prima;
    EXPECT_NE(seme(prima), seme(seconda)) << "the same second, another seed";
    // The whole output is compared, so the caption must show the same seed again as well as the
    // same results.
    EXPECT_EQ(partita(" --seed " + seme(prima)), prima) << "the seed shown plays the same tournament";
}

} // namespace
} // namespace e2e
