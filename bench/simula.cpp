// How fast --simula plays, in each way this processor has (one tournament
// at a time, as the stages play it, or in lanes of 4, 8 or 16 seeds side by
// side), against what the generator alone allows it. A group of seeds
// costs the generator its seeding and its draws: the group round's 24,
// then two for every try at the knockouts until the slowest lane of the
// group is done. Those, timed in a tight loop and divided by the seeds of
// the group, are the bound. Then tournaments per second on one thread in
// each way, on every thread in the processor's own, and what that makes
// of every seed. Rates are by the processor time a run took, which other
// programs on a busy machine disturb less, and by the clock on the wall.
// Prints Markdown. With --piu-lunghi, instead, how many seeds of every
// seed need each number of tries at their knockouts, and the seeds that
// need the most (the tests play those).
// Usage: banco_simula [tournaments per run [threads]]   (50000000, every core it may use)
//        banco_simula --piu-lunghi
#include "tournament/simula.h"
#include "tournament/gioca.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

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

// The tries at the knockouts of each of the seeds 1 to `n`: the stages as
// the game plays them, the draws counted on their way.
std::vector<int> Tentativi(std::uint32_t n)
{
    std::vector<int> tentativi;
    generatore = Contata;
    for (std::uint32_t seme = 1; seme <= n; ++seme) {
        chiamate = 0;
        Semina(seme);
        GiocaQuarti();
        GiocaSemifinali();
        GiocaFinale();
        tentativi.push_back(static_cast<int>(chiamate - 24) / 2);
    }
    generatore = nullptr;
    return tentativi;
}

// The draws a group of `semi` seeds makes, on average per seed: 24, and
// two for each try of its slowest lane, as the lanes play at most
// tentativiInCorsie (the seeds that need more are played again alone).
double EstrazioniPerSeme(const std::vector<int> &tentativi, int semi)
{
    double somma = 0;
    for (std::size_t primo = 0; primo + static_cast<std::size_t>(semi) <= tentativi.size();
         primo += static_cast<std::size_t>(semi)) {
        const int lento = *std::max_element(tentativi.begin() + static_cast<long>(primo),
                                            tentativi.begin() + static_cast<long>(primo) + semi);
        somma += 24 + 2 * (semi == 1 ? lento : std::min(lento, tentativiInCorsie));
    }
    return somma / static_cast<double>(tentativi.size() / static_cast<std::size_t>(semi));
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

// `n` tournaments on `fili` threads in `corsie`: the best of three runs.
Velocita TorneiAlSecondo(std::uint64_t n, int fili, Corsie corsie)
{
    const std::atomic<bool> mai{false};
    Velocita migliore;
    for (int prova = 0; prova < 3; ++prova) {
        const Tempo tempo;
        const auto giocati = static_cast<double>(Simula(n, 7, fili, mai, {}, corsie).tornei);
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

// The processors this program may run on, as the program counts them.
int Processori()
{
    cpu_set_t insieme;
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0)
        return std::max(1, CPU_COUNT(&insieme));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string Carico()
{
    std::ifstream file("/proc/loadavg");
    std::string uno, cinque;
    file >> uno >> cinque;
    return uno.empty() ? "unknown" : uno + " (1 min), " + cinque + " (5 min)";
}

const char *Nome(Corsie corsie)
{
    switch (corsie) {
    case Corsie::una: return "one at a time";
    case Corsie::base: return "4 lanes, SSE2";
    case Corsie::avx2: return "8 lanes, AVX2";
    case Corsie::avx512: return "16 lanes, AVX-512";
    }
    return "?";
}

// What one way of playing costs the generator, per seed: seeding (one at a
// time, seeding 16 side by side and taking each up), a draw, and how many
// draws a seed's lane makes, the slowest lane of its group's.
struct Limite {
    double semina = 0;
    double estrazione = 0;
    double estrazioni = 0;
    double Seme() const { return semina + estrazioni * estrazione; }
};

Limite LimiteDi(Corsie corsie, const std::vector<int> &tentativi)
{
    static std::uint32_t valori[64 * 64];
    const int semi = GeneraInCorsie(corsie, 0, 0, valori);
    const std::uint64_t volte = 4000000 / static_cast<std::uint64_t>(semi);
    const auto genera = [&](int estrazioni) {
        return Costo(volte,
                     [&](std::uint64_t k) {
                         const auto primo = static_cast<std::uint32_t>(k * static_cast<std::uint64_t>(semi));
                         GeneraInCorsie(corsie, primo, estrazioni, valori);
                     }) /
               semi;
    };
    Limite limite;
    limite.semina = genera(0);
    limite.estrazione = (genera(64) - limite.semina) / 64;
    limite.estrazioni = EstrazioniPerSeme(tentativi, static_cast<int>(corsie));
    return limite;
}

// Every seed's tries at its knockouts, read from the values its generator
// draws (GeneraInCorsie), on every core: how many seeds need each number,
// and the seeds that need 20 or more.
void PiuLunghi()
{
    const int quanti = Processori();
    std::mutex mutex;
    std::map<int, std::uint64_t> semiPer;
    std::map<int, std::vector<std::uint32_t>> lunghi;
    std::vector<std::thread> fili;
    for (int filo = 0; filo < quanti; ++filo)
        fili.emplace_back([&, filo] {
            std::map<int, std::uint64_t> suoi;
            std::map<int, std::vector<std::uint32_t>> suoiLunghi;
            std::vector<std::uint32_t> valori(200 * 64);
            const int semi = GeneraInCorsie(CorsieDelProcessore(), 0, 0, valori.data());
            for (std::uint64_t gruppo = static_cast<std::uint64_t>(filo);
                 gruppo < tuttiISemi / static_cast<std::uint64_t>(semi); gruppo += static_cast<std::uint64_t>(quanti)) {
                const auto primo = static_cast<std::uint32_t>(gruppo * static_cast<std::uint64_t>(semi));
                int estrazioni = 64;
                GeneraInCorsie(CorsieDelProcessore(), primo, estrazioni, valori.data());
                for (int k = 0; k < semi; ++k) {
                    int tentativi = 0;
                    for (int decise = 0, d = 24; decise < 3; d += 2, ++tentativi) {
                        if (d + 1 >= estrazioni) {
                            estrazioni = 200; // 88 tries: far more than any seed needs
                            GeneraInCorsie(CorsieDelProcessore(), primo, estrazioni, valori.data());
                        }
                        decise += valori[static_cast<std::size_t>(d * semi + k)] % 4 !=
                                  valori[static_cast<std::size_t>((d + 1) * semi + k)] % 4;
                    }
                    ++suoi[tentativi];
                    if (tentativi >= 20)
                        suoiLunghi[tentativi].push_back(primo + static_cast<std::uint32_t>(k));
                }
            }
            const std::lock_guard<std::mutex> chiave(mutex);
            for (const auto &[tentativi, semiCosi] : suoi)
                semiPer[tentativi] += semiCosi;
            for (const auto &[tentativi, questi] : suoiLunghi)
                lunghi[tentativi].insert(lunghi[tentativi].end(), questi.begin(), questi.end());
        });
    for (std::thread &filo : fili)
        filo.join();
    std::printf("| tries at the knockouts | seeds |\n|---|---|\n");
    for (const auto &[tentativi, semiCosi] : semiPer)
        std::printf("| %d | %s |\n", tentativi, Migliaia(static_cast<double>(semiCosi)).c_str());
    for (auto &[tentativi, questi] : lunghi) {
        std::sort(questi.begin(), questi.end());
        std::printf("\n%d tries:", tentativi);
        for (std::uint32_t seme : questi)
            std::printf(" %u", seme);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--piu-lunghi") == 0) {
        PiuLunghi();
        return 0;
    }
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 50000000;
    const int nuclei = argc > 2 ? std::atoi(argv[2]) : Processori();
    const std::string caricoPrima = Carico();
    const std::vector<int> tentativi = Tentativi(1000000);
    const std::string giro = "--simula " + Migliaia(static_cast<double>(n));

    std::printf("| one thread, %s | seeding, ns a seed | draws of the slowest lane, ns a seed | the bound, "
                "tournaments a second | played a second | against the bound | against one at a time |\n",
                giro.c_str());
    std::printf("|---|---|---|---|---|---|---|\n");
    double unaAllaVolta = 0;
    for (Corsie corsie : {Corsie::una, Corsie::base, Corsie::avx2, Corsie::avx512}) {
        if (!PuoGiocare(corsie)) {
            std::printf("| %s | not on this processor | | | | | |\n", Nome(corsie));
            continue;
        }
        const Limite limite = LimiteDi(corsie, tentativi);
        const Velocita uno = TorneiAlSecondo(n, 1, corsie);
        if (corsie == Corsie::una)
            unaAllaVolta = uno.processore;
        std::printf("| %s | %.1f | %.2f at %.2f, %.1f | %s | %s (%s by the clock) | %.2f | %.2fx |\n", Nome(corsie),
                    limite.semina * 1e9, limite.estrazioni, limite.estrazione * 1e9,
                    limite.estrazioni * limite.estrazione * 1e9, Migliaia(1 / limite.Seme()).c_str(),
                    Migliaia(uno.processore).c_str(), Migliaia(uno.muro).c_str(), uno.processore * limite.Seme(),
                    uno.processore / unaAllaVolta);
    }

    const Corsie scelte = CorsieDelProcessore();
    const Velocita tutti = TorneiAlSecondo(n, nuclei, scelte);
    std::printf("\n%s on %d threads, %s: %s tournaments a second by the clock (%s per core).\n", giro.c_str(), nuclei,
                Nome(scelte), Migliaia(tutti.muro).c_str(), Migliaia(tutti.processore).c_str());
    std::printf("Every seed (2^32 tournaments) at that rate: %s on %d threads.\n",
                Minuti(static_cast<double>(tuttiISemi) / tutti.muro).c_str(), nuclei);
    std::printf("torneo plays in: %s, the widest this processor has.\n", Nome(scelte));
    std::printf("Rates per second of processor time unless said; load average before %s, after %s.\n",
                caricoPrima.c_str(), Carico().c_str());
    return 0;
}
