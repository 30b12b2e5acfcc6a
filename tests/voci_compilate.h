// Terminfo entries made for a test: compiled with tic into a folder of
// their own, which TERMINFO then names.
#pragma once

#include <string>

// Compiles `sorgente` (terminfo source, one or more entries) into a new
// temporary folder and returns the folder; throws if tic fails.
std::string CompilaVoci(const std::string &sorgente);
