// How fast --simula plays, against what the generator alone allows: the
// generator's calls per tournament times the cost of one call is the
// bound; then tournaments per second on one thread and on every core, as
// the program plays them (Simula). Rates are by the clock on the wall and
// by the processor time the run took, which other programs on a busy
// machine disturb less. Prints a Markdown table.
// Usage: banco_simula [tournaments per run [threads]]   (100000000, every core)
#include "tournament/simula.h"
#include "tournament/stato.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A run's wall-clock and processor seconds.
struct Tempo {
    std::chrono::steady_clock::time_point muro = std::chrono::steady_clock::now();
    std::clock_t processore = std::clock();

    double Muro() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - muro).count(); }
    double Processore() const { return static_cast<double>(std::clock() - processore) / CLOCKS_PER_SEC; }
};

std::uint64_t chiamate = 0;

int Contata()
{
    ++chiamate;
    return Casuale();
}

// The generator's calls in `n` tournaments.
double ChiamatePerTorneo(std::uint64_t n)
{
    const std::atomic<bool> mai{false};
    Conteggi conteggi;
    generatore = Contata;
    GiocaTornei(1, n, mai, conteggi);
    generatore = Casuale;
    return static_cast<double>(chiamate) / static_cast<double>(n);
}

// Processor seconds per call of the generator as Gol calls it, through
// `generatore`: the best of five runs.
double CostoChiamata(std::uint64_t quante)
{
    double migliore = 1;
    for (int prova = 0; prova < 5; ++prova) {
        Semina(1);
        unsigned somma = 0;
        const Tempo tempo;
        for (std::uint64_t n = 0; n < quante; ++n)
            somma += static_cast<unsigned>(generatore());
        migliore = std::min(migliore, tempo.Processore() / static_cast<double>(quante));
        if (somma == 1) // never: the sum is used, so the calls stay
            std::puts("");
    }
    return migliore;
}

struct Velocita {
    double muro = 0;       // tournaments per second by the clock
    double processore = 0; // per second of processor time, all threads together
};

// `n` tournaments on `fili` threads: the best of three runs.
Velocita TorneiAlSecondo(std::uint64_t n, int fili)
{
    const std::atomic<bool> mai{false};
    Velocita migliore;
    for (int prova = 0; prova < 3; ++prova) {
        const Tempo tempo;
        const auto giocati = static_cast<double>(Simula(n, 7, fili, mai).tornei);
        migliore.muro = std::max(migliore.muro, giocati / tempo.Muro());
        migliore.processore = std::max(migliore.processore, giocati / tempo.Processore());
    }
    return migliore;
}

std::string Migliaia(double valore)
{
    const std::string cifre = std::to_string(static_cast<unsigned long long>(valore + 0.5));
    std::string testo;
    for (std::size_t n = 0; n < cifre.size(); ++n) {
        if (n > 0 && (cifre.size() - n) % 3 == 0)
            testo += ',';
        testo += cifre[n];
    }
    return testo;
}

std::string Carico()
{
    std::ifstream file("/proc/loadavg");
    std::string uno, cinque;
    file >> uno >> cinque;
    return uno.empty() ? "unknown" : uno + " (1 min), " + cinque + " (5 min)";
}

} // namespace

int main(int argc, char **argv)
{
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
    const int nuclei =
        argc > 2 ? std::atoi(argv[2]) : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::string caricoPrima = Carico();
    const double perTorneo = ChiamatePerTorneo(10000000);
    const double costo = CostoChiamata(400000000);
    const double limite = 1 / (perTorneo * costo);
    const Velocita uno = TorneiAlSecondo(n, 1);
    const Velocita tutti = TorneiAlSecondo(n, nuclei);
    const std::string giro = "--simula " + Migliaia(static_cast<double>(n));
    std::printf("| | tournaments per second | against the bound |\n|---|---|---|\n");
    std::printf("| the generator's bound: %.2f calls per tournament x %.2f ns per call | %s | 1 |\n", perTorneo,
                costo * 1e9, Migliaia(limite).c_str());
    std::printf("| %s, 1 thread | %s (%s by the clock) | %.2f |\n", giro.c_str(), Migliaia(uno.processore).c_str(),
                Migliaia(uno.muro).c_str(), uno.processore / limite);
    std::printf("| %s, %d threads | %s by the clock, %.2fx 1 thread (%s per core) | %.2f per core |\n", giro.c_str(),
                nuclei, Migliaia(tutti.muro).c_str(), tutti.muro / uno.muro, Migliaia(tutti.processore).c_str(),
                tutti.processore / limite);
    std::printf("\nRates per second of processor time unless said; load average before %s, after %s.\n",
                caricoPrima.c_str(), Carico().c_str());
    return 0;
}
