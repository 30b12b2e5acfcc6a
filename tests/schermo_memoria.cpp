/*
 * Gives the game a console that lives in memory, so tests can drive it without a terminal or any
 * waiting. Tones, pauses, flushes and full redraws are only recorded or counted, while input comes
 * from the keys a test puts in `tasti` and `battute`. All of this state is global, so Azzera must
 * run before each test that relies on it.
 */
#include "tests/schermo_memoria.h"

#include "console/schermo.h"
#include "menu.h"
#include "terminale/campo.h"

#include <algorithm>

namespace memoria {

std::vector<Suono> suoni;
int svuotamenti;
std::function<void()> alSuono;
std::function<void()> alloSvuotamento;
bool tastiera;
std::string tasti;
std::deque<std::string> battute;
int scarti;
int ridisegni;

void Azzera()
{
    AzzeraGriglia();
    suoni.clear();
    svuotamenti = 0;
    // The hooks go too: one left by an earlier test could refer to locals that no longer exist.
    alSuono = nullptr;
    alloSvuotamento = nullptr;
    tastiera = false;
    tasti.clear();
    battute.clear();
    scarti = 0;
    ridisegni = 0;
    AzzeraIngresso();
    DichiaraCampo(AspettoSchermo(), {});
}

std::string Testo(int r, int da, int quanti)
{
    std::string testo;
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

bool ApriConsole(bool, const Aspetto &aspetto)
{
    DichiaraCampo(aspetto, {});
    return true;
}

void ChiudiConsole() {}

void Tono(int hertz, int millisecondi)
{
    // Recorded before the hook runs, so the hook finds this tone last in `suoni`.
    suoni.push_back({true, hertz, millisecondi});
    if (alSuono)
        alSuono();
}

void Pausa(int millisecondi) { suoni.push_back({false, 0, millisecondi}); }

void Svuota()
{
    ++svuotamenti;
    if (alloSvuotamento)
        alloSvuotamento();
}

void RidisegnaTutto() { ++ridisegni; }

bool TastieraTerminale() { return tastiera; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    // An empty burst is a pause: a read with a time limit ends there.
    if (tasti.empty() && !battute.empty() && battute.front().empty()) {
        battute.pop_front();
        if (millisecondi >= 0)
            return -1;
    }
    if (tasti.empty() && !battute.empty()) {
        tasti = battute.front();
        battute.pop_front();
    }
    // A read takes from one burst at most and leaves the rest for the next: "abc" read two at a
    // time gives "ab", then "c". With nothing left it returns 0.
    const int letti = std::min(quanti, static_cast<int>(tasti.size()));
    tasti.copy(dove, static_cast<std::size_t>(letti));
    tasti.erase(0, static_cast<std::size_t>(letti));
    return letti;
}

void ScartaIngresso()
{
    // Only the burst being read is dropped; those still in `battute` count as typed later.
    tasti.clear();
    ++scarti;
}
