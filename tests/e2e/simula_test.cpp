// torneo --simula as a person runs it: the command line's answers, the exact
// chances, the picture on a terminal and the table alone elsewhere, the
// progress line only between two terminals, and Ctrl-C in the middle of a
// long run (tmux at 80x27, read back cell by cell).
#include "tests/e2e/terminale_reale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using reale::Schermata;
using reale::Terminale;

namespace {

const std::string programma = TORNEO_BINARY;
const std::string utf8 = "LANG=C.UTF-8 LC_ALL=C.UTF-8 ";
// Long enough that only Ctrl-C ends it.
const std::string lunga = " --simula 4294967296 --seed 7";

std::string LeggiFile(const std::string &percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    std::stringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

std::string Taglia(std::string testo)
{
    while (!testo.empty() && testo.back() == ' ')
        testo.pop_back();
    return testo;
}

// The program with `argomenti`, `ingresso` (if any) on standard input and
// standard output into a pipe: its standard output, standard error and
// status.
struct Esito {
    std::string uscita, errori;
    int stato;
};

Esito Esegui(const std::string &argomenti, const std::string &ingresso = "")
{
    char modello[] = "/tmp/torneo-simula-XXXXXX";
    close(mkstemp(modello));
    Esito esito{"", "", -1};
    const std::string prima = ingresso.empty() ? "" : "printf '" + ingresso + "' | ";
    FILE *processo = popen((prima + utf8 + programma + " " + argomenti + " 2> " + modello).c_str(), "r");
    if (!processo)
        return esito;
    char porzione[4096];
    for (std::size_t letti; (letti = std::fread(porzione, 1, sizeof porzione, processo)) > 0;)
        esito.uscita.append(porzione, letti);
    const int stato = pclose(processo);
    esito.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    esito.errori = LeggiFile(modello);
    std::remove(modello);
    return esito;
}

Schermata Attendi(const Terminale &terminale, const std::function<bool(const Schermata &)> &condizione,
                  const std::string &cosa)
{
    const Schermata s = terminale.Attendi(condizione);
    EXPECT_FALSE(s.scaduta) << "waited in vain for " << cosa << "; the screen:\n" << s.Disegno();
    return s;
}

// The first row that holds `testo`, or -1.
int Riga(const Schermata &s, const std::string &testo)
{
    for (int r = 0; r < static_cast<int>(s.celle.size()); ++r)
        if (s.Testo(r).find(testo) != std::string::npos)
            return r;
    return -1;
}

// The row where the shell wrote "dopo" after the program, or -1.
int RigaDopo(const Schermata &s)
{
    for (int r = 0; r < static_cast<int>(s.celle.size()); ++r)
        if (s.Testo(r, 0, 4) == "dopo")
            return r;
    return -1;
}

// The glyphs of the progress line's bar.
bool Avanzamento(const std::string &testo)
{
    return testo.find("\u2588") != std::string::npos || testo.find("\u2591") != std::string::npos ||
           testo.find("mln/s") != std::string::npos;
}

struct CasoNumero {
    const char *nome;
    const char *argomenti;
    const char *errori;
};

void PrintTo(const CasoNumero &caso, std::ostream *dove) { *dove << caso.nome; }

class BadCount : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(BadCount, IsToldWithStatusTwoAndNothingPlayed)
{
    const Esito esito = Esegui(GetParam().argomenti);
    EXPECT_EQ(esito.stato, 2);
    EXPECT_EQ(esito.uscita, "");
    EXPECT_EQ(esito.errori, std::string("torneo: ") + GetParam().errori + "\nprova: torneo --help\n");
}

#define NON_VALIDO(testo) "numero di tornei non valido: '" testo "' (un numero da 0 a 4294967296)"

INSTANTIATE_TEST_SUITE_P(
    Simula, BadCount,
    ::testing::Values(CasoNumero{"Negative", "--simula -1", NON_VALIDO("-1")},
                      CasoNumero{"OneMoreThanEverySeed", "--simula 4294967297", NON_VALIDO("4294967297")},
                      CasoNumero{"TooLarge", "--simula 1000000000000", NON_VALIDO("1000000000000")},
                      CasoNumero{"Overflow", "--simula=99999999999999999999", NON_VALIDO("99999999999999999999")},
                      CasoNumero{"Trailing", "--simula 7x", NON_VALIDO("7x")},
                      CasoNumero{"Exponent", "--simula 1e6", NON_VALIDO("1e6")},
                      CasoNumero{"Sign", "--simula +7", NON_VALIDO("+7")},
                      CasoNumero{"Blank", "--simula ' 7'", NON_VALIDO(" 7")},
                      CasoNumero{"Empty", "--simula=", NON_VALIDO("")},
                      CasoNumero{"Missing", "--seed 7 --simula", "manca il numero di tornei dopo --simula"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// No tournament: the exact chances alone, which no seed changes; the option
// may be abbreviated.
TEST(Simula, ZeroPrintsTheExactChances)
{
    const std::string attesa = "Nessun torneo giocato: le percentuali esatte\n"
                               "               passa il girone  va in finale  vince il torneo\n"
                               "squadra                 esatto        esatto           esatto\n"
                               "B.Sant'Elena             51,19         25,59            12,80\n"
                               "B.Cerreto                56,08         28,04            14,02\n"
                               "B.Lia                    50,79         25,39            12,70\n"
                               "B.Vallina                41,95         20,97            10,49\n"
                               "ITALIA                   51,19         25,59            12,80\n"
                               "B.Olmeto                 56,08         28,04            14,02\n"
                               "B.Castelmuro             50,79         25,39            12,70\n"
                               "B.alla Fornace           41,95         20,97            10,49\n"
                               "le esatte dipendono solo dal posto nel girone: ITALIA ha quelle di B.Sant'Elena\n";
    for (const char *argomenti : {"--simula 0", "--sim=0 --seed 5"}) {
        const Esito esito = Esegui(argomenti);
        EXPECT_EQ(esito.stato, 0) << argomenti;
        EXPECT_EQ(esito.errori, "") << argomenti;
        EXPECT_EQ(esito.uscita, attesa) << argomenti;
    }
}

// A tournament per seed, as the game plays it: the counts of --simula 3
// --seed 7 are those of the tournaments that torneo --seed 7, 8 and 9 show,
// read from the game's plain lines (output to a pipe) and from the table's
// played percentages, three tournaments making each count a third.
TEST(Simula, PlaysTheTournamentsTheGameShowsForEachSeed)
{
    const char *nomi[9] = {"",       "Borgo Sant'Elena", "Borgo Cerreto",    "Borgo Lia",         "Borgo Vallina",
                           "ITALIA", "Borgo Olmeto",     "Borgo Castelmuro", "Borgo alla Fornace"};
    const auto numero = [&](const std::string &nome) {
        for (int n = 1; n <= 8; ++n)
            if (nome == nomi[n])
                return n;
        ADD_FAILURE() << "no team called '" << nome << "'";
        return 0;
    };
    int attesi[3][9] = {}; // through, finalist, winner, by team
    for (const char *seme : {"7", "8", "9"}) {
        const Esito partita = Esegui(std::string("--seed ") + seme, "1 2 3 0\\n");
        ASSERT_EQ(partita.stato, 0) << seme;
        std::istringstream righe(partita.uscita);
        int trovate = 0;
        std::smatch m;
        for (std::string linea; std::getline(righe, linea);) {
            linea = Taglia(linea);
            if (std::regex_match(linea, m, std::regex(" *(.+) \\[[0-9]\\] e (.+) \\[[0-9]\\]  vanno in SEMIFINALE"))) {
                ++attesi[0][numero(m[1])];
                ++attesi[0][numero(m[2])];
                ++trovate;
            } else if (std::regex_match(linea, m, std::regex(" *(.+) e  (.+) vanno in FINALE"))) {
                ++attesi[1][numero(m[1])];
                ++attesi[1][numero(m[2])];
                ++trovate;
            } else if (std::regex_match(linea, m, std::regex(" *(.+) VINCE il Torneo 'LA GRAN ROCCA' !"))) {
                ++attesi[2][numero(m[1])];
                ++trovate;
            }
        }
        ASSERT_EQ(trovate, 4) << "seed " << seme << ": both groups, the finalists, the winner\n" << partita.uscita;
    }

    const Esito simulati = Esegui("--simula 3 --seed 7");
    ASSERT_EQ(simulati.stato, 0);
    std::istringstream righe(simulati.uscita);
    std::string linea;
    std::getline(righe, linea);
    EXPECT_EQ(linea, "3 tornei giocati (seme 7)");
    std::getline(righe, linea); // the measures
    std::getline(righe, linea); // the columns
    const char *corti[9] = {"",       "B.Sant'Elena", "B.Cerreto",    "B.Lia",         "B.Vallina",
                            "ITALIA", "B.Olmeto",     "B.Castelmuro", "B.alla Fornace"};
    for (int n = 1; n <= 8; ++n) {
        ASSERT_TRUE(std::getline(righe, linea)) << simulati.uscita;
        ASSERT_EQ(linea.rfind(corti[n], 0), 0u) << linea;
        std::istringstream celle(linea.substr(std::string(corti[n]).size()));
        std::vector<std::string> cella{std::istream_iterator<std::string>(celle), {}};
        ASSERT_EQ(cella.size(), 9u) << linea;
        for (int misura = 0; misura < 3; ++misura) {
            std::string percento = cella[static_cast<std::size_t>(3 * misura)];
            std::replace(percento.begin(), percento.end(), ',', '.');
            EXPECT_EQ(std::lround(std::stod(percento) * 3 / 100), attesi[misura][n])
                << corti[n] << ", measure " << misura << ": " << linea;
        }
    }
}

// On a terminal the picture follows the table, in the main screen's frame
// and colours, all of it on one screen; without colours (NO_COLOR) the bars
// tell played from exact by their glyphs; with --plain, a dumb terminal or
// a pipe, the table alone.
struct CasoQuadro {
    const char *nome;
    const char *prima; // before the program
    const char *dopo;  // after its arguments
    bool quadro;
    bool colori = true;
};

void PrintTo(const CasoQuadro &caso, std::ostream *dove) { *dove << caso.nome; }

class Picture : public ::testing::TestWithParam<CasoQuadro> {};

TEST_P(Picture, OnlyOnATerminal)
{
    const CasoQuadro &caso = GetParam();
    Terminale terminale(utf8 + caso.prima + programma + " --simula 100000 --seed 7" + caso.dopo, 80, 27, "printf dopo");
    const Schermata s = Attendi(
        terminale, [](const Schermata &t) { return RigaDopo(t) >= 0; }, "the end of the run");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
    const int titolo = Riga(s, "100.000 tornei giocati (seme 7)");
    ASSERT_EQ(titolo, 0) << "the whole output on one screen:\n" << s.Disegno();
    EXPECT_NE(Riga(s, "B.alla Fornace"), -1);
    const int cornice = Riga(s, "\u250C\u2500\u2500");
    EXPECT_EQ(cornice != -1, caso.quadro) << s.Disegno();
    if (!caso.quadro || cornice == -1)
        return;
    // The banner in its colours, then a bar for each team in the main
    // screen's light blue, played in the upper half, exact in the lower.
    const int banner = cornice + 1;
    EXPECT_NE(s.Testo(banner).find("Chi vince il torneo:"), std::string::npos);
    EXPECT_NE(s.Testo(banner).find("simulato su 100.000 tornei"), std::string::npos);
    // The legend's keys, played and exact: the glyphs of the bars, each
    // between blanks of the bars' background, not the banner's.
    std::vector<int> chiavi;
    for (int c = 1; c < 77; ++c) // inside the frame's sides
        if (s.celle[banner][c].glifo.size() > 1)
            chiavi.push_back(c);
    ASSERT_EQ(chiavi.size(), 2u) << s.Testo(banner);
    for (int chiave : chiavi) {
        for (int accanto : {chiave - 1, chiave + 1}) {
            const reale::Cella &bianco = s.celle[banner][accanto];
            EXPECT_EQ(bianco.glifo, " ");
            EXPECT_EQ(bianco.inverso, false) << accanto;
            EXPECT_EQ(bianco.sfondo, caso.colori ? 12 : -1) << accanto;
        }
    }
    const reale::Cella &giocato = s.celle[banner][chiavi[0]];
    const reale::Cella &esatto = s.celle[banner][chiavi[1]];
    EXPECT_FALSE(giocato.inverso);
    EXPECT_FALSE(esatto.inverso);
    if (caso.colori) {
        // Upper halves: light yellow over the bars' light blue, light blue
        // over light cyan.
        EXPECT_EQ(giocato.glifo, "\u2580");
        EXPECT_EQ(giocato.primoPiano, 11);
        EXPECT_EQ(giocato.sfondo, 12);
        EXPECT_EQ(esatto.glifo, "\u2580");
        EXPECT_EQ(esatto.primoPiano, 12);
        EXPECT_EQ(esatto.sfondo, 14);
    } else {
        EXPECT_EQ(giocato.glifo, "\u2588");
        EXPECT_EQ(esatto.glifo, "\u2502");
    }
    if (!caso.colori) {
        // Played as full blocks, the exact chance where a bar stands; the
        // banner in reverse video, every cell in the terminal's own colours.
        EXPECT_TRUE(s.celle[banner][5].inverso);
        for (int numero = 0; numero < 8; ++numero) {
            const std::string barre = s.Testo(banner + 2 + numero, 17, 56);
            EXPECT_NE(barre.find("\u2588"), std::string::npos) << barre;
            EXPECT_NE(barre.find("\u2502"), std::string::npos) << barre;
        }
        for (int r = cornice; r <= banner + 11; ++r)
            for (int c = 0; c < 78; ++c)
                ASSERT_TRUE(s.celle[r][c].primoPiano == -1 && s.celle[r][c].sfondo == -1) << r << ", " << c;
        return;
    }
    EXPECT_EQ(s.celle[banner][5].primoPiano, 13);
    EXPECT_EQ(s.celle[banner][5].sfondo, 11);
    for (int numero = 0; numero < 8; ++numero) {
        const reale::Cella &barra = s.celle[banner + 2 + numero][17];
        EXPECT_EQ(barra.glifo, "\u2580");
        EXPECT_EQ(barra.primoPiano, 11) << "played: light yellow";
        EXPECT_EQ(barra.sfondo, 14) << "exact: light cyan";
        EXPECT_EQ(s.celle[banner + 2 + numero][76].sfondo, 12) << "beyond the bars: light blue";
    }
    EXPECT_NE(s.Testo(banner + 10).find("in percentuale"), std::string::npos);
    EXPECT_EQ(RigaDopo(s), banner + 12) << "the shell's line after the frame:\n" << s.Disegno();
    EXPECT_EQ(s.celle[banner + 12][0].sfondo, -1) << "the terminal's own colours again";
}

INSTANTIATE_TEST_SUITE_P(Simula, Picture,
                         ::testing::Values(CasoQuadro{"Terminal", "", "", true},
                                           CasoQuadro{"Plain", "", " --plain", false},
                                           CasoQuadro{"NoColor", "NO_COLOR=1 ", "", true, false},
                                           CasoQuadro{"Dumb", "TERM=dumb ", "", false},
                                           CasoQuadro{"Pipe", "", " | cat", false}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// How old the process is, in seconds.
long Eta(int pid)
{
    FILE *ps = popen(("ps -o etimes= -p " + std::to_string(pid)).c_str(), "r");
    long secondi = -1;
    if (ps) {
        if (std::fscanf(ps, "%ld", &secondi) != 1)
            secondi = -1;
        pclose(ps);
    }
    return secondi;
}

// Ctrl-C to a run: status 130, then the screen once the shell is back.
Schermata InterrottaConCtrlC(Terminale &terminale)
{
    terminale.Tasto("C-c");
    EXPECT_EQ(terminale.StatoAllaFine(), 130);
    return Attendi(
        terminale, [](const Schermata &t) { return RigaDopo(t) >= 0; }, "the shell after the program");
}

// Ctrl-C in the middle of a long run: the table of the tournaments played,
// saying how many, the picture of the same, status 130, the progress line
// gone and the terminal as it was.
TEST(Simula, CtrlCPrintsTheTournamentsPlayedAndGivesTheTerminalBack)
{
    Terminale terminale("printf 'prima\\n'; " + utf8 + programma + lunga, 80, 27, "printf dopo");
    Attendi(
        terminale, [](const Schermata &s) { return Riga(s, "mln/s") >= 0; }, "the progress line with its rate");
    const Schermata s = InterrottaConCtrlC(terminale);
    const int titolo = Riga(s, "Interrotto dopo ");
    ASSERT_GE(titolo, 0) << s.Disegno();
    std::smatch trovato;
    const std::string testo = Taglia(s.Testo(titolo));
    ASSERT_TRUE(std::regex_match(testo, trovato,
                                 std::regex("Interrotto dopo ([0-9.]+) tornei su 4\\.294\\.967\\.296 \\(seme 7\\)")))
        << testo;
    const std::string giocati = trovato[1];
    EXPECT_NE(giocati, "0");
    EXPECT_NE(Riga(s, "simulato su " + giocati + " tornei"), -1) << "the picture of the same tournaments";
    const char *squadre[] = {"B.Sant'Elena", "B.Cerreto", "B.Lia",        "B.Vallina",
                             "ITALIA",       "B.Olmeto",  "B.Castelmuro", "B.alla Fornace"};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(s.Testo(titolo + 3 + n).substr(0, std::string(squadre[n]).size()), squadre[n]);
    for (int r = 0; r < static_cast<int>(s.celle.size()); ++r)
        EXPECT_FALSE(Avanzamento(s.Testo(r))) << "row " << r << " keeps the progress line:\n" << s.Disegno();
    const int dopo = RigaDopo(s);
    ASSERT_GE(dopo, 0);
    EXPECT_EQ(s.celle[dopo][0].sfondo, -1) << "the terminal's own colours";
    EXPECT_TRUE(s.cursoreVisibile);
    EXPECT_EQ(s.rigaCursore, dopo);
    EXPECT_FALSE(terminale.ImpostazioniDopo().empty());
    EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
}

// Whether the program `pid` is torneo itself (no longer the shell that
// starts it) and catches SIGINT: from then on Ctrl-C stops the run and
// prints its table.
bool FermaConCtrlC(int pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string nome;
    std::getline(comm, nome);
    std::ifstream stato("/proc/" + std::to_string(pid) + "/status");
    for (std::string linea; std::getline(stato, linea);)
        if (linea.rfind("SigCgt:", 0) == 0)
            return nome == "torneo" && (std::stoull(linea.substr(7), nullptr, 16) >> (SIGINT - 1) & 1) != 0;
    return false;
}

// Ctrl-C with plain lines on a terminal (--plain, a dumb terminal), where
// no progress line is drawn: the ^C the terminal echoed is gone, and the
// table starts at the start of its line.
TEST(Simula, CtrlCOnPlainLinesLeavesNoEchoBeforeTheTable)
{
    for (const char *comando : {" --plain", " TERM=dumb"}) {
        SCOPED_TRACE(comando);
        const std::string ambiente = comando[1] == 'T' ? std::string(comando) + " " : "";
        const std::string opzione = comando[1] == 'T' ? "" : comando;
        Terminale terminale(utf8 + ambiente + programma + lunga + opzione, 80, 27, "printf dopo");
        Attendi(
            terminale, [&](const Schermata &) { return FermaConCtrlC(terminale.PidProgramma()); },
            "the run, stopped by Ctrl-C");
        const Schermata s = InterrottaConCtrlC(terminale);
        const int titolo = Riga(s, "Interrotto dopo ");
        ASSERT_GE(titolo, 0) << s.Disegno();
        EXPECT_EQ(s.Testo(titolo, 0, 16), "Interrotto dopo ") << s.Disegno();
        EXPECT_EQ(Riga(s, "^C"), -1) << s.Disegno();
    }
}

// The picture takes the window's width when it is drawn, not as last
// measured. Standard output goes to another terminal, whose window changes
// size with no signal to the program (the signal goes to that terminal's
// own foreground): narrowed during the run, the picture no longer fits and
// is left out; widened, it fits and is drawn.
TEST(Simula, ThePictureTakesTheWidthTheWindowHasWhenItIsDrawn)
{
    for (const auto &[prima, dopo] : {std::pair{80, 42}, {42, 80}}) {
        SCOPED_TRACE(std::to_string(prima) + " to " + std::to_string(dopo));
        char modello[] = "/tmp/torneo-tty-XXXXXX";
        close(mkstemp(modello));
        const std::string file = modello;
        Terminale finestra("tty > " + file, prima, 60);
        std::string tty;
        Attendi(
            finestra,
            [&](const Schermata &) {
                tty = LeggiFile(file);
                return !tty.empty() && tty.back() == '\n';
            },
            "the other terminal's name");
        std::remove(modello);
        tty.pop_back();
        Terminale terminale(utf8 + programma + lunga + " > " + tty, 80, 27);
        Attendi(
            terminale, [](const Schermata &s) { return Riga(s, "mln/s") >= 0; }, "the run under way");
        finestra.Dimensioni(dopo, 60);
        Attendi(
            finestra, [&](const Schermata &s) { return static_cast<int>(s.celle[0].size()) == dopo; },
            "the other window resized");
        terminale.Tasto("C-c");
        EXPECT_EQ(terminale.StatoAllaFine(), 130);
        // Written after the program's last byte: once it shows, so does all
        // the program wrote.
        finestra.ScriviSulTerminale("\r\nfine\r\n");
        const Schermata s = Attendi(
            finestra, [](const Schermata &t) { return Riga(t, "fine") >= 0; }, "all the program wrote");
        EXPECT_GE(Riga(s, "Interrotto dopo "), 0) << s.Disegno();
        EXPECT_GE(Riga(s, "B.alla Fornace"), 0) << s.Disegno();
        // The frame's top edge whole on one row, or no frame at all.
        std::string bordo = "\u250C";
        for (int n = 0; n < 76; ++n)
            bordo += "\u2500";
        bordo += "\u2510";
        EXPECT_EQ(Riga(s, "\u250C") >= 0, dopo >= 80) << s.Disegno();
        EXPECT_EQ(Riga(s, bordo) >= 0, dopo >= 80) << s.Disegno();
    }
}

// A window made narrower and wider during a run: the progress line takes
// the new width each time, on one row, and leaves no trail of old lines.
TEST(Simula, TheProgressLineFollowsTheWindowAndLeavesNoTrail)
{
    Terminale terminale(utf8 + programma + lunga, 100, 27);
    const auto righe = [](const Schermata &s) {
        std::vector<int> trovate;
        for (int r = 0; r < static_cast<int>(s.celle.size()); ++r)
            if (Avanzamento(s.Testo(r)))
                trovate.push_back(r);
        return trovate;
    };
    Attendi(
        terminale, [](const Schermata &s) { return Riga(s, "mancano") >= 0; }, "the progress line at its widest");
    // The widths, and what the line holds at each: all of it, or not its rate.
    for (const auto &[colonne, tutta] : {std::pair{40, false}, {90, true}, {30, false}}) {
        SCOPED_TRACE(colonne);
        terminale.Dimensioni(colonne, 27);
        // The line the program writes at the new width: within the window,
        // as much of it as fits.
        const Schermata s = Attendi(
            terminale,
            [&](const Schermata &t) {
                const std::vector<int> trovate = righe(t);
                if (trovate.size() != 1 || static_cast<int>(t.celle[0].size()) != colonne)
                    return false;
                // Its characters, the bar's glyphs three bytes each.
                const std::string linea = Taglia(t.Testo(trovate[0]));
                const std::size_t caratteri = linea.size() - 2 * 16;
                return caratteri < static_cast<std::size_t>(colonne) &&
                       (linea.find("mancano") != std::string::npos) == tutta &&
                       (linea.find("mln/s") != std::string::npos) == tutta;
            },
            "one progress line at the new width");
        const std::vector<int> trovate = righe(s);
        ASSERT_EQ(trovate.size(), 1u) << s.Disegno();
        if (colonne == 30) {
            // Only the bar and its percentage fit: nothing of a longer line
            // after them, however far the run has got.
            static const std::regex barraSola("^(\u2588|\u2591){16} [ 0-9]{2}[0-9]%$");
            EXPECT_TRUE(std::regex_match(Taglia(s.Testo(trovate[0])), barraSola)) << s.Disegno();
        }
        for (int r = 0; r < static_cast<int>(s.celle.size()); ++r) {
            if (r == trovate[0])
                continue;
            EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r << " keeps a trail:\n" << s.Disegno();
        }
    }
    terminale.Tasto("C-c");
    EXPECT_EQ(terminale.StatoAllaFine(), 130);
}

// The progress line goes on standard error whenever that is a terminal,
// also with the output in a file, which gets the table alone; SIGTERM stops
// the run as Ctrl-C does, with its own status. With standard error in a
// file, no progress line: nothing of it reaches the terminal in a second of
// running, five times its interval, nor the file.
struct CasoProgresso {
    const char *nome;
    const char *redirezione;
    int segnale;
    bool progresso;
};

void PrintTo(const CasoProgresso &caso, std::ostream *dove) { *dove << caso.nome; }

class Progress : public ::testing::TestWithParam<CasoProgresso> {};

TEST_P(Progress, OnStandardErrorWhenItIsATerminal)
{
    const CasoProgresso &caso = GetParam();
    char modello[] = "/tmp/torneo-simula-XXXXXX";
    close(mkstemp(modello));
    const std::string file = modello;
    Terminale terminale(utf8 + programma + lunga + " " + caso.redirezione + " " + file, 80, 27, ":", true);
    if (caso.progresso) {
        Attendi(
            terminale, [](const Schermata &s) { return Riga(s, "mln/s") >= 0; }, "the progress line with its rate");
    } else {
        const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int pid = terminale.PidProgramma();
        while ((pid == 0 || Eta(pid) < 1) && std::chrono::steady_clock::now() < scadenza) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            pid = terminale.PidProgramma();
        }
        ASSERT_GE(Eta(pid), 1) << "the run never lasted a second";
    }
    if (caso.segnale == SIGINT)
        terminale.Tasto("C-c");
    else
        ASSERT_EQ(kill(terminale.PidProgramma(), caso.segnale), 0);
    EXPECT_EQ(terminale.StatoAllaFine(), 128 + caso.segnale);
    EXPECT_EQ(Avanzamento(terminale.Ricevuto()), caso.progresso) << terminale.Ricevuto();
    const std::string scritto = LeggiFile(file);
    std::remove(modello);
    EXPECT_FALSE(Avanzamento(scritto)) << scritto;
    if (std::string(caso.redirezione) == ">") {
        EXPECT_EQ(scritto.find("Interrotto dopo "), 0u) << scritto;
        EXPECT_EQ(scritto.find('\x1b'), std::string::npos) << "the table alone";
        const Schermata s = terminale.Leggi();
        for (int r = 0; r < static_cast<int>(s.celle.size()); ++r)
            EXPECT_FALSE(Avanzamento(s.Testo(r))) << "row " << r << " keeps the progress line:\n" << s.Disegno();
    } else {
        EXPECT_EQ(scritto, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Simula, Progress,
                         ::testing::Values(CasoProgresso{"OutputToAFile", ">", SIGINT, true},
                                           CasoProgresso{"OutputToAFileTerminated", ">", SIGTERM, true},
                                           CasoProgresso{"OutputToAFileHungUp", ">", SIGHUP, true},
                                           CasoProgresso{"ErrorsToAFile", "2>", SIGINT, false}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
