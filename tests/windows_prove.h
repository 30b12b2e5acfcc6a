// What the Windows console backend's tests make the system do, through the
// seam of windows_sistema.h: the calls the backend makes there, as
// tests/windows_sistema_prova.cpp defines them for the tests alone.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// What the console does with virtual-terminal sequences, as the backend's
// try of the mode finds it: refuses the mode, or takes it and reads them,
// or takes it and writes them as text (Wine's console, which hands its text
// on to the terminal it runs in). With nullopt, what it really does.
enum class TrattamentoSequenze { rifiutate, lette, testo };
void ImponiSequenze(std::optional<TrattamentoSequenze> come);

// The calls that take and give back the console which the tests can make
// fail: our own screen buffer, its cursor, the input mode set, the console
// handler put in place; the active buffer and the input mode given back.
enum class Chiamata { nessuna, bufferProprio, cursore, modoIngresso, gestore, resaBuffer, resaIngresso };
// From now on `chiamata` fails as the system would fail it.
void GuastaChiamata(Chiamata chiamata);

// Plain lines are read through `lettura` in place of ReadFile (nullptr:
// ReadFile again): true on success with the bytes read in `letti`, the
// last error set as ReadFile sets it.
using Lettura = bool (*)(char *dove, unsigned long quanti, unsigned long &letti);
void LetturaConsole(Lettura lettura);

// `trattieni` is called before every text write to a console, as a
// selection in the console's window holds the write (nullptr: none).
void TrattieniScritture(void (*trattieni)());

// With `bloccati`, every tone, the one playing too, lasts until it is
// false again, as Beep on a sound device that hangs. TORNEO_TONO_BLOCCATO
// set in the environment blocks them from the start, for good.
void BloccaToni(bool bloccati);

// The console handler the backend put in place, which the system calls on
// a thread of its own at Ctrl-C, Ctrl-Break and the closing of the window
// with that event's number (wincon.h); nullptr when none.
PHANDLER_ROUTINE GestoreConsole();

// With `trattieni`, a thread other than the main one that ends the process
// is held for two seconds before it does: time for the main thread to show
// what it does once that end began. ExitProcessRaggiunto() is an event set as
// the first such thread gets there.
void TrattieniExitProcess(bool trattieni);
HANDLE ExitProcessRaggiunto();

// Calls that wrote to the console or to standard output so far, and what
// the last call that wrote text sent.
unsigned long ChiamateConsole();
std::wstring UltimoTesto();
