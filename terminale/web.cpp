// The console in a web page: each update is one write, into the page's
// terminal, of the bytes an xterm-256color terminal is sent. The program's
// waits for keys and its pauses are awaited promises of the page
// (ASYNCIFY): a key wait ends on a key or at its time limit, a pause is a
// sleep. The page (pagina.js) keeps the keys typed and plays the tones.
#include "piattaforma.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace {

// clang-format off
EM_JS(void, ScriviPagina, (const char *dati, int quanti), {
    Module.pagina.scrivi(HEAPU8.subarray(dati, dati + quanti));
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

// Decoded whole: a NUL in it is shown, not taken for its end.
EM_JS(void, AvvisoPagina, (const char *testo, int quanti), {
    Module.pagina.avviso(new TextDecoder().decode(HEAPU8.subarray(testo, testo + quanti)));
});

EM_JS(void, FinePagina, (), { Module.pagina.fine(); });

// An update's lines and the notices among them, for the page's live regions.
EM_JS(void, AnnunciaPagina, (const char *righe, int quanteRighe, const char *allerte, int quanteAllerte), {
    Module.pagina.annuncia(UTF8ToString(righe, quanteRighe), UTF8ToString(allerte, quanteAllerte));
});
// clang-format on

// Shows `testo` on the page, above the screen.
void MessaggioSullaPagina(const std::string &testo) { AvvisoPagina(testo.data(), static_cast<int>(testo.size())); }

} // namespace

// The page's terminal is the program's alone, spoken to as the POSIX
// program speaks to xterm-256color. There is nothing to take and
// nothing to give back but the screen, which the page offers for a new
// tournament once the program is done.
Postazione TrovaConsole()
{
    Postazione postazione;
    postazione.dialetto = DialettoXterm256();
    postazione.schermo = true;
    postazione.tastiera = true;
    return postazione;
}

std::vector<std::string> ArgomentiConsole(int, char **) { return {}; } // the page's come from its address

bool TestoInUtf8() { return true; }

bool MisuraConsole(Canale, int &, int &) { return false; } // the page fits the terminal to the screen

bool PrendiConsole(Postazione &postazione)
{
    postazione.modo = Modo::sequenze;
    postazione.dialetto.schermoAlternativo.clear(); // no earlier screen to keep
    postazione.campanello = true;
    postazione.annuncia = true;
    return true;
}

void PrendiFlusso(Postazione &) {} // a page plays, and streams nothing

void PreparaResa(Canale, std::string_view) {} // the terminal is the page's: nothing to give back

unsigned long RendiConsole(std::string_view ultimo)
{
    ScriviConsole(Canale::uscita, ultimo);
    FinePagina();
    return 0;
}

unsigned long ScriviConsole(Canale canale, std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    if (canale == Canale::uscita)
        ScriviPagina(bytes.data(), static_cast<int>(bytes.size()));
    else
        MessaggioSullaPagina(std::string(bytes.substr(0, bytes.find_last_not_of('\n') + 1)));
    return 0;
}

unsigned long ScriviRiquadro(const Riquadro &) { return 0; }

void DimensionaConsole(int, int) {}

Attesa AttendiConsole(char *dove, int quanti, int millisecondi, bool ingresso)
{
    Attesa attesa;
    if (!ingresso) {
        emscripten_sleep(static_cast<unsigned>(std::max(millisecondi, 0)));
        attesa.scaduta = true;
    } else if (AttendiTasti(millisecondi) == 0) {
        attesa.scaduta = true;
    } else {
        attesa.letti = PrendiTasti(dove, quanti);
    }
    return attesa;
}

void AnnunciaConsole(std::string_view righe, std::string_view allerte)
{
    AnnunciaPagina(righe.data(), static_cast<int>(righe.size()), allerte.data(), static_cast<int>(allerte.size()));
}

void SuonaConsole(int hertz, int millisecondi) { SuonaTono(hertz, millisecondi); }

void ScartaConsole() { ScartaTastiPagina(); }

std::string MotivoConsole(unsigned long) { return {}; }

void EsciConsole(int stato) { emscripten_force_exit(stato); }

void EsciInterrotta(int) { EsciConsole(130); }
