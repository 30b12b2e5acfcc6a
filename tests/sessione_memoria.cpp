/*
 * Implements the session in memory, so the game's tests run without a terminal and without
 * waiting. Output is read back from the shared grid, sounds and updates are recorded, and hooks
 * let a test look at the screen in the middle of a run. Input flows from `battute`, one burst at a
 * time, into `tasti`, and from there to the reader. The state is global and lasts until Azzera
 * clears it.
 */
#include "tests/sessione_memoria.h"

#include "menu.h"
#include "terminale/campo.h"
#include "terminale/citazione.h"
#include "terminale/glifi.h"
#include "terminale/sessione.h"

#include <algorithm>
#include <cstdlib>

namespace memoria {

std::vector<Suono> suoni;
int aggiornamenti;
std::function<void()> alSuono;
std::function<void()> allAggiornamento;
bool tastiera;
std::string tasti;
std::deque<std::string> battute;
std::vector<std::string> dichiarati;
int scarti;
int ridisegni;

void Azzera()
{
    AzzeraGriglia();
    suoni.clear();
    aggiornamenti = 0;
    alSuono = nullptr;
    allAggiornamento = nullptr;
    tastiera = false;
    tasti.clear();
    battute.clear();
    dichiarati.clear();
    scarti = 0;
    ridisegni = 0;
    // The input reader keeps state of its own, outside this namespace, so it is reset along with
    // the scripted keys.
    AzzeraIngresso();
    DichiaraAspetto(AspettoSchermo());
}

std::string Testo(int r, int da, int quanti)
{
    std::string testo;
    // Cells past column 79 are left out, so a range that runs over the edge gives a shorter text.
    // An empty glyph means the byte is ASCII and is added as it is.
    for (int c = da; c < da + quanti && c < colonne; ++c) {
        const std::string_view glifo = Glifo(schermo[r][c].byte, true);
        if (glifo.empty())
            testo += schermo[r][c].byte;
        else
            testo += glifo;
    }
    return testo;
}

std::string Testo(int r) { return Testo(r, 0, colonne); }

std::vector<int> Attributi(int r)
{
    std::vector<int> attributi;
    for (const Cella &cella : schermo[r])
        attributi.push_back(cella.attributo);
    return attributi;
}

} // namespace memoria

using namespace memoria;

// The session, in memory: every operation of sessione.h.

namespace {

Aspetto aspettoDichiarato;

} // namespace

std::vector<std::string> ArgomentiProgramma(int argc, char **argv)
{
    // Skips the program's name: with argc 3 the result holds two arguments. With argc 0 there is
    // no name to skip, and starting at argv + 1 would put the start of the range after its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void DichiaraAspetto(const Aspetto &aspetto) { aspettoDichiarato = aspetto; }

const Aspetto &AspettoDichiarato() { return aspettoDichiarato; }

void Messaggio(std::string_view, std::string_view) {}

std::string Cita(std::string_view testo) { return Citazione(testo, true); }

bool ApriPostazione(bool) { return true; }

void ChiudiPostazione() {}

void Tono(int hertz, int millisecondi)
{
    suoni.push_back({true, hertz, millisecondi});
    if (alSuono)
        alSuono();
}

void Pausa(int millisecondi) { suoni.push_back({false, 0, millisecondi}); }

void Aggiorna()
{
    // Counted before the hook runs, so the hook can tell by `aggiornamenti` which update it is in.
    ++aggiornamenti;
    if (allAggiornamento)
        allAggiornamento();
}

void RidisegnaTutto() { ++ridisegni; }

bool TastieraTerminale() { return tastiera; }

const std::vector<std::string> &TastiDichiarati() { return dichiarati; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    // An empty burst is a pause: a read with a time limit ends there.
    if (tasti.empty() && !battute.empty() && battute.front().empty()) {
        // The pause is used up either way. A timed read returns -1 here, while one with no limit
        // (negative `millisecondi`) goes on to the next burst.
        battute.pop_front();
        if (millisecondi >= 0)
            return -1;
    }
    if (tasti.empty() && !battute.empty()) {
        tasti = battute.front();
        battute.pop_front();
    }
    const int letti = std::min(quanti, static_cast<int>(tasti.size()));
    tasti.copy(dove, static_cast<std::size_t>(letti));
    tasti.erase(0, static_cast<std::size_t>(letti));
    return letti;
}

void ScartaIngresso()
{
    // Bursts still waiting in `battute` survive, as keys pressed after the discard.
    tasti.clear();
    ++scarti;
}

// A stream, which the game's tests never open.
void ApriFlusso(bool) {}
bool CelleFlusso(int) { return false; }
bool ColoriFlusso() { return false; }
void ScriviFlusso(std::string_view) {}
void ScriviCelle(const Cella *, int) {}
bool ProgressoFlusso() { return false; }
int LarghezzaProgresso() { return 0; }
void MostraProgresso(std::string_view) {}
int AttendiFlusso(int) { return 0; }
std::chrono::steady_clock::duration TempoFermo() { return {}; }
void FineProgresso() {}
void ChiudiFlusso() {}
// Aborts instead of returning, so a test that got here would stop at once.
void TerminaInterrotta(int) { std::abort(); }
