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

// The usage text, in Italian.
std::string Aiuto();
