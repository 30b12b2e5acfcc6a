// The simulation: the exact chances against figures worked out by hand, a
// million tournaments against the exact chances, the same figures on any
// number of threads, and the same tournaments as the screens play.
#include "menu.h"
#include "simulazione.h"
#include "terminale/presenta.h"
#include "tests/schermo_memoria.h"
#include "tournament/simula.h"
#include "tournament/stato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The simulation draws from the generator, whatever a test before scripted.
class Simulation : public ::testing::Test {
protected:
    void SetUp() override { generatore = nullptr; }
    void TearDown() override { AzzeraTorneo(); }
};

const std::atomic<bool> mai{false};

// Worked by hand from the rules. A group's six matches are each won, drawn
// or lost with 6, 4 and 6 chances in 16 (the 16 pairs of goals 0-3). Who
// goes through depends only on the shape of the points table, and on which
// team holds which points: teams are alike, so every arrangement of a shape
// is as likely. The shape is the size of the top tie, and with one team on
// top the size of the tie below it. The chance of each shape, in 32768ths,
// counted over the points tables alone; for instance all four level: six
// draws, 4^6 of 16^6 = 8/32768, or one draw, one win and one loss each (the
// draws one of 3 pairings, the other four matches a cycle run either way,
// 6 tables of 4^2 6^4 in 16^6 = 243/32768), 251/32768 in all.
//
// Then the exchange sort by hand, arrangement by arrangement: for rows 1 to
// 3 in turn, each later row with more points swaps in, so row 1 takes the
// first team (by number) among those level on top, and a team swapped out
// lands where the swapping team was. For instance with three level on top
// and team 1 below them, 2 swaps to row 1 and 1 to row 2, then 3 swaps 1
// out of row 2: 2 and 3 go through. Through, in twelfths, for teams 1-4 of
// the group (5-8 alike):
//   shape (share of 32768)    through in 12ths   how
//   1 on top, 1 below (17496)  6  6  6  6        top two, any two alike
//   1, then 2 level (7110)     6  8  7  3        12 arrangements (top x last)
//   1, then 3 level (837)      6 12  3  3        4: 1 top, then 2; else 2
//   2 level on top (6021)      6  6  6  6        the two level go through
//   3 level on top (1053)      9  9  6  0        4: by which is below
//   4 level (251)             12 12  0  0        no swap: 1 and 2
// Knockouts are won by either side with 1/2, so the final is half of going
// through and the win a quarter.
struct Forma {
    int peso;     // in 32768ths
    int passa[4]; // twelfths, for the group's first to fourth team
};
const Forma forme[] = {
    {17496, {6, 6, 6, 6}}, {7110, {6, 8, 7, 3}}, {837, {6, 12, 3, 3}},
    {6021, {6, 6, 6, 6}},  {1053, {9, 9, 6, 0}}, {251, {12, 12, 0, 0}},
};

TEST_F(Simulation, ExactChancesAreTheOnesWorkedByHand)
{
    int pesi = 0;
    for (const Forma &forma : forme)
        pesi += forma.peso;
    ASSERT_EQ(pesi, 32768) << "the shapes cover every outcome";

    const Probabilita esatte = ProbabilitaEsatte();
    for (int squadra = 1; squadra <= 8; ++squadra) {
        long dodicesimi = 0;
        for (const Forma &forma : forme)
            dodicesimi += static_cast<long>(forma.peso) * forma.passa[(squadra - 1) % 4];
        const double passa = static_cast<double>(dodicesimi) / (32768.0 * 12);
        // Every figure is a fraction of a power of two: exact in a double.
        EXPECT_DOUBLE_EQ(esatte.passa[squadra], passa) << "team " << squadra;
        EXPECT_DOUBLE_EQ(esatte.finale[squadra], passa / 2) << "team " << squadra;
        EXPECT_DOUBLE_EQ(esatte.vince[squadra], passa / 4) << "team " << squadra;
    }
    // As percentages: team 2 of a group goes through most often, team 4
    // least.
    EXPECT_NEAR(esatte.passa[1], 0.511864, 1e-6);
    EXPECT_NEAR(esatte.passa[2], 0.560799, 1e-6);
    EXPECT_NEAR(esatte.passa[3], 0.507866, 1e-6);
    EXPECT_NEAR(esatte.passa[4], 0.419472, 1e-6);
}

// A million tournaments, a seed each: every team's three figures within
// five standard errors of the exact chances.
TEST_F(Simulation, AMillionTournamentsAgreeWithTheExactChances)
{
    const std::uint64_t n = 1000000;
    const int fili = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    const Conteggi conteggi = Simula(n, 2026, fili, mai);
    ASSERT_EQ(conteggi.tornei, n);
    const Probabilita esatte = ProbabilitaEsatte();
    std::uint64_t somme[3] = {};
    for (int squadra = 1; squadra <= 8; ++squadra) {
        const std::uint64_t *giocate[3] = {conteggi.passa, conteggi.finale, conteggi.vince};
        const double *attese[3] = {esatte.passa, esatte.finale, esatte.vince};
        for (int colonna = 0; colonna < 3; ++colonna) {
            const double p = attese[colonna][squadra];
            const double frequenza = static_cast<double>(giocate[colonna][squadra]) / static_cast<double>(n);
            EXPECT_LT(std::abs(frequenza - p), 5 * std::sqrt(p * (1 - p) / static_cast<double>(n)))
                << "team " << squadra << ", column " << colonna << ": " << frequenza << " against " << p;
            somme[colonna] += giocate[colonna][squadra];
        }
    }
    EXPECT_EQ(somme[0], 4 * n) << "four semifinalists a tournament";
    EXPECT_EQ(somme[1], 2 * n) << "two finalists";
    EXPECT_EQ(somme[2], n) << "one winner";
}

// Each tournament has its seed: however many threads take the ranges of
// seeds, the counts, and so the table, are those of the seeds played one
// after another. The run ends in a range cut short, in the middle of a
// series seeded at once.
TEST_F(Simulation, TheSameFiguresOnAnyNumberOfThreads)
{
    const std::uint64_t n = 3 * torneiPerBlocco + 12345;
    Conteggi diSeguito;
    GiocaTornei(7, n, mai, diSeguito);
    ASSERT_EQ(diSeguito.tornei, n);
    const std::string tabella = Tabella(diSeguito, ProbabilitaEsatte(), n, 7);
    for (int fili : {1, 2, 8}) {
        const Conteggi conteggi = Simula(n, 7, fili, mai);
        EXPECT_EQ(conteggi.tornei, n);
        EXPECT_EQ(Tabella(conteggi, ProbabilitaEsatte(), n, 7), tabella) << fili << " threads";
    }
    EXPECT_NE(Tabella(Simula(n, 8, 2, mai), ProbabilitaEsatte(), n, 8), tabella) << "another seed, other figures";
}

// The table's lines, each without its newline.
std::vector<std::string> Righe(const std::string &testo)
{
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);)
        righe.push_back(riga);
    return righe;
}

// Counts of `n` tournaments that follow the exact chances, each count moved
// by `spostamento` tournaments: up for the first four teams, down for the
// others, so that the totals stay right.
Conteggi Seguono(std::uint64_t n, std::int64_t spostamento)
{
    const Probabilita esatte = ProbabilitaEsatte();
    Conteggi conteggi;
    conteggi.tornei = n;
    for (int squadra = 1; squadra <= 8; ++squadra) {
        const std::int64_t verso = squadra <= 4 ? spostamento : -spostamento;
        const auto quanti = [&](double p) {
            const auto attesi = static_cast<std::int64_t>(std::llround(p * static_cast<double>(n)));
            return static_cast<std::uint64_t>(
                std::clamp<std::int64_t>(attesi + verso, 0, static_cast<std::int64_t>(n)));
        };
        conteggi.passa[squadra] = quanti(esatte.passa[squadra]);
        conteggi.finale[squadra] = quanti(esatte.finale[squadra]);
        conteggi.vince[squadra] = quanti(esatte.vince[squadra]);
    }
    return conteggi;
}

// Every seed: no sample, so the difference from the exact chances in
// percentage points, and a first line that says so.
TEST_F(Simulation, EverySeedGivesTheDifferenceInPercentagePoints)
{
    // 0.0123 percentage points of 2^32 tournaments.
    const auto spostamento = static_cast<std::int64_t>(0.000123 * static_cast<double>(tuttiISemi));
    const std::vector<std::string> righe =
        Righe(Tabella(Seguono(tuttiISemi, spostamento), ProbabilitaEsatte(), tuttiISemi, 7));
    ASSERT_EQ(righe.size(), 13u);
    EXPECT_EQ(righe[0], "4.294.967.296 tornei: uno per ogni seme da cui il programma puo' partire");
    EXPECT_EQ(righe[2], "squadra        simul. esatto scarto  simul. esatto scarto  simul. esatto scarto");
    EXPECT_EQ(righe[3], "B.Sant'Elena    51,20  51,19 +0,012   25,61  25,59 +0,012   12,81  12,80 +0,012");
    EXPECT_EQ(righe[7], "ITALIA          51,17  51,19 -0,012   25,58  25,59 -0,012   12,78  12,80 -0,012");
    EXPECT_EQ(righe[11], "le esatte dipendono solo dal posto nel girone: ITALIA ha quelle di B.Sant'Elena");
    EXPECT_EQ(righe[12], "percentuali di tutti i semi (simul.) ed esatte; scarto in punti percentuali");
    // Stopped before every seed: a sample again.
    const std::vector<std::string> fermato =
        Righe(Tabella(Seguono(tuttiISemi - 1, 0), ProbabilitaEsatte(), tuttiISemi, 7));
    EXPECT_EQ(fermato[0], "Interrotto dopo 4.294.967.295 tornei su 4.294.967.296 (seme 7)");
    EXPECT_EQ(fermato[12], "percentuali dei tornei giocati (simul.) ed esatte; scarto in errori standard");
}

// Every line within 79 columns, and each team's row as wide as the
// columns' headings, whatever the figures: far from the exact chances, a
// difference shows as a bound rather than widen its row.
TEST_F(Simulation, TheTableFitsIn79ColumnsWhateverTheFigures)
{
    const std::int64_t lontano = 1 << 30;
    const struct {
        std::uint64_t n;
        std::int64_t spostamento;
        const char *scarto; // B.Sant'Elena's last cell
    } casi[] = {
        {0, 0, nullptr},
        {1, 1, "+2,6"},
        {1000000, 0, "0,0"},
        {1000000, 30000, "+89,8"},
        {100000000, 30000000, "+8981"},
        {tuttiISemi - 1, lontano, ">+9999"},
        {tuttiISemi - 1, -lontano, "<-9999"},
        {tuttiISemi, 0, "0,000"},
        {tuttiISemi, lontano, "+25,00"},
        {tuttiISemi, -static_cast<std::int64_t>(tuttiISemi), "-12,80"},
    };
    for (const auto &caso : casi) {
        const std::vector<std::string> righe =
            Righe(Tabella(Seguono(caso.n, caso.spostamento), ProbabilitaEsatte(), caso.n, 4294967295u));
        for (const std::string &riga : righe)
            EXPECT_LE(riga.size(), 79u) << caso.n << " tournaments: " << riga;
        for (std::size_t r = 3; r <= 10; ++r)
            EXPECT_EQ(righe[r].size(), righe[2].size()) << caso.n << " tournaments: " << righe[r];
        if (caso.scarto) {
            const std::string &riga = righe[3];
            EXPECT_EQ(riga.substr(riga.rfind(' ') + 1), caso.scarto) << riga;
        }
    }
}

// Tournament k of a run from seed s is the one the screens play for seed
// s + k, modulo 2^32: from 4294967280 the run goes on from seed 0.
TEST_F(Simulation, EachTournamentIsTheScreensOneOfItsSeed)
{
    const std::uint32_t primo = 4294967280u;
    const int n = 40;
    Conteggi attesi;
    for (int k = 0; k < n; ++k) {
        memoria::Azzera();
        Avvio(primo + static_cast<std::uint32_t>(k));
        Quarti_finale();
        Semifinali();
        Finale();
        for (int posto = 1; posto <= 4; ++posto)
            ++attesi.passa[semifi[posto][1]];
        ++attesi.finale[finale[1][1]];
        ++attesi.finale[finale[2][1]];
        ++attesi.vince[vincitrice];
    }
    const Conteggi conteggi = Simula(n, primo, 2, mai);
    EXPECT_EQ(conteggi.tornei, static_cast<std::uint64_t>(n));
    for (int squadra = 1; squadra <= 8; ++squadra) {
        EXPECT_EQ(conteggi.passa[squadra], attesi.passa[squadra]) << "team " << squadra;
        EXPECT_EQ(conteggi.finale[squadra], attesi.finale[squadra]) << "team " << squadra;
        EXPECT_EQ(conteggi.vince[squadra], attesi.vince[squadra]) << "team " << squadra;
    }
}

// The picture's legend: each key is the very cell of the bars it names,
// with the bars' background on either side of it, so that it shows as
// among them on the title row too, in colour and without. Team 1 won every
// tournament, team 2 none: bars of played cells alone, and of exact ones.
TEST(Picture, TheLegendsKeysShowAsTheBarsTheyName)
{
    Conteggi conteggi;
    conteggi.tornei = 1000;
    conteggi.vince[1] = 1000;
    const Probabilita esatte = ProbabilitaEsatte();
    const Aspetto aspetto = AspettoSchermo();
    for (bool colori : {true, false}) {
        SCOPED_TRACE(colori ? "colours" : "no colours");
        // What a cell shows behind its glyph: its background, or without
        // colours whether it is in reverse video.
        const auto sfondo = [&](const Cella &cella) {
            return colori ? cella.attributo >> 4 : static_cast<int>(aspetto.inversi.test(cella.attributo));
        };
        const std::vector<std::vector<Cella>> righe = Quadro(conteggi, esatte, colori);
        ASSERT_EQ(righe.size(), 13u);
        const std::vector<Cella> &titolo = righe[1];
        std::vector<std::size_t> chiavi;
        for (std::size_t c = 1; c + 1 < titolo.size(); ++c)
            if (static_cast<unsigned char>(titolo[c].byte) >= 0x80)
                chiavi.push_back(c);
        ASSERT_EQ(chiavi.size(), 2u) << "simulato, esatto";
        // Played alone: team 1's bar, half way; exact alone: team 2's first
        // cell that shows it (without colours, where its chance ends).
        const std::vector<Cella> &primo = righe[3];
        const std::vector<Cella> &secondo = righe[4];
        const Cella giocata = primo[17 + 28];
        std::size_t fine = 17;
        while (secondo[fine].byte == ' ')
            ++fine;
        const Cella esatta = secondo[fine];
        EXPECT_EQ(titolo[chiavi[0]], giocata);
        EXPECT_EQ(titolo[chiavi[1]], esatta);
        const Cella vuota = secondo[17 + 55]; // beyond both bars
        for (std::size_t chiave : chiavi) {
            EXPECT_EQ(sfondo(titolo[chiave - 1]), sfondo(vuota)) << chiave;
            EXPECT_EQ(sfondo(titolo[chiave + 1]), sfondo(vuota)) << chiave;
            EXPECT_NE(sfondo(titolo[chiave - 1]), sfondo(titolo[3])) << "the title's own";
        }
    }
}

} // namespace
