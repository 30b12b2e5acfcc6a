#include "tournament/simula.h"

#include "tournament/gioca.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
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
        totale.inFinale[numero] += parte.inFinale[numero];
        totale.vince[numero] += parte.vince[numero];
    }
}

// A tournament's tables of its own, in lanes of L: a simulation plays
// into these, the stages into the program's.
template <typename L> struct Torneo {
    L girone[7][9] = {};
    L claqua[9][4] = {};
    L semifi[5][3] = {};
    L finale[3][3] = {};
    L vincitrice = {};
};

template <typename L> Tavole<L> TavoleDi(Torneo<L> &torneo)
{
    return {torneo.girone, torneo.claqua, torneo.semifi, torneo.finale, torneo.vincitrice};
}

// Counts a tournament played into `t`: its semifinalists, finalists and
// winner, each read through `di` (a lane's, or the one).
template <typename L, typename Di> void Conta(const Tavole<L> &t, Di di, Conteggi &conteggi)
{
    for (int posto = 1; posto <= 4; ++posto)
        ++conteggi.passa[di(t.semifi[posto][1])];
    ++conteggi.inFinale[di(t.finale[1][1])];
    ++conteggi.inFinale[di(t.finale[2][1])];
    ++conteggi.vince[di(t.vincitrice)];
}

// A seed's tournament by the rules over int, as the stages play it, from
// the generator `uno` as it stands, and counted.
void GiocaDaSolo(Generatore &uno, Torneo<int> &torneo, Conteggi &conteggi)
{
    const auto gol = [&uno](int &valore) {
        std::uint32_t somma;
        Somma(uno, somma);
        GolDa(somma >> 1, valore);
    };
    const Tavole<int> t = TavoleDi(torneo);
    GiocaGirone(t, gol);
    for (int fase = 0; fase < 3;)
        Coppia(t, fase, gol);
    Conta(
        t, [](int numero) { return numero; }, conteggi);
}

// Vectors of N 32-bit lanes: the generators' words, and the tournaments'
// numbers (teams, goals, points).
template <int N> struct Vettori {
    typedef std::uint32_t Parole __attribute__((vector_size(4 * N)));
    typedef std::int32_t Numeri __attribute__((vector_size(4 * N)));
};

// Each lane's place in its group.
constexpr std::uint32_t posti[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The seeds from `primo` on, one a lane.
template <typename Parole> void Semi(std::uint32_t primo, Parole &semi)
{
    static_assert(sizeof semi <= sizeof posti);
    std::memcpy(&semi, posti, sizeof semi);
    semi += primo;
}

// The generator of lane `corsia` of `serie`, into `uno`.
template <typename Parole> void Riprendi(const GeneratoreDi<Parole> &serie, int corsia, Generatore &uno)
{
    for (int n = 0; n < 31; ++n)
        uno.parole[n] = serie.parole[n][corsia];
    uno.avanti = serie.avanti;
    uno.indietro = serie.indietro;
}

// Generators seeded at once, each of a group of lanes, the steps of each
// beside the others' (20 M tournaments in AVX2 lanes on one core: 0.85 s,
// against 1.03 s seeding one group after another).
const int inSerie = 4;

// The generators of inSerie groups of lanes, for the seeds from `primo` on,
// a group after another.
template <typename Parole> void SeminaInSerie(std::uint32_t primo, GeneratoreDi<Parole> (&serie)[inSerie])
{
    const int corsie = static_cast<int>(sizeof(Parole) / sizeof(std::uint32_t));
    Parole semi[inSerie] = {};
    for (int gruppo = 0; gruppo < inSerie; ++gruppo)
        Semi(primo + static_cast<std::uint32_t>(gruppo * corsie), semi[gruppo]);
    Semina<inSerie>(serie, semi);
}

// The generators seeded for the tournaments played one at a time, 4 lanes
// a group: every processor of its kind has registers of 4 words.
using ParoleInSerie = Vettori<4>::Parole;
const int semiInSerie = 4 * inSerie;

// One tournament at a time: the generators seeded in lanes, then taken up
// one by one.
void GiocaUnoAllaVolta(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma, Conteggi &conteggi)
{
    GeneratoreDi<ParoleInSerie> serie[inSerie];
    Generatore uno;
    Torneo<int> torneo;
    std::uint64_t giocati = 0;
    while (giocati < quanti && !ferma.load(std::memory_order_relaxed)) {
        SeminaInSerie(static_cast<std::uint32_t>(seme + giocati), serie);
        const auto questi = static_cast<int>(std::min<std::uint64_t>(semiInSerie, quanti - giocati));
        for (int k = 0; k < questi; ++k) {
            Riprendi(serie[k / 4], k % 4, uno);
            GiocaDaSolo(uno, torneo, conteggi);
        }
        giocati += static_cast<std::uint64_t>(questi);
    }
    conteggi.tornei += giocati;
}

// Whether any lane of a mask is set.
template <typename Numeri> bool Qualcuna(const Numeri &maschera)
{
    std::int32_t qualcuna = 0;
    for (int k = 0; k < static_cast<int>(sizeof maschera / sizeof maschera[0]); ++k)
        qualcuna |= maschera[k];
    return qualcuna != 0;
}

// N tournaments at a time, a seed a lane, each lane's generator drawing as
// the game's does, all at once. Every lane plays the group round's 24
// draws, then pairs of draws, each to the knockout match the lane is at,
// until every lane has played its final or tentativiInCorsie pairs have
// gone; a lane not done by then is played again alone.
template <int N>
void GiocaInCorsie(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma, Conteggi &conteggi)
{
    using Parole = typename Vettori<N>::Parole;
    using Numeri = typename Vettori<N>::Numeri;
    GeneratoreDi<Parole> serie[inSerie];
    Torneo<Numeri> torneo;
    const Tavole<Numeri> t = TavoleDi(torneo);
    Generatore uno;
    Torneo<int> daSolo;
    std::uint64_t giocati = 0;
    while (giocati < quanti && !ferma.load(std::memory_order_relaxed)) {
        SeminaInSerie(static_cast<std::uint32_t>(seme + giocati), serie);
        for (int gruppo = 0; gruppo < inSerie && giocati < quanti; ++gruppo) {
            GeneratoreDi<Parole> &generatore = serie[gruppo];
            const auto gol = [&generatore](Numeri &valore) {
                Parole somma;
                Somma(generatore, somma);
                GolDa(somma >> 1, valore);
            };
            GiocaGirone(t, gol);
            Numeri fase = {};
            for (int tentativo = 0; tentativo < tentativiInCorsie && Qualcuna(fase < 3); ++tentativo)
                Coppia(t, fase, gol);
            const auto primo = static_cast<std::uint32_t>(seme + giocati);
            const auto questi = static_cast<int>(std::min<std::uint64_t>(N, quanti - giocati));
            for (int corsia = 0; corsia < questi; ++corsia) {
                if (fase[corsia] >= 3) {
                    Conta(
                        t, [corsia](const Numeri &numeri) { return numeri[corsia]; }, conteggi);
                } else {
                    Semina(uno, primo + static_cast<std::uint32_t>(corsia));
                    GiocaDaSolo(uno, daSolo, conteggi);
                }
            }
            giocati += static_cast<std::uint64_t>(questi);
        }
    }
    conteggi.tornei += giocati;
}

// The values the generators of inSerie groups draw first (GeneraInCorsie).
template <typename Parole> int Genera(std::uint32_t primo, int estrazioni, std::uint32_t *valori)
{
    const int corsie = static_cast<int>(sizeof(Parole) / sizeof(std::uint32_t));
    const int semi = corsie * inSerie;
    GeneratoreDi<Parole> serie[inSerie];
    SeminaInSerie(primo, serie);
    for (int gruppo = 0; gruppo < inSerie; ++gruppo)
        for (int estrazione = 0; estrazione < estrazioni; ++estrazione) {
            Parole somma;
            Somma(serie[gruppo], somma);
            for (int k = 0; k < corsie; ++k)
                valori[estrazione * semi + gruppo * corsie + k] = somma[k] >> 1;
        }
    return semi;
}

// Each way of playing built for its instructions, the whole of it in one
// function (everything it calls inlined into it), so that the vectors are
// the processor's registers throughout.
[[gnu::flatten]] void GiocaUna(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma,
                               Conteggi &conteggi)
{
    GiocaUnoAllaVolta(seme, quanti, ferma, conteggi);
}

[[gnu::flatten]] void GiocaBase(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma,
                                Conteggi &conteggi)
{
    GiocaInCorsie<4>(seme, quanti, ferma, conteggi);
}

[[gnu::flatten]] int GeneraUna(std::uint32_t primo, int estrazioni, std::uint32_t *valori)
{
    GeneratoreDi<ParoleInSerie> serie[inSerie];
    SeminaInSerie(primo, serie);
    Generatore uno;
    for (int k = 0; k < semiInSerie; ++k) {
        Riprendi(serie[k / 4], k % 4, uno);
        for (int estrazione = 0; estrazione < estrazioni; ++estrazione) {
            std::uint32_t somma;
            Somma(uno, somma);
            valori[estrazione * semiInSerie + k] = somma >> 1;
        }
    }
    return semiInSerie;
}

[[gnu::flatten]] int GeneraBase(std::uint32_t primo, int estrazioni, std::uint32_t *valori)
{
    return Genera<Vettori<4>::Parole>(primo, estrazioni, valori);
}

#if defined(__x86_64__) || defined(__i386__)
#define TORNEO_AVX 1
[[gnu::flatten]] __attribute__((target("avx2"))) void GiocaAvx2(std::uint32_t seme, std::uint64_t quanti,
                                                                const std::atomic<bool> &ferma, Conteggi &conteggi)
{
    GiocaInCorsie<8>(seme, quanti, ferma, conteggi);
}

[[gnu::flatten]] __attribute__((target("avx512f"))) void GiocaAvx512(std::uint32_t seme, std::uint64_t quanti,
                                                                     const std::atomic<bool> &ferma, Conteggi &conteggi)
{
    GiocaInCorsie<16>(seme, quanti, ferma, conteggi);
}

[[gnu::flatten]] __attribute__((target("avx2"))) int GeneraAvx2(std::uint32_t primo, int estrazioni,
                                                                std::uint32_t *valori)
{
    return Genera<Vettori<8>::Parole>(primo, estrazioni, valori);
}

[[gnu::flatten]] __attribute__((target("avx512f"))) int GeneraAvx512(std::uint32_t primo, int estrazioni,
                                                                     std::uint32_t *valori)
{
    return Genera<Vettori<16>::Parole>(primo, estrazioni, valori);
}
#endif

// `corsie` if this processor has them, else the widest it has.
Corsie Possibili(Corsie corsie) { return PuoGiocare(corsie) ? corsie : CorsieDelProcessore(); }

// A batch's counts, and whether all its seeds were played.
struct Lotto {
    Conteggi conteggi;
    bool intero;
};

// What the threads of one run share: the next batch to take, how many
// tournaments are done, and under the mutex how many threads still work
// and the counts so far. Those are the counts of the batches from the first
// on, each counted once all before it are, the others waiting; a batch cut
// short by a stop is the last counted, as the seeds after it were not all
// played.
struct Lavoro {
    Lavoro(std::uint64_t tornei, std::uint32_t primoSeme, const std::atomic<bool> &basta, Corsie modo,
           std::uint64_t semiPerLotto)
        : n(tornei), seme(primoSeme), ferma(basta), corsie(modo), lotto(std::max<std::uint64_t>(semiPerLotto, 1)),
          lotti((tornei + lotto - 1) / lotto)
    {
    }
    const std::uint64_t n;
    const std::uint32_t seme;
    const std::atomic<bool> &ferma;
    const Corsie corsie;
    const std::uint64_t lotto;
    const std::uint64_t lotti;
    std::atomic<std::uint64_t> prossimo{0};
    std::atomic<std::uint64_t> giocati{0};
    std::mutex mutex;
    std::condition_variable finito;
    int attivi = 0;
    Conteggi totale;
    std::uint64_t daContare = 0; // the first batch not counted
    bool troncato = false;       // the last batch counted was cut short
    std::map<std::uint64_t, Lotto> attesa;
};

// A batch played, under the mutex: counted with those that wait for it.
void Consegna(Lavoro &lavoro, std::uint64_t numero, const Lotto &lotto)
{
    lavoro.attesa.emplace(numero, lotto);
    for (auto prossimo = lavoro.attesa.find(lavoro.daContare); prossimo != lavoro.attesa.end() && !lavoro.troncato;
         prossimo = lavoro.attesa.find(lavoro.daContare)) {
        Somma(lavoro.totale, prossimo->second.conteggi);
        lavoro.troncato = !prossimo->second.intero;
        lavoro.attesa.erase(prossimo);
        ++lavoro.daContare;
    }
}

// One thread: ranges of seeds, until there are none left or the run is
// stopped.
void Lavora(Lavoro &lavoro)
{
    for (;;) {
        const std::uint64_t lotto = lavoro.prossimo.fetch_add(1);
        if (lotto >= lavoro.lotti || lavoro.ferma.load(std::memory_order_relaxed))
            break;
        const std::uint64_t primo = lotto * lavoro.lotto;
        const std::uint64_t quanti = std::min(lavoro.lotto, lavoro.n - primo);
        Lotto fatto{};
        GiocaTornei(static_cast<std::uint32_t>(lavoro.seme + primo), quanti, lavoro.ferma, fatto.conteggi,
                    lavoro.corsie);
        lavoro.giocati += fatto.conteggi.tornei;
        fatto.intero = fatto.conteggi.tornei == quanti;
        const std::lock_guard<std::mutex> chiave(lavoro.mutex);
        Consegna(lavoro, lotto, fatto);
    }
    const std::lock_guard<std::mutex> chiave(lavoro.mutex);
    if (--lavoro.attivi == 0)
        lavoro.finito.notify_all();
}

} // namespace

bool PuoGiocare(Corsie corsie)
{
    switch (corsie) {
    case Corsie::una:
    case Corsie::base: return true;
#ifdef TORNEO_AVX
    case Corsie::avx2: return __builtin_cpu_supports("avx2");
    case Corsie::avx512: return __builtin_cpu_supports("avx512f");
#endif
    default: return false;
    }
}

Corsie CorsieDelProcessore()
{
    static const Corsie scelte = [] {
        for (Corsie corsie : {Corsie::avx512, Corsie::avx2})
            if (PuoGiocare(corsie))
                return corsie;
        return Corsie::base;
    }();
    return scelte;
}

void GiocaTornei(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma, Conteggi &conteggi,
                 Corsie corsie)
{
    switch (Possibili(corsie)) {
#ifdef TORNEO_AVX
    case Corsie::avx512: GiocaAvx512(seme, quanti, ferma, conteggi); break;
    case Corsie::avx2: GiocaAvx2(seme, quanti, ferma, conteggi); break;
#endif
    case Corsie::base: GiocaBase(seme, quanti, ferma, conteggi); break;
    default: GiocaUna(seme, quanti, ferma, conteggi);
    }
}

int GeneraInCorsie(Corsie corsie, std::uint32_t primo, int estrazioni, std::uint32_t *valori)
{
    switch (Possibili(corsie)) {
#ifdef TORNEO_AVX
    case Corsie::avx512: return GeneraAvx512(primo, estrazioni, valori);
    case Corsie::avx2: return GeneraAvx2(primo, estrazioni, valori);
#endif
    case Corsie::base: return GeneraBase(primo, estrazioni, valori);
    default: return GeneraUna(primo, estrazioni, valori);
    }
}

Conteggi Simula(std::uint64_t n, std::uint32_t seme, int fili, const std::atomic<bool> &ferma,
                const std::function<void(std::uint64_t)> &ogniTanto, Corsie corsie, std::uint64_t lotto)
{
    Lavoro lavoro(n, seme, ferma, corsie, lotto);
    const auto quanti = static_cast<int>(std::clamp<std::uint64_t>(lavoro.lotti, 1, std::max(fili, 1)));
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
            for (int r = gruppo; r < gruppo + 4; ++r) {
                claqua[r][1] = r;
                claqua[r][2] = 0;
            }
            double peso = 1;
            int resto = esito;
            for (int squadra1 = gruppo; squadra1 < gruppo + 3; ++squadra1)
                for (int squadra2 = squadra1 + 1; squadra2 < gruppo + 4; ++squadra2) {
                    const int partita = resto % 3;
                    resto /= 3;
                    Punti(claqua[squadra1][2], partita == 0 ? 1 : 0, claqua[squadra2][2], partita == 2 ? 1 : 0);
                    peso *= esiti[partita];
                }
            Classifica(claqua, gruppo);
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
        probabilita.inFinale[numero] = primoFinalista + secondoFinalista;
        probabilita.vince[numero] = primoFinalista * primaVince + secondoFinalista * secondaVince;
    }
    return probabilita;
}
