// How fast --simula plays, against what the generator alone allows. A
// tournament per seed costs the generator its seeding (the Park-Miller
// steps and the values thrown away, many seeds at a time), taking the
// seed's generator, and the draws the tournament makes: each is timed in a
// tight loop, and together they are the bound. Then tournaments per second
// on one thread and on every core, as the program plays them (Simula), and
// what that makes of every seed. Rates are by the processor time a run
// took, which other programs on a busy machine disturb less, and by the
// clock on the wall. Prints Markdown.
// Usage: banco_simula [tournaments per run [threads]]   (50000000, every core)
#include "tournament/simula.h"
#include "tournament/gioca.h"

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

// The generator's draws in a tournament, over the seeds 1 to `n`: the
// stages as the game plays them, the draws counted on their way.
double ChiamatePerTorneo(std::uint32_t n)
{
    generatore = Contata;
    for (std::uint32_t seme = 1; seme <= n; ++seme) {
        Semina(seme);
        GiocaQuarti();
        GiocaSemifinali();
        GiocaFinale();
    }
    generatore = nullptr;
    return static_cast<double>(chiamate) / static_cast<double>(n);
}

// Processor seconds per round of `giro`, `volte` rounds in a row: the best
// of five runs.
template <typename Giro> double Costo(std::uint64_t volte, Giro giro)
{
    double migliore = 1;
    for (int prova = 0; prova < 5; ++prova) {
        const Tempo tempo;
        for (std::uint64_t n = 0; n < volte; ++n)
            giro(n);
        migliore = std::min(migliore, tempo.Processore() / static_cast<double>(volte));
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

// Seconds as 9 min 41 s.
std::string Minuti(double secondi)
{
    const auto tutti = static_cast<long>(secondi + 0.5);
    return std::to_string(tutti / 60) + " min " + std::to_string(tutti % 60) + " s";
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
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 50000000;
    const int nuclei =
        argc > 2 ? std::atoi(argv[2]) : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::string caricoPrima = Carico();

    const double estrazioni = ChiamatePerTorneo(1000000);
    SerieDiSemi serie;
    // The calls go to another file, so that none of them is left out.
    const std::uint64_t serie_ = 2000000 / semiInSerie;
    const double parkMiller =
        Costo(serie_, [&](std::uint64_t k) { ParkMillerInSerie(static_cast<std::uint32_t>(k * semiInSerie), serie); }) /
        semiInSerie;
    const double scarti = Costo(serie_, [&](std::uint64_t) { ScartaInSerie(serie); }) / semiInSerie;
    // Read back at a place it cannot foresee, so that every copy stays.
    std::uint32_t letta = 0;
    const double riprendi = Costo(20000000, [&](std::uint64_t k) {
        RiprendiDaSerie(serie, static_cast<int>(k % semiInSerie));
        letta += casuale.parole[k % 31];
    });
    Semina(1);
    // A draw as a simulation's stages make it, straight from the generator.
    unsigned somma = 0;
    const double estrazione =
        Costo(200000000, [&](std::uint64_t) { somma += static_cast<unsigned>(GolDalGeneratore()); });
    if (somma + letta == 1) // never: the sums are used, so the work stays
        std::puts("");
    const double perTorneo = parkMiller + scarti + riprendi + estrazioni * estrazione;
    const double limite = 1 / perTorneo;

    const Velocita uno = TorneiAlSecondo(n, 1);
    const Velocita tutti = TorneiAlSecondo(n, nuclei);
    const std::string giro = "--simula " + Migliaia(static_cast<double>(n));

    std::printf("| the generator's work for one seeded tournament | ns |\n|---|---|\n");
    std::printf("| 30 Park-Miller steps, %d seeds at a time | %.1f |\n", semiInSerie, parkMiller * 1e9);
    std::printf("| 310 values thrown away, %d seeds at a time | %.1f |\n", semiInSerie, scarti * 1e9);
    std::printf("| the seed's generator taken up | %.1f |\n", riprendi * 1e9);
    std::printf("| %.2f draws at %.2f ns | %.1f |\n", estrazioni, estrazione * 1e9, estrazioni * estrazione * 1e9);
    std::printf("| the bound: %s tournaments a second | %.1f |\n", Migliaia(limite).c_str(), perTorneo * 1e9);
    std::printf("\n| | tournaments per second | against the bound |\n|---|---|---|\n");
    std::printf("| %s, 1 thread | %s (%s by the clock) | %.2f |\n", giro.c_str(), Migliaia(uno.processore).c_str(),
                Migliaia(uno.muro).c_str(), uno.processore / limite);
    std::printf("| %s, %d threads | %s by the clock, %.2fx 1 thread (%s per core) | %.2f per core |\n", giro.c_str(),
                nuclei, Migliaia(tutti.muro).c_str(), tutti.muro / uno.muro, Migliaia(tutti.processore).c_str(),
                tutti.processore / limite);
    std::printf("\nEvery seed (2^32 tournaments) at that rate: %s on %d threads.\n",
                Minuti(static_cast<double>(tuttiISemi) / tutti.muro).c_str(), nuclei);
    std::printf("Rates per second of processor time unless said; load average before %s, after %s.\n",
                caricoPrima.c_str(), Carico().c_str());
    return 0;
}
