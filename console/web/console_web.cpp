// The console in a web page: the views draw into the screen model and each
// update is one write, into the page's xterm.js terminal, of the bytes an
// xterm-256color terminal is sent. The program's waits for keys and its
// pauses are awaited promises of the page (ASYNCIFY): a key wait ends on a
// key or at its time limit, a pause is a sleep. The page (pagina.js) keeps
// the keys typed and plays the tones.
#include "console/web/console_web.h"

#include "console/griglia.h"
#include "console/presenta.h"
#include "console/schermo.h"

#include <emscripten.h>

#include <string>

namespace {

// clang-format off
EM_JS(void, ScriviPagina, (const char *dati, int quanti), {
    // A copy: xterm.js parses what it is given later, and the program's
    // buffer is used again by then.
    Module.pagina.scrivi(HEAPU8.slice(dati, dati + quanti));
});

// Waits until keys are there, up to `millisecondi` (-1: no limit): 1 when
// there are, 0 when the time ran out first.
EM_ASYNC_JS(int, AttendiTasti, (int millisecondi), {
    return await Module.pagina.attendi(millisecondi);
});

// Moves up to `quanti` bytes of keys typed to `dove`: how many.
EM_JS(int, PrendiTasti, (char *dove, int quanti), {
    const presi = Module.pagina.prendi(quanti);
    HEAPU8.set(presi, dove);
    return presi.length;
});

EM_JS(void, ScartaTastiPagina, (), { Module.pagina.scarta(); });

EM_JS(void, SuonaTono, (int hertz, int millisecondi), { Module.pagina.tono(hertz, millisecondi); });

EM_JS(void, AvvisoPagina, (const char *testo), { Module.pagina.avviso(UTF8ToString(testo)); });

EM_JS(void, FinePagina, (), { Module.pagina.fine(); });
// clang-format on

// The terminal xterm.js emulates: the xterm dialect, as a Terminale is
// constructed, the one the POSIX program speaks to xterm-256color.
const Terminale xterm{};
Aspetto aspetto;
Mostrato mostrato;          // what the page's terminal shows
std::string daScrivere;     // the update being assembled
bool cursoreVoluto = false; // the cursor shown by the last update

// One screen update, with a bell if asked, as the POSIX program sends it.
void Consegna(bool cursore, bool campanello)
{
    cursoreVoluto = cursore;
    Presenta(griglia, cursore, xterm, aspetto, mostrato, daScrivere);
    if (campanello)
        daScrivere += '\a';
    if (!daScrivere.empty())
        ScriviPagina(daScrivere.data(), static_cast<int>(daScrivere.size()));
    daScrivere.clear();
}

} // namespace

void AvvisoSullaPagina(const std::string &testo) { AvvisoPagina(testo.c_str()); }

// The page's terminal is the program's alone: there is nothing to take
// and nothing to give back but the screen, which the page offers for a new
// tournament once the program is done.
bool ApriConsole(bool, const Aspetto &suo)
{
    aspetto = suo;
    Dimentica(mostrato);
    daScrivere.reserve(16384);
    return true;
}

void ChiudiConsole()
{
    Consegna(false, false);
    FinePagina();
}

void Tono(int hertz, int millisecondi)
{
    Consegna(false, true);
    SuonaTono(hertz, millisecondi);
    emscripten_sleep(static_cast<unsigned>(millisecondi));
}

void Pausa(int millisecondi)
{
    Consegna(false, false);
    emscripten_sleep(static_cast<unsigned>(millisecondi));
}

void Svuota() { Consegna(true, false); }

void RidisegnaTutto()
{
    Dimentica(mostrato);
    Consegna(cursoreVoluto, false);
}

bool TastieraTerminale() { return true; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    if (AttendiTasti(millisecondi) == 0)
        return -1;
    return PrendiTasti(dove, quanti);
}

void ScartaIngresso() { ScartaTastiPagina(); }
