#include "tests/gol_scriptati.h"

#include "tournament/stato.h"

#include <stdexcept>

namespace scriptati {

std::deque<int> gol;
int estratti;

namespace {
int Prossimo()
{
    ++estratti;
    // Fatal: a knockout match would redraw 0-0 for ever.
    if (gol.empty())
        throw std::runtime_error("more goals drawn than scripted");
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
