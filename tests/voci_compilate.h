// Terminfo entries made for a test: compiled with tic into a folder of
// their own, which TERMINFO then names.
#pragma once

#include <string>

// `sorgente` (terminfo source, one or more entries) compiled into a new
// temporary folder, removed with it; throws if tic fails.
struct VociCompilate {
    explicit VociCompilate(const std::string &sorgente);
    ~VociCompilate();
    VociCompilate(const VociCompilate &) = delete;
    VociCompilate &operator=(const VociCompilate &) = delete;
    std::string cartella;
};

// Entries from outside, made hostile or rare: prova-base holds the few
// strings of the xterm dialect a game needs, each of the others changes
// one. Those the program cannot use: prova-s-setaf, prova-s-cup,
// prova-s-printf (a text parameter), prova-l (a text's length), prova-p3
// (a third parameter to cup), prova-lunga (a string past what the program
// holds). Those it can: prova-costanti (constants that are no text),
// prova-mossa (a move of more than 255 bytes), prova-resa and prova-sgr0 (a
// give-back of more than 128 bytes), prova-senza-clear (cup and no clear).
std::string VociDiProva();
