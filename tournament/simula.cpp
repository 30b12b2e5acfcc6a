#include "tournament/simula.h"

#include "tournament/gioca.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void Somma(Conteggi &totale, const Conteggi &parte)
{
    totale.tornei += parte.tornei;
    for (int numero = 1; numero <= 8; ++numero) {
        totale.passa[numero] += parte.passa[numero];
        totale.finale[numero] += parte.finale[numero];
        totale.vince[numero] += parte.vince[numero];
    }
}

// What the threads of one run share: the next block to take, how many
// tournaments are done, the counts of the threads that have finished.
struct Lavoro {
    Lavoro(std::uint64_t tornei, std::uint32_t primoSeme, const std::atomic<bool> &basta)
        : n(tornei), seme(primoSeme), ferma(basta), blocchi((tornei + torneiPerBlocco - 1) / torneiPerBlocco)
    {
    }
    const std::uint64_t n;
    const std::uint32_t seme;
    const std::atomic<bool> &ferma;
    const std::uint64_t blocchi;
    std::atomic<std::uint64_t> prossimo{0};
    std::atomic<std::uint64_t> giocati{0};
    std::mutex mutex;
    std::condition_variable finito;
    int attivi = 0;
    Conteggi totale;
};

// One thread: ranges of seeds, until there are none left or the run is
// stopped.
void Lavora(Lavoro &lavoro)
{
    Conteggi suoi;
    for (;;) {
        const std::uint64_t blocco = lavoro.prossimo.fetch_add(1);
        if (blocco >= lavoro.blocchi || lavoro.ferma.load(std::memory_order_relaxed))
            break;
        const std::uint64_t primo = blocco * torneiPerBlocco;
        const std::uint64_t prima = suoi.tornei;
        GiocaTornei(static_cast<std::uint32_t>(lavoro.seme + primo), std::min(torneiPerBlocco, lavoro.n - primo),
                    lavoro.ferma, suoi);
        lavoro.giocati += suoi.tornei - prima;
    }
    const std::lock_guard<std::mutex> chiave(lavoro.mutex);
    Somma(lavoro.totale, suoi);
    if (--lavoro.attivi == 0)
        lavoro.finito.notify_all();
}

} // namespace

// Flattened: the stages, the generator's draws and the counts all in this
// one loop, where this thread's tables are found once for all of it.
[[gnu::flatten]] void GiocaTornei(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma,
                                  Conteggi &conteggi)
{
    // From the tournament as the program loads it; then each stage fills
    // everything the next one reads, and nothing needs emptying between two
    // tournaments. Emptied here, this thread's tables are found here, once
    // for the whole loop: MinGW emulates per-thread variables, and finds
    // one, at its first use in a function, at a cost close to a
    // tournament's.
    SvuotaTorneo();
    SerieDiSemi serie;
    std::uint64_t giocati = 0;
    while (giocati < quanti && !ferma.load(std::memory_order_relaxed)) {
        SeminaInSerie(static_cast<std::uint32_t>(seme + giocati), serie);
        const auto questi = static_cast<int>(std::min<std::uint64_t>(semiInSerie, quanti - giocati));
        for (int colonna = 0; colonna < questi; ++colonna) {
            RiprendiDaSerie(serie, colonna);
            GiocaQuarti(GolDalGeneratore);
            GiocaSemifinali(GolDalGeneratore);
            GiocaFinale(GolDalGeneratore);
            for (int posto = 1; posto <= 4; ++posto)
                ++conteggi.passa[semifi[posto][1]];
            ++conteggi.finale[finale[1][1]];
            ++conteggi.finale[finale[2][1]];
            ++conteggi.vince[vincitrice];
        }
        giocati += static_cast<std::uint64_t>(questi);
    }
    conteggi.tornei += giocati;
}

Conteggi Simula(std::uint64_t n, std::uint32_t seme, int fili, const std::atomic<bool> &ferma,
                const std::function<void(std::uint64_t)> &ogniTanto)
{
    Lavoro lavoro(n, seme, ferma);
    const auto quanti = static_cast<int>(std::clamp<std::uint64_t>(lavoro.blocchi, 1, std::max(fili, 1)));
    std::vector<std::thread> lavoratori;
    {
        const std::lock_guard<std::mutex> chiave(lavoro.mutex);
        for (int filo = 0; filo < quanti; ++filo) {
            try {
                lavoratori.emplace_back(Lavora, std::ref(lavoro));
            } catch (const std::system_error &) {
                break; // as many as the system gives
            }
            ++lavoro.attivi;
        }
    }
    if (lavoratori.empty()) {
        lavoro.attivi = 1;
        Lavora(lavoro);
    }
    {
        std::unique_lock<std::mutex> chiave(lavoro.mutex);
        while (!lavoro.finito.wait_for(chiave, std::chrono::milliseconds(200), [&] { return lavoro.attivi == 0; }))
            if (ogniTanto) {
                chiave.unlock();
                ogniTanto(lavoro.giocati.load());
                chiave.lock();
            }
    }
    for (std::thread &lavoratore : lavoratori)
        lavoratore.join();
    return lavoro.totale;
}

Probabilita ProbabilitaEsatte()
{
    // A match from the goals of its two sides, 0 to 3 each and each as
    // likely: of the 16 pairs, 6 are won by the first side, 4 drawn, 6 lost.
    double esiti[3] = {}; // won, drawn, lost by the first side
    for (int gol1 = 0; gol1 < 4; ++gol1)
        for (int gol2 = 0; gol2 < 4; ++gol2)
            esiti[gol1 > gol2 ? 0 : gol1 == gol2 ? 1 : 2] += 1.0 / 16;

    // Each group alone: the 3^6 outcomes of its six matches, scored (as 1-0,
    // 0-0 or 0-1) and ranked by the group round's own code, in this
    // thread's standings.
    double primo[9] = {};   // by team: first of its group
    double secondo[9] = {}; // second of its group
    for (int gruppo : {1, 5}) {
        for (int esito = 0; esito < 729; ++esito) {
            for (int riga = gruppo; riga < gruppo + 4; ++riga) {
                claqua[riga][1] = riga;
                claqua[riga][2] = 0;
            }
            double peso = 1;
            int resto = esito;
            for (int squadra1 = gruppo; squadra1 < gruppo + 3; ++squadra1)
                for (int squadra2 = squadra1 + 1; squadra2 < gruppo + 4; ++squadra2) {
                    const int partita = resto % 3;
                    resto /= 3;
                    Punti(squadra1, partita == 0 ? 1 : 0, squadra2, partita == 2 ? 1 : 0);
                    peso *= esiti[partita];
                }
            Classifica(gruppo);
            primo[claqua[gruppo][1]] += peso;
            secondo[claqua[gruppo + 1][1]] += peso;
        }
    }

    // A knockout match is drawn again until it is not level: the first
    // side wins with won / (won + lost). The semifinals pair slot 1 (first
    // of A) with slot 4 (second of B), slot 2 (second of A) with slot 3
    // (first of B), the first-named drawn first; the final the winner of
    // the first semifinal, drawn first, with that of the second.
    const double primaVince = esiti[0] / (esiti[0] + esiti[2]);
    const double secondaVince = 1 - primaVince;
    Probabilita probabilita;
    for (int numero = 1; numero <= 8; ++numero) {
        const bool gruppoA = numero <= 4;
        const double primoFinalista = gruppoA ? primo[numero] * primaVince : secondo[numero] * secondaVince;
        const double secondoFinalista = gruppoA ? secondo[numero] * primaVince : primo[numero] * secondaVince;
        probabilita.passa[numero] = primo[numero] + secondo[numero];
        probabilita.finale[numero] = primoFinalista + secondoFinalista;
        probabilita.vince[numero] = primoFinalista * primaVince + secondoFinalista * secondaVince;
    }
    return probabilita;
}
