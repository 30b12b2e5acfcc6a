// Goals drawn from a script the test writes, so any tournament can be set up.
#pragma once

#include <deque>

namespace scriptati {

extern std::deque<int> gol; // the next goals to be drawn, in order
extern int estratti;        // how many were drawn

// Makes the tournament draw from `gol`; running out throws, failing the test.
void Usa(std::deque<int> prossimi);

} // namespace scriptati
