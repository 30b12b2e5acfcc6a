// Many tournaments played with the stages' own code, without showing them,
// and every team's exact chances to compare them with.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// How many tournaments were played, and in how many of them each team (by
// team number) went through the group round, reached the final, won.
struct Conteggi {
    std::uint64_t tornei = 0;
    std::uint64_t passa[9] = {};
    std::uint64_t inFinale[9] = {};
    std::uint64_t vince[9] = {};
    friend bool operator==(const Conteggi &, const Conteggi &) = default;
};

// The same three chances, 0 to 1, by team number.
struct Probabilita {
    double passa[9] = {};
    double inFinale[9] = {};
    double vince[9] = {};
};

// A tournament per seed, as the game plays it: tournament k of a run from
// `seme` is the one that `torneo --seed` shows for seme + k (modulo 2^32),
// so that 2^32 tournaments are every seed the program can start from.
const std::uint64_t tuttiISemi = std::uint64_t{1} << 32;

// The threads take the seeds in ranges of this many.
const std::uint64_t torneiPerLotto = 65536;

// How the tournaments are played: one at a time, by the stages' own code
// into this thread's tables, or in lanes, the tournaments of as many seeds
// in a row side by side in the vector registers, by the same code over a
// vector lane type (tournament/gioca.h): 4 lanes with the instructions
// every processor of its kind has (SSE2 on x86-64), 8 with AVX2, 16 with
// AVX-512. The number is the lanes'.
enum class Corsie { una = 1, base = 4, avx2 = 8, avx512 = 16 };

// Whether this build, on this processor, plays in `corsie`.
bool PuoGiocare(Corsie corsie);

// How a simulation plays on this processor: in the widest lanes it has
// (the baseline's, faster than one tournament at a time, on any), chosen
// once, at the first call.
Corsie CorsieDelProcessore();

// A group of lanes plays at most this many tries at its knockouts, two
// draws each: a seed whose knockouts need more (they are drawn again until
// not level) is played again alone, one tournament at a time.
const int tentativiInCorsie = 12;

// Plays the tournaments of the `quanti` seeds from `seme` on in this
// thread, each from a freshly seeded generator, in `corsie` (in the widest
// the processor has, when it lacks those), and counts them into
// `conteggi`; stops early once `ferma` is set, with the first seeds'
// tournaments played, in a row.
void GiocaTornei(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma, Conteggi &conteggi,
                 Corsie corsie = CorsieDelProcessore());

// Plays `n` tournaments from `seme` (n at most 2^32), in batches of `lotto`
// seeds, on up to `fili` threads, and returns their counts: the same for
// any number of threads, size of batch and width of lanes. Stops early
// once `ferma` is set, with the counts of the seeds from `seme` on that
// were all played by then: those of `Simula(counts.tornei, seme, ...)`.
// Meanwhile the calling thread calls `ogniTanto`, if given, with how many
// have been played, some five times a second.
Conteggi Simula(std::uint64_t n, std::uint32_t seme, int fili, const std::atomic<bool> &ferma,
                const std::function<void(std::uint64_t)> &ogniTanto = {}, Corsie corsie = CorsieDelProcessore(),
                std::uint64_t lotto = torneiPerLotto);

// For the tests and the bench: the generators of the seeds from `primo`
// on, as `corsie` seeds them together (with Corsie::una, those that the
// one-tournament path seeds at once and takes up one by one), and their
// first `estrazioni` values: value d of seed primo + k into valori[d * semi
// + k]. Returns `semi`, the seeds seeded together: at most 64.
int GeneraInCorsie(Corsie corsie, std::uint32_t primo, int estrazioni, std::uint32_t *valori);

// Every team's chances, computed rather than played: all the outcomes of a
// group's six matches, ranked by the group round's own code, and the
// knockouts as the semifinals and final pair the teams.
Probabilita ProbabilitaEsatte();
