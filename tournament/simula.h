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

// The tournaments are played in blocks of this many, each from a seed of
// its own, so that the figures do not depend on which thread plays which.
const std::uint64_t torneiPerBlocco = 65536;

// The seed of block `blocco` of a run from `seme`: the first block plays
// from `seme` itself, as the screens do; no two of the first 2^32 blocks
// share a seed.
std::uint32_t SemeBlocco(std::uint32_t seme, std::uint64_t blocco);

// Seeds this thread's generator with `seme` and plays up to `quanti` whole
// tournaments in this thread's tournament state, counting them into
// `conteggi`; stops early, between two tournaments, once `ferma` is set.
void GiocaTornei(std::uint32_t seme, std::uint64_t quanti, const std::atomic<bool> &ferma, Conteggi &conteggi);

// Plays `n` tournaments from `seme`, block by block, on up to `fili`
// threads, and returns their counts: the same for any number of threads.
// Stops early once `ferma` is set, with the tournaments played by then.
// Meanwhile the calling thread calls `ogniTanto`, if given, with how many
// have been played, some five times a second.
Conteggi Simula(std::uint64_t n, std::uint32_t seme, int fili, const std::atomic<bool> &ferma,
                const std::function<void(std::uint64_t)> &ogniTanto = {});

// Every team's chances, computed rather than played: all the outcomes of a
// group's six matches, ranked by the group round's own code, and the
// knockouts as the semifinals and final pair the teams.
Probabilita ProbabilitaEsatte();
