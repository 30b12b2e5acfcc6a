// The command line: options to ask for help, the version, a seed, plain
// output, or a simulation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Opzioni {
    bool aiuto = false;
    bool versione = false;
    bool semplice = false;             // plain output even on a terminal
    std::optional<std::uint32_t> seme; // from --seed; otherwise the clock's
    std::string errore;                // what is wrong with the command line, what it echoes quoted; empty if nothing
    // From --simula: how many tournaments to play without showing them.
    std::optional<std::uint64_t> simula;
};

// Reads the arguments after the program's name.
Opzioni LeggiOpzioni(const std::vector<std::string> &argomenti);

// What the command line says of a seed that is not one, the value quoted
// as every message quotes the text it echoes (Cita).
std::string SemeNonValido(const std::string &valore);

// The keys a player has in the field, on each platform, and what --help
// says of each. The guides (the man page, LEGGIMI.txt, the README) list the
// same keys, which a test checks.
struct TastoDelCampo {
    const char *nome;      // as the guides write it
    bool posix;            // it does this on a POSIX terminal
    bool windows;          // ... on the Windows console
    const char *nellAiuto; // its words in --help's short list; nullptr: not there
};
extern const TastoDelCampo tastiDelCampo[7];

// --help's sentence of the keys, for the Windows program or the POSIX one:
// the table's in order, two keys that do the same joined by "o", and where
// the seed shows; in lines of at most 70 characters.
std::string TastiNellAiuto(bool windows);

// The usage text, in Italian.
std::string Aiuto();
