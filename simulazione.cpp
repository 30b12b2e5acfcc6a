#include "simulazione.h"

#include "console/schermo.h"
#include "terminale/glifi.h"
#include "tournament/stato.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <clocale>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Set by Ctrl-C (SIGINT) during a run; the threads stop between two
// tournaments. Lock-free, so that a signal handler may set it.
std::atomic<bool> interrotta{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void Interrompi(int) { interrotta.store(true); }

// 1234567 as Italian texts write it: 1.234.567.
std::string Migliaia(std::uint64_t numero)
{
    const std::string cifre = std::to_string(numero);
    std::string testo;
    for (std::size_t n = 0; n < cifre.size(); ++n) {
        if (n > 0 && (cifre.size() - n) % 3 == 0)
            testo += '.';
        testo += cifre[n];
    }
    return testo;
}

// `valore` with `decimali` decimals and a decimal comma, whatever the locale.
std::string Decimale(double valore, int decimali)
{
    char testo[64];
    const char *fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::fixed, decimali).ptr;
    std::string risultato(static_cast<const char *>(testo), fine);
    std::replace(risultato.begin(), risultato.end(), '.', ',');
    return risultato;
}

// A table's column is six characters wide, whatever the figure.
const std::size_t larghezzaCella = 6;

// `valore` signed, with as many of `decimali` decimals as fit in a cell; 0
// without a sign.
std::string ConSegno(double valore, int decimali)
{
    std::string testo;
    for (int cifre = decimali; cifre >= 0; --cifre) {
        testo = Decimale(valore, cifre);
        if (testo.find_first_not_of("-0,") == std::string::npos)
            testo.erase(0, testo[0] == '-' ? 1 : 0);
        else if (testo[0] != '-')
            testo = "+" + testo;
        if (testo.size() <= larghezzaCella)
            break;
    }
    return testo;
}

// How far a played frequency is from the exact chance, in standard errors
// of `n` tournaments: signed, one decimal; from 10,000 on only a bound.
std::string Scarto(double giocata, double esatta, std::uint64_t n)
{
    const double errore = std::sqrt(esatta * (1 - esatta) / static_cast<double>(n));
    if (!(errore > 0))
        return "-";
    const double scarto = (giocata - esatta) / errore;
    if (std::abs(scarto) >= 9999.5)
        return scarto > 0 ? ">+9999" : "<-9999";
    return ConSegno(scarto, 1);
}

// How far a frequency is from the exact chance, in percentage points:
// signed, up to three decimals.
std::string PuntiPercentuali(double frequenza, double esatta) { return ConSegno(100 * (frequenza - esatta), 3); }

// Columns a text takes on a terminal: its UTF-8 characters.
std::size_t Larghezza(const std::string &testo)
{
    return static_cast<std::size_t>(std::count_if(
        testo.begin(), testo.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string ADestra(const std::string &testo, std::size_t larghezza)
{
    return std::string(larghezza - std::min(larghezza, Larghezza(testo)), ' ') + testo;
}

std::string ASinistra(const std::string &testo, std::size_t larghezza)
{
    return testo + std::string(larghezza - std::min(larghezza, Larghezza(testo)), ' ');
}

void TogliSpaziFinali(std::string &linea)
{
    while (!linea.empty() && linea.back() == ' ')
        linea.pop_back();
}

// Seconds as 0:07, 12:34 or 27:46:40.
std::string Durata(double secondi)
{
    const auto tutti = static_cast<std::uint64_t>(secondi + 0.5);
    const std::uint64_t ore = tutti / 3600;
    const std::uint64_t minuti = tutti / 60 % 60;
    const std::uint64_t resto = tutti % 60;
    const auto due = [](std::uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return ore > 0 ? std::to_string(ore) + ":" + due(minuti) + ":" + due(resto)
                   : std::to_string(minuti) + ":" + due(resto);
}

// The picture's colours: the console's attributes as escape sequences of
// sixteen colours (the console's bits are blue 1, green 2, red 4; a
// terminal's red 1, green 2, blue 4; intensity picks the bright set).
int Ansi(int nibble, int base)
{
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return base + ((nibble & 8) ? 60 : 0) + rgb;
}

std::string Sgr(int attributo)
{
    return "\x1b[0;" + std::to_string(Ansi(attributo & 0xF, 30)) + ";" + std::to_string(Ansi(attributo >> 4, 40)) + "m";
}

// One cell of the picture: what it shows and in which colours.
struct Casella {
    std::string glifo = " ";
    int attributo = colSchermo;
};
using Riga = std::vector<Casella>;

const int interno = larghezza;     // the frame's inside, as on the main screen
const int colonnaBarre = 16;       // where the bars start, inside the frame
const int lunghezzaBarre = 56;     // cells of the longest bar
const int colGiocato = 0xE;        // light yellow: the bars of the tournaments played
const int colEsatto = 0xB;         // light cyan: the exact chances
const int fondo = colSchermo >> 4; // light blue, behind the bars
const int attributoGiocato = fondo << 4 | colGiocato;
const int attributoEsatto = fondo << 4 | colEsatto;

std::string Glifo437(char byte, bool utf8)
{
    const std::string_view glifo = Glifo(byte, utf8);
    return glifo.empty() ? std::string(1, byte) : std::string(glifo);
}

// Writes `testo` (plain ASCII) into `linea` from column `colonna`.
void Metti(Riga &linea, int colonna, const std::string &testo, int attributo)
{
    for (std::size_t n = 0; n < testo.size() && colonna + static_cast<int>(n) < static_cast<int>(linea.size()); ++n)
        linea[static_cast<std::size_t>(colonna) + n] = {std::string(1, testo[n]), attributo};
}

Riga Cornice(char sinistra, char destra, bool utf8)
{
    Riga linea(interno + 2, {Glifo437(orizzontale, utf8), colSchermo});
    linea.front().glifo = Glifo437(sinistra, utf8);
    linea.back().glifo = Glifo437(destra, utf8);
    return linea;
}

Riga Interna(int attributo, bool utf8)
{
    Riga linea(interno + 2, {" ", attributo});
    linea.front() = {Glifo437(lato, utf8), colSchermo};
    linea.back() = {Glifo437(lato, utf8), colSchermo};
    return linea;
}

// A team's bar cell: with UTF-8, an upper half for the tournaments played and
// a lower half for the exact chance; without it, # for those played and a |
// where the exact chance ends.
Casella Barra(int cella, int giocate, int esatte, bool utf8)
{
    if (utf8) {
        const int sopra = cella < giocate ? colGiocato : fondo;
        const int sotto = cella < esatte ? colEsatto : fondo;
        return {"\u2580", sotto << 4 | sopra};
    }
    if (cella == esatte - 1)
        return {"|", attributoEsatto};
    return {cella < giocate ? "#" : " ", attributoGiocato};
}

std::string Righe(const std::vector<Riga> &righe)
{
    std::string testo;
    for (const Riga &linea : righe) {
        int attributo = -1;
        for (const Casella &casella : linea) {
            if (casella.attributo != attributo)
                testo += Sgr(casella.attributo);
            attributo = casella.attributo;
            testo += casella.glifo;
        }
        testo += "\x1b[0m\n";
    }
    return testo;
}

#ifdef _WIN32
bool SuTerminale(std::FILE *file) { return _isatty(_fileno(file)) != 0; }
bool Utf8() { return false; }
int Colonne() { return 80; }
#else
bool SuTerminale(std::FILE *file) { return isatty(fileno(file)) != 0; }

bool Utf8()
{
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The width of the terminal on standard error, or else on standard output.
int Colonne()
{
    for (int descrittore : {STDERR_FILENO, STDOUT_FILENO}) {
        winsize dimensioni{};
        if (ioctl(descrittore, TIOCGWINSZ, &dimensioni) == 0 && dimensioni.ws_col > 0)
            return dimensioni.ws_col;
    }
    return 80;
}
#endif

// The processors this program may run on.
int Processori()
{
#ifdef __linux__
    cpu_set_t insieme;
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0)
        return std::max(1, CPU_COUNT(&insieme));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The three figures of the table, by team.
struct Misura {
    const char *titolo;
    const std::uint64_t *conteggi;
    const double *esatte;
};

} // namespace

std::string Tabella(const Conteggi &conteggi, const Probabilita &esatte, std::uint64_t chiesti, std::uint32_t seme)
{
    const std::uint64_t n = conteggi.tornei;
    // Every seed: no sample, the program's own chances.
    const bool tutti = n == tuttiISemi;
    const std::string dalSeme = " (seme " + std::to_string(seme) + ")";
    std::string testo;
    if (n == 0)
        testo = chiesti == 0 ? "Nessun torneo giocato: le percentuali esatte\n"
                             : "Interrotto prima di finire un torneo" + dalSeme + ": le percentuali esatte\n";
    else if (tutti)
        testo = Migliaia(n) + " tornei: uno per ogni seme da cui il programma puo' partire\n";
    else if (n == chiesti)
        testo = Migliaia(n) + (n == 1 ? " torneo giocato" : " tornei giocati") + dalSeme + "\n";
    else
        testo = "Interrotto dopo " + Migliaia(n) + (n == 1 ? " torneo su " : " tornei su ") + Migliaia(chiesti) +
                dalSeme + "\n";

    const Misura misure[3] = {{"passa il girone", conteggi.passa, esatte.passa},
                              {"va in finale", conteggi.finale, esatte.finale},
                              {"vince il torneo", conteggi.vince, esatte.vince}};
    // Each column: its heading, then a text per team; none wider than a
    // cell, so that every line fits in 79 columns.
    std::vector<std::vector<std::string>> colonne;
    for (const Misura &misura : misure) {
        std::vector<std::string> giocate{"simul."}, esatta{"esatto"}, scarti{"scarto"};
        for (int numero = 1; numero <= 8; ++numero) {
            const double frequenza = n ? static_cast<double>(misura.conteggi[numero]) / static_cast<double>(n) : 0;
            giocate.push_back(Decimale(100 * frequenza, 2));
            esatta.push_back(Decimale(100 * misura.esatte[numero], 2));
            scarti.push_back(tutti ? PuntiPercentuali(frequenza, misura.esatte[numero])
                                   : Scarto(frequenza, misura.esatte[numero], n));
        }
        if (n > 0) {
            colonne.push_back(giocate);
            colonne.push_back(esatta);
            colonne.push_back(scarti);
        } else {
            colonne.push_back(esatta);
        }
    }
    const std::size_t perMisura = colonne.size() / 3;
    std::size_t nomi = Larghezza("squadra");
    for (int numero = 1; numero <= 8; ++numero)
        nomi = std::max(nomi, Larghezza(squarid[numero]));
    // Each measure's width: its cells, one blank apart, or its title.
    std::size_t larghezzaMisura[3];
    for (std::size_t m = 0; m < 3; ++m)
        larghezzaMisura[m] = std::max(perMisura * (larghezzaCella + 1) - 1, Larghezza(misure[m].titolo));

    // The titles, centred over their measures; the names one blank from
    // the first, the measures two apart.
    std::string linea(nomi + 1, ' ');
    for (std::size_t m = 0; m < 3; ++m) {
        const std::size_t margine = larghezzaMisura[m] - Larghezza(misure[m].titolo);
        linea +=
            (m ? "  " : "") + std::string((margine + 1) / 2, ' ') + misure[m].titolo + std::string(margine / 2, ' ');
    }
    TogliSpaziFinali(linea);
    testo += linea + "\n";
    for (std::size_t r = 0; r <= 8; ++r) {
        linea = ASinistra(r == 0 ? "squadra" : squarid[r], nomi) + " ";
        for (std::size_t m = 0; m < 3; ++m) {
            std::string celle;
            for (std::size_t k = 0; k < perMisura; ++k)
                celle += (k ? " " : "") + ADestra(colonne[m * perMisura + k][r], larghezzaCella);
            linea += (m ? "  " : "") + ADestra(celle, larghezzaMisura[m]);
        }
        TogliSpaziFinali(linea);
        testo += linea + "\n";
    }
    // Team n always plays from slot n, and with ideal dice only the slot
    // counts.
    testo += "le esatte dipendono solo dal posto nel girone: ITALIA ha quelle di B.Sant'Elena\n";
    if (tutti)
        testo += "percentuali di tutti i semi (simul.) ed esatte; scarto in punti percentuali\n";
    else if (n > 0)
        testo += "percentuali dei tornei giocati (simul.) ed esatte; scarto in errori standard\n";
    return testo;
}

std::string Quadro(const Conteggi &conteggi, const Probabilita &esatte, bool utf8)
{
    const std::uint64_t n = conteggi.tornei;
    double giocate[9] = {};
    double massima = 0;
    for (int numero = 1; numero <= 8; ++numero) {
        giocate[numero] = n ? static_cast<double>(conteggi.vince[numero]) / static_cast<double>(n) : 0;
        massima = std::max({massima, giocate[numero], esatte.vince[numero]});
    }
    // The scale: the next multiple of 5% at or above the longest bar.
    const int scala = std::max(5, static_cast<int>(std::ceil(massima * 100 / 5 - 1e-9)) * 5);
    const auto celle = [&](double parte) {
        return static_cast<int>(std::lround(parte * 100 / scala * lunghezzaBarre));
    };

    std::vector<Riga> righe;
    righe.push_back(Cornice(angoloAltoSx, angoloAltoDx, utf8));
    Riga titolo = Interna(colTitolo, utf8);
    Metti(titolo, 3, "Chi vince il torneo:", colTitolo);
    int colonna = 25;
    if (n > 0) {
        titolo[static_cast<std::size_t>(colonna)] = Barra(0, 1, 0, utf8);
        const std::string giocati = " simulato su " + Migliaia(n) + (n == 1 ? " torneo" : " tornei");
        Metti(titolo, colonna + 1, giocati, colTitolo);
        colonna += 3 + static_cast<int>(giocati.size());
    }
    titolo[static_cast<std::size_t>(colonna)] = Barra(0, 0, 1, utf8);
    Metti(titolo, colonna + 1, " esatto", colTitolo);
    righe.push_back(titolo);
    righe.push_back(Cornice(giunzioneSx, giunzioneDx, utf8));
    for (int numero = 1; numero <= 8; ++numero) {
        Riga linea = Interna(colSchermo, utf8);
        Metti(linea, 2, squarid[numero], colSchermo);
        const int giocata = celle(giocate[numero]);
        const int esatta = celle(esatte.vince[numero]);
        for (int cella = 0; cella < lunghezzaBarre; ++cella)
            linea[static_cast<std::size_t>(1 + colonnaBarre + cella)] = Barra(cella, giocata, esatta, utf8);
        righe.push_back(linea);
    }
    Riga didascalia = Interna(colDidascalia, utf8);
    Metti(didascalia, 2, "in percentuale", colDidascalia);
    for (int tacca = 0; tacca <= scala; tacca += 5)
        Metti(didascalia, 1 + colonnaBarre + tacca * lunghezzaBarre / scala, std::to_string(tacca) + "%",
              colDidascalia);
    righe.push_back(didascalia);
    righe.push_back(Cornice(angoloBassoSx, angoloBassoDx, utf8));
    return Righe(righe);
}

std::string Avanzamento(std::uint64_t giocati, std::uint64_t chiesti, double secondi, int colonne, bool utf8)
{
    const double parte = chiesti ? static_cast<double>(giocati) / static_cast<double>(chiesti) : 1;
    const int pieni = static_cast<int>(parte * 16);
    std::string barra;
    for (int cella = 0; cella < 16; ++cella)
        barra += cella < pieni ? (utf8 ? "\u2588" : "#") : (utf8 ? "\u2591" : ".");
    std::vector<std::string> pezzi{barra + " " + ADestra(std::to_string(static_cast<int>(parte * 100)), 3) + "%",
                                   Migliaia(giocati) + (giocati == 1 ? " torneo" : " tornei")};
    if (giocati > 0 && secondi > 0) {
        const double velocita = static_cast<double>(giocati) / secondi;
        pezzi.push_back(Decimale(velocita / 1e6, 1) + " mln/s");
        pezzi.push_back("mancano " + Durata(static_cast<double>(chiesti - giocati) / velocita));
    }
    std::string linea;
    for (const std::string &pezzo : pezzi) {
        const std::string prossima = linea.empty() ? pezzo : linea + "  " + pezzo;
        if (static_cast<int>(Larghezza(prossima)) > colonne - 3)
            break;
        linea = prossima;
    }
    return linea;
}

int Simulazione(std::uint64_t n, std::uint32_t seme, bool semplice)
{
    const bool utf8 = Utf8();
    const bool schermo = SuTerminale(stdout);
    const bool barra = schermo && SuTerminale(stderr);
    const char *term = std::getenv("TERM");
    const char *senzaColori = std::getenv("NO_COLOR");
    bool quadro = schermo && !semplice && !(senzaColori && *senzaColori) && !(term && std::strcmp(term, "dumb") == 0);
#ifdef _WIN32
    quadro = false; // a console that may not take escape sequences
#endif
    const Probabilita esatte = ProbabilitaEsatte();

    interrotta = false;
    void (*prima)(int) = std::signal(SIGINT, Interrompi);
    if (prima == SIG_IGN) // as under nohup: stays ignored
        std::signal(SIGINT, SIG_IGN);
    const int colonne = Colonne();
    const auto inizio = std::chrono::steady_clock::now();
    std::size_t mostrata = 0; // columns of the progress line on the terminal
    const Conteggi conteggi = Simula(n, seme, Processori(), interrotta, [&](std::uint64_t giocati) {
        if (!barra)
            return;
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        const std::string linea = Avanzamento(giocati, n, secondi, colonne, utf8);
        const std::size_t larghezzaRiga = Larghezza(linea);
        std::fputs(("\r" + linea + std::string(mostrata - std::min(mostrata, larghezzaRiga), ' ')).c_str(), stderr);
        std::fflush(stderr);
        mostrata = std::max(mostrata, larghezzaRiga);
    });
    // Blank the progress line, and the ^C the terminal echoed for Ctrl-C,
    // on whichever stream is the terminal.
    std::FILE *terminale = barra ? stderr : schermo ? stdout : nullptr;
    if (terminale && (mostrata > 0 || interrotta)) {
        std::fputs(("\r" + std::string(static_cast<std::size_t>(std::max(colonne - 1, 1)), ' ') + "\r").c_str(),
                   terminale);
        std::fflush(terminale);
    }
    if (prima != SIG_IGN)
        std::signal(SIGINT, prima == SIG_ERR ? SIG_DFL : prima);

    std::string uscita = Tabella(conteggi, esatte, n, seme);
    if (quadro)
        uscita += Quadro(conteggi, esatte, utf8);
    if (std::fputs(uscita.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
        std::perror("torneo: errore di scrittura");
        return 1;
    }
    return interrotta ? 130 : 0;
}
