// The command line: options, their errors and statuses, and the clock as
// the seed when none is given.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <regex>

namespace e2e {
namespace {

struct CasoComando {
    const char *nome;
    const char *argomenti;
    int stato;
    const char *uscita; // how standard output begins
    const char *errori; // standard error, whole
};

void PrintTo(const CasoComando &caso, std::ostream *uscita) { *uscita << caso.nome; }

class CommandLine : public ::testing::TestWithParam<CasoComando> {};

TEST_P(CommandLine, AnswersWithItsStatusAndStream)
{
    const CasoComando &caso = GetParam();
    const Esito esito = Esegui(caso.argomenti, "0\n");
    EXPECT_EQ(esito.stato, caso.stato);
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

// Without a seed, a new one each run, even in the same second (faketime
// freezes the clock for POSIX programs), shown on the caption row: played
// again with --seed, it plays the same tournament.
TEST(PosixNotATerminal, EachRunPlaysANewSeedThatReplays)
{
    const auto partita = [](const std::string &argomenti) {
        return InUnaPipe("printf '1 2 3 0\\n' | faketime -f '2026-01-01 12:00:00' env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                             eseguibile + argomenti,
                         false)
            .first;
    };
    const auto seme = [](const std::string &testo) {
        std::smatch trovato;
        return std::regex_search(testo, trovato, std::regex("seme ([0-9]+)")) ? trovato[1].str() : std::string();
    };
    const std::string prima = partita("");
    const std::string seconda = partita("");
    ASSERT_FALSE(seme(prima).empty()) << prima;
    EXPECT_NE(seme(prima), seme(seconda)) << "the same second, another seed";
    EXPECT_EQ(partita(" --seed " + seme(prima)), prima) << "the seed shown plays the same tournament";
}

} // namespace
} // namespace e2e
