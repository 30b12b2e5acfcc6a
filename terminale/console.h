// What a platform's console backend does for the session: it takes and
// gives back its console, measures it, waits, writes bytes or a rectangle
// of cells, and plays tones. Everything it decides alike with the other
// platforms is the session's (sessione.cpp). Each platform implements these
// once: posix.cpp, windows.cpp, web.cpp.
#pragma once

#include "terminale/presenta.h"
#include "terminale/riquadro.h"

#include <string>
#include <string_view>
#include <vector>

// How the screen reaches the console.
enum class Modo {
    righe,    // plain lines of text
    sequenze, // the presenter's escape sequences
    celle,    // a rectangle of cells (a console that takes no sequences)
};

// What the console is, as its backend found it, and what taking it gave.
struct Console {
    unsigned long erroreUscita = 0; // no output to write to: why
    bool senzaIngresso = false;     // no input to be had
    bool schermo = false;           // output is a terminal or a console: its tones and pauses take their time
    bool tastiera = false;          // input is its keyboard, read key by key

    // Set when taken.
    Modo modo = Modo::righe;
    Terminale terminale;                // how it is spoken to (its utf8 holds for plain lines too)
    std::vector<std::string> tasti;     // the key sequences it declares
    bool campanello = false;            // a tone rings the bell with its update
    bool annuncia = false;              // each update's lines go to a screen reader too
    int cursoreVisibile = -1;           // the cursor as taken: -1 unknown, 0 hidden, 1 shown
    unsigned short coloriPropri = 0x07; // celle: the console's own colours
};

// What a wait ended with: bytes read (`letti`), or one or more of the rest.
struct Attesa {
    int letti = 0;
    bool fine = false;           // the end of input
    bool scaduta = false;        // the time ran out
    bool ridimensionata = false; // the console's size changed
    bool ripresa = false;        // continued after a stop: taken again, to be shown again in full
    unsigned long errore = 0;    // input that cannot be read
};

// Finds what standard input and output are. Nothing is taken yet.
Console TrovaConsole();
// The console's visible size; false when there is none to go by.
bool MisuraConsole(int &colonne, int &righe);
// Takes the console for the screen, filling in what `console` is spoken to
// in; false when there is no screen to be had (plain lines then).
bool PrendiConsole(Console &console);
// Sends `ultimo` and gives the console back as it was found, the modes
// last; the error of a write that failed, or 0. Once: later calls only send.
unsigned long RendiConsole(std::string_view ultimo);
// Waits up to `millisecondi` (-1: no limit) for input when `ingresso`, or
// for the time alone, reading up to `quanti` bytes into `dove`. Returns at
// the first thing that happened.
Attesa AttendiConsole(char *dove, int quanti, int millisecondi, bool ingresso);
// One output call: bytes (text or sequences), or cells; the error, or 0.
unsigned long ScriviConsole(std::string_view bytes);
unsigned long ScriviRiquadro(const Riquadro &riquadro);
// Hands a screen reader an update's lines, and the notices among them.
void AnnunciaConsole(std::string_view righe, std::string_view avvisi);
// Plays a tone, where the console has them; returns when it is over.
void SuonaConsole(int hertz, int millisecondi);
// Drops the keys typed and not yet read; true if the size changed among them.
bool ScartaConsole();
// A line on standard error.
void AvvisaConsole(std::string_view riga);
// Why a call failed, in the system's words.
std::string MotivoConsole(unsigned long errore);
// Ends the program at once with `stato`.
[[noreturn]] void EsciConsole(int stato);
