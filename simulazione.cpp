#include "simulazione.h"

#include "console/schermo.h"
#include "tournament/stato.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#elif defined(_WIN32)
#include <bit>
#include <windows.h>
#endif

namespace {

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

// The picture: each team's chance to win as bars in the main screen's frame
// and colours, cells of code page 437 glyphs as the screen's.
using Riga = std::vector<Cella>;

const int interno = larghezza;     // the frame's inside, as on the main screen
const int colonnaBarre = 16;       // where the bars start, inside the frame
const int lunghezzaBarre = 56;     // cells of the longest bar
const int colGiocato = 0xE;        // light yellow: the bars of the tournaments played
const int colEsatto = 0xB;         // light cyan: the exact chances
const int fondo = colSchermo >> 4; // light blue, behind the bars
const int attributoGiocato = fondo << 4 | colGiocato;
const int attributoEsatto = fondo << 4 | colEsatto;
const char metaAlta = '\xDF'; // an upper half block
const char pieno = '\xDB';    // a full block
const char ombra = '\xB0';    // a light shade

// Writes `testo` (plain ASCII) into `linea` from column `colonna`.
void Metti(Riga &linea, int colonna, const std::string &testo, int attributo)
{
    for (std::size_t n = 0; n < testo.size() && colonna + static_cast<int>(n) < static_cast<int>(linea.size()); ++n)
        linea[static_cast<std::size_t>(colonna) + n] = {testo[n], attributo};
}

Riga Cornice(char sinistra, char destra)
{
    Riga linea(interno + 2, {orizzontale, colSchermo});
    linea.front().byte = sinistra;
    linea.back().byte = destra;
    return linea;
}

Riga Interna(int attributo)
{
    Riga linea(interno + 2, {' ', attributo});
    linea.front() = {latoCornice, colSchermo};
    linea.back() = {latoCornice, colSchermo};
    return linea;
}

// A team's bar cell. In colours an upper half block: its upper half for the
// tournaments played, its lower half for the exact chance. Without them, by
// glyph alone: a full block for those played, a bar where the exact chance
// ends.
Cella Barra(int cella, int giocate, int esatte, bool colori)
{
    if (colori) {
        const int sopra = cella < giocate ? colGiocato : fondo;
        const int sotto = cella < esatte ? colEsatto : fondo;
        return {metaAlta, sotto << 4 | sopra};
    }
    if (cella == esatte - 1)
        return {latoCornice, attributoEsatto};
    return {cella < giocate ? pieno : ' ', attributoGiocato};
}

// A key of the legend at `colonna`: the bars' cell it names, with a blank
// of the bars' background on either side, so that it shows as it does among
// them whatever the title row's colours (their light yellow would hide the
// played half in colour, their reverse video a full block without). The
// column after it.
int Chiave(Riga &titolo, int colonna, Cella chiave)
{
    titolo[static_cast<std::size_t>(colonna)] = {' ', colSchermo};
    titolo[static_cast<std::size_t>(colonna + 1)] = chiave;
    titolo[static_cast<std::size_t>(colonna + 2)] = {' ', colSchermo};
    return colonna + 3;
}

// The processors this program may run on.
int Processori()
{
#ifdef __linux__
    cpu_set_t insieme;
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0)
        return std::max(1, CPU_COUNT(&insieme));
#elif defined(_WIN32)
    DWORD_PTR processo = 0;
    DWORD_PTR delSistema = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processo, &delSistema) && processo != 0)
        return std::popcount(static_cast<std::uint64_t>(processo));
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
        testo = Migliaia(n) + " tornei: uno per ogni seme da cui il programma può partire\n";
    else if (n == chiesti)
        testo = Migliaia(n) + (n == 1 ? " torneo giocato" : " tornei giocati") + dalSeme + "\n";
    else
        testo = "Interrotto dopo " + Migliaia(n) + (n == 1 ? " torneo su " : " tornei su ") + Migliaia(chiesti) +
                dalSeme + "\n";

    const Misura misure[3] = {{"passa il girone", conteggi.passa, esatte.passa},
                              {"va in finale", conteggi.inFinale, esatte.inFinale},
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

std::vector<std::vector<Cella>> Quadro(const Conteggi &conteggi, const Probabilita &esatte, bool colori)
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
    righe.push_back(Cornice(angoloAltoSx, angoloAltoDx));
    Riga titolo = Interna(colTitolo);
    Metti(titolo, 3, "Chi vince il torneo:", colTitolo);
    int colonna = 24;
    if (n > 0) {
        colonna = Chiave(titolo, colonna, Barra(0, 1, 0, colori));
        const std::string giocati = " simulato su " + Migliaia(n) + (n == 1 ? " torneo" : " tornei");
        Metti(titolo, colonna, giocati, colTitolo);
        colonna += 2 + static_cast<int>(giocati.size());
    }
    colonna = Chiave(titolo, colonna, Barra(0, 0, 1, colori));
    Metti(titolo, colonna, " esatto", colTitolo);
    righe.push_back(titolo);
    righe.push_back(Cornice(giunzioneSx, giunzioneDx));
    for (int numero = 1; numero <= 8; ++numero) {
        Riga linea = Interna(colSchermo);
        Metti(linea, 2, squarid[numero], colSchermo);
        const int giocata = celle(giocate[numero]);
        const int esatta = celle(esatte.vince[numero]);
        for (int cella = 0; cella < lunghezzaBarre; ++cella)
            linea[static_cast<std::size_t>(1 + colonnaBarre + cella)] = Barra(cella, giocata, esatta, colori);
        righe.push_back(linea);
    }
    Riga didascalia = Interna(colDidascalia);
    Metti(didascalia, 2, "in percentuale", colDidascalia);
    for (int tacca = 0; tacca <= scala; tacca += 5)
        Metti(didascalia, 1 + colonnaBarre + tacca * lunghezzaBarre / scala, std::to_string(tacca) + "%",
              colDidascalia);
    righe.push_back(didascalia);
    righe.push_back(Cornice(angoloBassoSx, angoloBassoDx));
    return righe;
}

std::string Avanzamento(std::uint64_t giocati, std::uint64_t chiesti, double secondi, int colonne)
{
    const double parte = chiesti ? static_cast<double>(giocati) / static_cast<double>(chiesti) : 1;
    const int pieni = static_cast<int>(parte * 16);
    std::string barra;
    for (int cella = 0; cella < 16; ++cella)
        barra += cella < pieni ? pieno : ombra;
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
        if (static_cast<int>(prossima.size()) > colonne)
            break;
        linea = prossima;
    }
    return linea;
}

int Simulazione(std::uint64_t n, std::uint32_t seme, bool semplice)
{
    ApriFlusso(semplice);
    const Probabilita esatte = ProbabilitaEsatte();
    std::atomic<bool> ferma{false};
    int interruzione = 0;
    const auto inizio = std::chrono::steady_clock::now();
    // Some five times a second: an interruption that came stops the run;
    // the progress line, at the rate of the time the program ran.
    const Conteggi conteggi = Simula(n, seme, Processori(), ferma, [&](std::uint64_t giocati) {
        if (const int segnale = AttendiFlusso(0)) {
            interruzione = segnale;
            ferma = true;
        }
        if (!ProgressoFlusso() || ferma)
            return;
        const auto inCorsa = std::chrono::steady_clock::now() - inizio - TempoFermo();
        const double secondi = std::chrono::duration<double>(inCorsa).count();
        MostraProgresso(Avanzamento(giocati, n, secondi, LarghezzaProgresso()));
    });
    FineProgresso();
    ScriviFlusso(Tabella(conteggi, esatte, n, seme));
    if (CelleFlusso(interno + 2)) {
        const bool colori = ColoriFlusso();
        for (const std::vector<Cella> &fila : Quadro(conteggi, esatte, colori))
            ScriviCelle(fila.data(), static_cast<int>(fila.size()));
    }
    if (interruzione != 0)
        TerminaInterrotta(interruzione);
    ChiudiFlusso();
    return 0;
}
