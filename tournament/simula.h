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
    std::uint64_t finale[9] = {};
    std::uint64_t vince[9] = {};
};

// The same three chances, 0 to 1, by team number.
struct Probabilita {
    double passa[9] = {};
    double finale[9] = {};
    double vince[9] = {};
};

// A tournament per seed, as the game plays it: tournament k of a run from
// `seme` is the one that `torneo --seed` shows for seme + k (modulo 2^32),
// so that 2^32 tournaments are every seed the program can start from.
const std::uint64_t tuttiISemi = std::uint64_t{1} << 32;

// The threads take the seeds in ranges of this many.
const std::uint64_t torneiPerBlocco = 65536;

// Plays the tournaments of the `quanti` seeds from `seme` on in this
// thread's tournament state, each from a freshly seeded generator, and
// counts them into `conteggi`; stops early once `ferma` is set.
void GiocaTornei(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma, Conteggi &conteggi);

// Plays `n` tournaments from `seme` (n at most 2^32), range by range, on up
// to `fili` threads, and returns their counts: the same for any number of
// threads. Stops early once `ferma` is set, with the tournaments played by
// then. Meanwhile the calling thread calls `ogniTanto`, if given, with how
// many have been played, some five times a second.
Conteggi Simula(std::uint64_t n, std::uint32_t seme, int fili, const std::atomic<bool> &ferma,
                const std::function<void(std::uint64_t)> &ogniTanto = {});

// Every team's chances, computed rather than played: all the outcomes of a
// group's six matches, ranked by the group round's own code, and the
// knockouts as the semifinals and final pair the teams.
Probabilita ProbabilitaEsatte();
