// The simulation: the exact chances against figures worked out by hand, a
// million tournaments against the exact chances, the same figures on any
// number of threads, batch size and width of lanes, a stopped run's
// figures, and the same tournaments as the screens play.
#include "menu.h"
#include "simulazione.h"
#include "terminale/presenta.h"
#include "tests/sessione_memoria.h"
#include "tournament/gioca.h"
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

const int fili = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));

const char *Nome(Corsie corsie)
{
    switch (corsie) {
    case Corsie::una: return "OneAtATime";
    case Corsie::base: return "Baseline";
    case Corsie::avx2: return "Avx2";
    case Corsie::avx512: return "Avx512";
    }
    return "";
}

} // namespace

// A failed comparison shows the way of playing and the counts.
void PrintTo(Corsie corsie, std::ostream *dove);
void PrintTo(Corsie corsie, std::ostream *dove) { *dove << Nome(corsie); }

void PrintTo(const Conteggi &conteggi, std::ostream *dove);
void PrintTo(const Conteggi &conteggi, std::ostream *dove)
{
    *dove << conteggi.tornei << " tournaments; through, final, won by team 1 to 8:";
    for (const std::uint64_t *colonna : {conteggi.passa, conteggi.inFinale, conteggi.vince}) {
        *dove << " |";
        for (int numero = 1; numero <= 8; ++numero)
            *dove << " " << colonna[numero];
    }
}

namespace {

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
    for (int numero = 1; numero <= 8; ++numero) {
        long dodicesimi = 0;
        for (const Forma &forma : forme)
            dodicesimi += static_cast<long>(forma.peso) * forma.passa[(numero - 1) % 4];
        const double passa = static_cast<double>(dodicesimi) / (32768.0 * 12);
        // Every figure is a fraction of a power of two: exact in a double.
        EXPECT_DOUBLE_EQ(esatte.passa[numero], passa) << "team " << numero;
        EXPECT_DOUBLE_EQ(esatte.inFinale[numero], passa / 2) << "team " << numero;
        EXPECT_DOUBLE_EQ(esatte.vince[numero], passa / 4) << "team " << numero;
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
    const Conteggi conteggi = Simula(n, 2026, fili, mai);
    ASSERT_EQ(conteggi.tornei, n);
    const Probabilita esatte = ProbabilitaEsatte();
    std::uint64_t somme[3] = {};
    for (int numero = 1; numero <= 8; ++numero) {
        const std::uint64_t *giocate[3] = {conteggi.passa, conteggi.inFinale, conteggi.vince};
        const double *attese[3] = {esatte.passa, esatte.inFinale, esatte.vince};
        for (int colonna = 0; colonna < 3; ++colonna) {
            const double p = attese[colonna][numero];
            const double frequenza = static_cast<double>(giocate[colonna][numero]) / static_cast<double>(n);
            EXPECT_LT(std::abs(frequenza - p), 5 * std::sqrt(p * (1 - p) / static_cast<double>(n)))
                << "team " << numero << ", column " << colonna << ": " << frequenza << " against " << p;
            somme[colonna] += giocate[colonna][numero];
        }
    }
    EXPECT_EQ(somme[0], 4 * n) << "four semifinalists a tournament";
    EXPECT_EQ(somme[1], 2 * n) << "two finalists";
    EXPECT_EQ(somme[2], n) << "one winner";
}

// Each tournament has its seed: however many threads take the ranges of
// seeds, and however long the ranges, the counts, and so the table, are
// those of the seeds played one after another. The run ends in a range cut
// short, in the middle of a group of lanes; ranges of 7 seeds end in the
// middle of every group.
TEST_F(Simulation, TheSameFiguresOnAnyNumberOfThreadsAndBlockSize)
{
    const std::uint64_t n = 3 * torneiPerLotto + 12345;
    Conteggi diSeguito;
    GiocaTornei(7, n, mai, diSeguito);
    ASSERT_EQ(diSeguito.tornei, n);
    const std::string tabella = Tabella(diSeguito, ProbabilitaEsatte(), n, 7);
    for (int quanti : {1, 2, 8})
        for (std::uint64_t lotto : {torneiPerLotto, std::uint64_t{1000}, std::uint64_t{7}}) {
            const Conteggi conteggi = Simula(n, 7, quanti, mai, {}, CorsieDelProcessore(), lotto);
            EXPECT_EQ(conteggi, diSeguito) << quanti << " threads, batches of " << lotto;
            EXPECT_EQ(Tabella(conteggi, ProbabilitaEsatte(), n, 7), tabella) << quanti << " threads";
        }
    EXPECT_NE(Tabella(Simula(n, 8, 2, mai), ProbabilitaEsatte(), n, 8), tabella) << "another seed, other figures";
}

// Stopped, a run counts the seeds from its first on that were all played,
// however its threads stood: batches played past one still being played are
// left out, and what it gives is what a run of that many gives. Stopped
// once several batches are played, on more threads than the machine may
// have cores, so that threads are in the middle of batches, some ahead of
// others.
TEST_F(Simulation, AStoppedRunCountsTheSeedsFromTheFirstAllPlayed)
{
    std::atomic<bool> ferma{false};
    const int quanti = std::max(fili, 4);
    const Conteggi fermato = Simula(tuttiISemi, 7, quanti, ferma, [&](std::uint64_t giocati) {
        if (giocati >= 8 * torneiPerLotto)
            ferma = true;
    });
    ASSERT_LT(fermato.tornei, tuttiISemi);
    EXPECT_EQ(fermato, Simula(fermato.tornei, 7, quanti, mai));
}

// The table's lines, each without its newline.
std::vector<std::string> Righe(const std::string &testo)
{
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string linea; std::getline(flusso, linea);)
        righe.push_back(linea);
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
    for (int numero = 1; numero <= 8; ++numero) {
        const std::int64_t verso = numero <= 4 ? spostamento : -spostamento;
        const auto quanti = [&](double p) {
            const auto attesi = static_cast<std::int64_t>(std::llround(p * static_cast<double>(n)));
            return static_cast<std::uint64_t>(
                std::clamp<std::int64_t>(attesi + verso, 0, static_cast<std::int64_t>(n)));
        };
        conteggi.passa[numero] = quanti(esatte.passa[numero]);
        conteggi.inFinale[numero] = quanti(esatte.inFinale[numero]);
        conteggi.vince[numero] = quanti(esatte.vince[numero]);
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
    EXPECT_EQ(righe[0], "4.294.967.296 tornei: uno per ogni seme da cui il programma può partire");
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
        for (const std::string &linea : righe)
            EXPECT_LE(linea.size(), 79u) << caso.n << " tournaments: " << linea;
        for (std::size_t r = 3; r <= 10; ++r)
            EXPECT_EQ(righe[r].size(), righe[2].size()) << caso.n << " tournaments: " << righe[r];
        if (caso.scarto) {
            const std::string &linea = righe[3];
            EXPECT_EQ(linea.substr(linea.rfind(' ') + 1), caso.scarto) << linea;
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
        ++attesi.inFinale[finale[1][1]];
        ++attesi.inFinale[finale[2][1]];
        ++attesi.vince[vincitrice];
    }
    const Conteggi conteggi = Simula(n, primo, 2, mai);
    EXPECT_EQ(conteggi.tornei, static_cast<std::uint64_t>(n));
    for (int numero = 1; numero <= 8; ++numero) {
        EXPECT_EQ(conteggi.passa[numero], attesi.passa[numero]) << "team " << numero;
        EXPECT_EQ(conteggi.inFinale[numero], attesi.inFinale[numero]) << "team " << numero;
        EXPECT_EQ(conteggi.vince[numero], attesi.vince[numero]) << "team " << numero;
    }
}

// Each way of playing: one tournament at a time, or in lanes.
class Lanes : public Simulation, public ::testing::WithParamInterface<Corsie> {
protected:
    void SetUp() override
    {
        Simulation::SetUp();
        if (!PuoGiocare(GetParam()))
            GTEST_SKIP() << "this processor has no " << Istruzioni(GetParam())
                         << ": the build plays in those lanes only where it has";
    }
    static const char *Istruzioni(Corsie corsie) { return corsie == Corsie::avx512 ? "AVX-512" : "AVX2"; }
    // The lanes of a group, seeded together.
    static int Semi() { return GetParam() == Corsie::una ? 1 : static_cast<int>(GetParam()); }
};

// Every lane's generator seeded as the game seeds its one, across 0, 2^31
// and 2^32 (a seed taken modulo 2^32).
TEST_P(Lanes, SeedTheGeneratorsAsTheGameSeedsItsOne)
{
    for (std::uint32_t primo : {0u, 7u, 2147483640u, 4294967290u}) {
        static std::uint32_t valori[100 * 64];
        const int semi = GeneraInCorsie(GetParam(), primo, 100, valori);
        for (int k = 0; k < semi; ++k) {
            const std::uint32_t seme = primo + static_cast<std::uint32_t>(k);
            Semina(seme);
            for (int n = 0; n < 100; ++n)
                ASSERT_EQ(valori[n * semi + k], static_cast<std::uint32_t>(Casuale()))
                    << "seed " << seme << ", value " << n;
        }
    }
}

// A million seeds count the same as one tournament at a time does.
TEST_P(Lanes, AMillionSeedsCountAsOneAtATime)
{
    static const Conteggi unaAllaVolta = Simula(1000000, 2026, fili, mai, {}, Corsie::una);
    EXPECT_EQ(Simula(1000000, 2026, fili, mai, {}, GetParam()), unaAllaVolta);
}

int contate = 0;

int Contata()
{
    ++contate;
    return Casuale();
}

// The tries at the knockouts of a seed's tournament, as the stages play it.
int Tentativi(std::uint32_t seme)
{
    generatore = Contata;
    contate = 0;
    Semina(seme);
    GiocaQuarti();
    GiocaSemifinali();
    GiocaFinale();
    generatore = nullptr;
    return (contate - 24) / 2;
}

// The seeds whose knockouts take the most tries of every seed, more than
// the lanes play (found by a search over every seed, `banco_simula
// --piu-lunghi`), played right in every lane of a group, and alone.
TEST_P(Lanes, TheLongestKnockoutsOfEverySeedArePlayedRight)
{
    const struct {
        std::uint32_t seme;
        int tentativi;
    } casi[] = {
        {2683940535u, 23}, {4101171657u, 21}, {3603902392u, 21}, {233267831u, 21},  {2347217844u, 21},
        {237063568u, 20},  {1271191830u, 20}, {2014557718u, 20}, {220304866u, 20},  {3562756192u, 20},
        {980771080u, 20},  {4209183901u, 20}, {2054912582u, 20}, {4246739648u, 20}, {1908458558u, 20},
        {3947977720u, 20}, {4166097660u, 20}, {4269753273u, 20}, {270381228u, 20},  {2270173738u, 20},
        {97461232u, 20},   {304257715u, 20},  {491471286u, 20},  {635417398u, 20},  {3266032882u, 20},
    };
    for (const auto &caso : casi) {
        ASSERT_EQ(Tentativi(caso.seme), caso.tentativi) << "seed " << caso.seme;
        ASSERT_GT(caso.tentativi, tentativiInCorsie);
        for (int corsia = 0; corsia < Semi(); ++corsia) {
            const std::uint32_t primo = caso.seme - static_cast<std::uint32_t>(corsia);
            Conteggi attesi, giocati;
            GiocaTornei(primo, static_cast<std::uint64_t>(Semi()), mai, attesi, Corsie::una);
            GiocaTornei(primo, static_cast<std::uint64_t>(Semi()), mai, giocati, GetParam());
            EXPECT_EQ(giocati, attesi) << "seed " << caso.seme << " in lane " << corsia;
        }
        Conteggi attesi, giocati;
        Semina(caso.seme);
        GiocaQuarti();
        GiocaSemifinali();
        GiocaFinale();
        attesi.tornei = 1;
        for (int posto = 1; posto <= 4; ++posto)
            ++attesi.passa[semifi[posto][1]];
        ++attesi.inFinale[finale[1][1]];
        ++attesi.inFinale[finale[2][1]];
        ++attesi.vince[vincitrice];
        GiocaTornei(caso.seme, 1, mai, giocati, GetParam());
        EXPECT_EQ(giocati, attesi) << "seed " << caso.seme << " alone";
        AzzeraTorneo();
    }
}

INSTANTIATE_TEST_SUITE_P(Simulation, Lanes, ::testing::Values(Corsie::una, Corsie::base, Corsie::avx2, Corsie::avx512),
                         [](const ::testing::TestParamInfo<Corsie> &parametro) {
                             switch (parametro.param) {
                             case Corsie::una: return "OneAtATime";
                             case Corsie::base: return "Baseline";
                             case Corsie::avx2: return "Avx2";
                             case Corsie::avx512: return "Avx512";
                             }
                             return "";
                         });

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
