// Runs a program in a real terminal emulator (tmux, on a private server) and
// reads its screen back cell by cell, glyphs and colours.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace reale {

// A colour as the terminal holds it: 0-15 for the sixteen standard colours
// (red 1, green 2, blue 4, bright 8), -1 for the terminal's default.
const int ignoto = -3; // not reported by the terminal
struct Cella {
    std::string glifo = " ";
    int primoPiano = -1;
    int sfondo = -1;
    bool inverso = false; // reverse video
};

struct Schermata {
    std::vector<std::vector<Cella>> celle; // [row][column]
    int rigaCursore = -1;
    int colonnaCursore = -1;
    bool cursoreVisibile = false;

    bool scaduta = false; // read when a wait gave up

    std::string Testo(int r) const;                     // whole row, UTF-8
    std::string Testo(int r, int da, int quanti) const; // part of a row
    std::string Disegno() const;                        // every row, for a failure message
};

class Terminale {
public:
    // Starts `comando` through sh in a detached tmux session of the given
    // size. The shell records the terminal's settings before and after it
    // and its exit status, runs `poi`, then keeps the pane open so that the
    // last screen can still be read. With `registra`, every byte the pane
    // receives is recorded from the start.
    Terminale(const std::string &comando, int colonne = 80, int righe = 27, const std::string &poi = ":",
              bool registra = false);
    ~Terminale();
    Terminale(const Terminale &) = delete;
    Terminale &operator=(const Terminale &) = delete;

    void Digita(const std::string &testo);             // typed as is
    void Invia(const std::string &bytes);              // sent to the program in one write, escapes included
    void ScriviSulTerminale(const std::string &bytes); // written to the terminal by another process
    void Tasto(const std::string &nome);               // a key by tmux's name: Enter, C-c, C-d
    void Dimensioni(int colonne, int righe);           // resizes the window
    Schermata Leggi() const;

    // Polls the screen until `condizione` holds; the last screen read,
    // marked `scaduta` if it never did.
    Schermata Attendi(const std::function<bool(const Schermata &)> &condizione,
                      std::chrono::milliseconds limite = std::chrono::seconds(8)) const;
    // Exit status of the program, waiting for it; -1 if it did not end in time.
    // Once it is known, so are the settings after the program and, when
    // recording, every byte the program sent.
    int StatoAllaFine(std::chrono::milliseconds limite = std::chrono::seconds(8)) const;
    // The terminal's settings (stty -g) before the program, after it, and now.
    std::string ImpostazioniPrima() const;
    std::string ImpostazioniDopo() const;
    std::string ImpostazioniOra() const;
    int Campanelli() const;       // bells rung so far
    std::string Ricevuto() const; // the bytes recorded so far (see `registra`)
    int PidProgramma() const;     // the program's process, child of the pane's shell

private:
    std::string Tmux(const std::string &argomenti) const;
    std::string Tty() const; // the pane's terminal device
    std::string cartella;    // scratch folder: socket, exit status, bell count
    std::string socket;
    bool registrato = false; // see `registra`
};

// Quotes text for sh.
std::string Virgolette(const std::string &testo);

} // namespace reale
