// The guides list the field's keys as the program's table has them
// (tastiDelCampo, from which --help says them): the man page the POSIX
// program's, LEGGIMI.txt the Windows program's, the README both.
#include "opzioni.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Leggi(const std::string &file)
{
    std::ifstream flusso(std::string(TORNEO_SORGENTI) + "/" + file, std::ios::binary);
    std::ostringstream testo;
    testo << flusso.rdbuf();
    return testo.str();
}

std::set<std::string> DelProgramma(bool posix, bool windows)
{
    std::set<std::string> tasti;
    for (const TastoDelCampo &tasto : tastiDelCampo)
        if ((posix && tasto.posix) || (windows && tasto.windows))
            tasti.insert(tasto.nome);
    return tasti;
}

// The names that the lines after `inizio`, up to the first that matches
// `fine`, give in `tasto`'s first group.
std::set<std::string> Nominati(const std::string &testo, const std::string &inizio, const std::regex &fine,
                               const std::regex &tasto)
{
    std::set<std::string> tasti;
    std::istringstream righe(testo.substr(std::min(testo.find(inizio) + inizio.size(), testo.size())));
    std::string linea;
    std::smatch trovato;
    while (std::getline(righe, linea) && !std::regex_search(linea, fine))
        if (std::regex_search(linea, trovato, tasto))
            tasti.insert(std::regex_replace(trovato[1].str(), std::regex(R"(\\-)"), "-"));
    return tasti;
}

struct Guida {
    const char *nome;
    const char *file;
    bool posix, windows;
    const char *inizio; // the lines the list comes after
    const char *fine;   // a line after it
    const char *tasto;  // a line of the list: the key's name in its first group
};

void PrintTo(const Guida &guida, std::ostream *dove) { *dove << guida.nome; }

class Guides : public ::testing::TestWithParam<Guida> {};

TEST_P(Guides, ListTheKeysOfTheField)
{
    const Guida &guida = GetParam();
    const std::string testo = Leggi(guida.file);
    ASSERT_NE(testo.find(guida.inizio), std::string::npos) << guida.file << " has no " << guida.inizio;
    EXPECT_EQ(Nominati(testo, guida.inizio, std::regex(guida.fine), std::regex(guida.tasto)),
              DelProgramma(guida.posix, guida.windows));
}

INSTANTIATE_TEST_SUITE_P(
    , Guides,
    ::testing::Values(Guida{"ManPage", "dist/torneo.6", true, false, ".SS Tasti\n", R"(^\.S[HS] )", R"(^\.B (\S+)$)"},
                      Guida{"Leggimi", "dist/LEGGIMI.txt", false, true, "Tasti\n-----\n", R"(^\S)", R"(^    (\S+)  )"},
                      Guida{"Readme", "README.md", true, true, "| key | in the field |\n|---|---|\n", R"(^[^|])",
                            R"(^\| ([^|]+?) \| .)"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
