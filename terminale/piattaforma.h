// What a platform's backend does for the session: it finds, takes and
// gives back its console, measures it, waits, writes bytes or a rectangle
// of cells, and plays tones. Everything every platform decides alike is the
// session's (sessione.cpp). Each platform implements these once: posix.cpp,
// windows.cpp, web.cpp; the session's tests, a backend of their own.
#pragma once

#include "presenta.h"
#include "riquadro.h"

#include <string>
#include <string_view>
#include <vector>

// How the screen reaches the console.
enum class Modo {
    righe,    // plain lines of text
    sequenze, // the presenter's escape sequences
    celle,    // a rectangle of cells (a console that takes no sequences)
};

// Where a write goes: standard output; standard error; standard error as a
// progress line, which only a program in its terminal's foreground draws.
enum class Canale { uscita, errori, progresso };

// What the console is, as its backend found it, and what taking it gave.
struct Postazione {
    unsigned long erroreUscita = 0;  // no output to write to: why
    bool senzaIngresso = false;      // no input to be had
    bool uscitaSuTerminale = false;  // output is a terminal or a console: its tones and pauses take their time
    bool erroriSuTerminale = false;  // standard error is a terminal or a console
    bool tastiera = false;           // input is its keyboard, read key by key
    bool voceRifiutata = false;      // the terminal's entry cannot be used: spoken to in the xterm dialect
    unsigned long erroreSegnali = 0; // no pipe for the signals: why (plain lines then, nothing taken)

    // Set when taken.
    Modo modo = Modo::righe;
    Dialetto dialetto;                  // how it is spoken to (its utf8 holds for plain lines too)
    std::vector<std::string> tasti;     // the key sequences it declares
    bool suonaCampanello = false;       // a tone rings the bell with its update
    bool annuncia = false;              // each update's lines go to a screen reader too
    bool tieneSchermo = false;          // celle: the console keeps the last update after the program
    bool guardaFinestra = false;        // a change of the window's size may come with no event: look now and then
    int cursoreVisibile = -1;           // the cursor as taken: -1 unknown, 0 hidden, 1 shown
    unsigned short coloriPropri = 0x07; // celle: the console's own colours
};

// What a wait ended with: bytes read (`letti`), or one or more of the rest.
struct Attesa {
    int letti = 0;
    bool fine = false;           // the end of input
    bool scaduta = false;        // the time ran out
    bool ridimensionata = false; // the console's size may have changed
    bool ripresa = false;        // continued after a stop: taken again, to be shown again in full
    int interruzione = 0;        // a stream asked to stop (Ctrl-C, a hangup...): which, as ApriFlusso's caller sees it
    unsigned long errore = 0;    // input that cannot be read
};

// The program's arguments after its name, in UTF-8 (on Windows from the
// wide command line, since the narrow one has them in the ANSI code page).
std::vector<std::string> ArgomentiPostazione(int argc, char **argv);
// Whether the text the program writes is read as UTF-8: by the locale's
// character set on POSIX; always on Windows (its console takes UTF-16, its
// files get UTF-8) and in the page.
bool TestoInUtf8();
// Finds what standard input, output and error are. Nothing is taken yet.
Postazione TrovaPostazione();
// The visible size of the console on `canale`; false when there is none to
// go by.
bool MisuraPostazione(Canale canale, int &colonne, int &righe);
// Takes the console for the screen, filling in how `postazione` is spoken
// to; false when there is no screen to be had (plain lines then).
bool PrendiPostazione(Postazione &postazione);
// Takes no more than a stream of text needs: how the terminal is spoken to,
// and the signals that stop or interrupt a long run, which the waits then
// tell (Attesa::interruzione, Attesa::ripresa).
void PrendiFlusso(Postazione &postazione);
// The bytes that give the console on `canale` back as it was found, on every
// way out: the signals that end the program included.
void PreparaResa(Canale canale, std::string_view resa);
// Sends `ultimo` with the bytes PreparaResa prepared and gives the console
// back as it was found, the modes last; the error of a write that failed,
// or 0. Once: later calls only send.
unsigned long RendiPostazione(std::string_view ultimo);
// Waits up to `millisecondi` (-1: no limit) for input when `ingresso`, or
// for the time alone, reading up to `quanti` bytes into `dove`. Returns at
// the first thing that happened.
Attesa AttendiPostazione(char *dove, int quanti, int millisecondi, bool ingresso);
// One output call: bytes (text or sequences), or cells; the error, or 0.
unsigned long ScriviPostazione(Canale canale, std::string_view bytes);
unsigned long ScriviRiquadro(const Riquadro &riquadro);
// Makes the console's window `colonne` x `righe` where the console has a
// call for it (a terminal is asked in its own sequences, by the session).
void DimensionaPostazione(int colonne, int righe);
// Hands a screen reader an update's lines, and the alerts among them.
void AnnunciaPostazione(std::string_view righe, std::string_view allerte);
// Plays a tone, where the console has them.
void SuonaPostazione(int hertz, int millisecondi);
// Drops the keys typed and not yet read.
void ScartaPostazione();
// Why a call failed, in the system's words.
std::string MotivoPostazione(unsigned long errore);
// Ends the program at once with `stato`.
[[noreturn]] void EsciPostazione(int stato);
// Ends the program as the interruption `interruzione` (Attesa) ends a
// program on this platform.
[[noreturn]] void EsciInterrotta(int interruzione);
