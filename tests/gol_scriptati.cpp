#include "tests/gol_scriptati.h"

#include "tournament/stato.h"

#include <gtest/gtest.h>

namespace scriptati {

std::deque<int> gol;
int estratti;

namespace {
int Prossimo()
{
    ++estratti;
    if (gol.empty()) {
        ADD_FAILURE() << "more goals drawn than scripted";
        return 0;
    }
    const int valore = gol.front();
    gol.pop_front();
    return valore;
}
} // namespace

void Usa(std::deque<int> prossimi)
{
    gol = std::move(prossimi);
    estratti = 0;
    generatore = Prossimo;
}

} // namespace scriptati
