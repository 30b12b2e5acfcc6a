// Random games for the presenters' tests, on the in-memory console.
#pragma once

#include <random>

// The games' random source, for a test that draws from it too.
std::mt19937 &Caso();

// A fresh in-memory console with the main screen of tournament `seme`,
// goals drawn at random, and typed on it 30 bursts of random keys
// (choices, refusals, re-shows, editing keys, never an early 0), then 0.
void PartitaACaso(unsigned seme);
