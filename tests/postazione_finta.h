// A backend of the tests' own under the console session: what it finds and
// takes is set beforehand, what its waits bring is scripted, and everything
// the session hands it is recorded. The session's rules run on it in
// milliseconds, with no terminal.
#pragma once

#include "terminale/piattaforma.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace finta {

// What one wait brings.
struct Evento {
    // ridimensiona: the window takes a new size and says so; cambia: it
    // takes one and says nothing (the wait's time runs out).
    enum Tipo { tasti, scade, fine, ridimensiona, cambia, riprende, interrompe, errore } tipo;
    std::string byte = {}; // tasti: what was typed
    int colonne = 0;       // ridimensiona: the new size
    int righe = 0;
    int numero = 0; // interrompe: which interruption; errore: the error
};

Evento Tasti(std::string byte);
Evento Ridimensiona(int colonne, int righe, bool detto = true);

extern Postazione trovata;        // what TrovaPostazione finds (its dialetto.utf8 TestoInUtf8 tells too)
extern bool prende;               // PrendiPostazione takes the console
extern Postazione presa;          // ... filling in these (modo, dialetto, tasti, suonaCampanello...)
extern int colonne, righe;        // the console's size; 0: none to go by
extern int colonneErrori;         // standard error's width; 0: none
extern std::deque<Evento> eventi; // what the waits bring, in order; none left: a pause's time runs out, the input ends
extern unsigned long guasto;      // writes to standard output fail with this error from now on; 0: none

// What the session handed over.
extern std::string uscita;    // bytes written to standard output
extern std::string errori;    // to standard error
extern std::string progresso; // to standard error as a progress line
extern std::string resa;      // the give-back bytes prepared last
extern Canale canaleResa;     // and where they go
extern std::string ultimo;    // what RendiPostazione sent last, without them
extern int rese;              // calls of RendiPostazione
extern std::vector<Riquadro> riquadri;
extern std::vector<std::pair<int, int>> toni;
extern std::vector<int> attese; // each wait's limit
extern int scarti;
extern std::vector<std::pair<int, int>> dimensioni; // DimensionaPostazione's
extern std::vector<std::pair<std::string, std::string>> annunci;

// EsciPostazione and EsciInterrotta throw this instead of ending the program.
struct Fine {
    int stato;
    bool interrotta;
};

// A console found on a terminal of 80x27 with a keyboard, the xterm
// dialect taken; nothing recorded, nothing scripted.
void Azzera();

} // namespace finta
