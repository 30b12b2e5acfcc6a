// The console in a web page: each update is one rectangle of the screen's
// cells, handed to the page as the Windows console is handed them on its
// cells path; the page (pagina.js) draws them and lays their text over
// them. The program's waits for keys and its pauses are awaited promises of
// the page (ASYNCIFY): a key wait ends on a key or at its time limit, a
// pause is a sleep. The page keeps the keys typed and plays the tones.
#include "piattaforma.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// clang-format off
// The cells of rows alto to basso and columns sinistra to destra, two
// 16-bit words each (a UTF-16 character, a console colour attribute); the
// cursor's cell, or -1 where it stays; the cursor shown (1), hidden (0) or
// as it was (-1).
EM_JS(void, CellePagina,
      (const void *celle, int alto, int basso, int sinistra, int destra, int rigaCursore, int colonnaCursore,
       int cursore), {
    const inizio = celle >> 1;
    const quante = Math.max(basso - alto + 1, 0) * (destra - sinistra + 1);
    Module.pagina.celle(HEAPU16.subarray(inizio, inizio + 2 * quante), alto, basso, sinistra, destra, rigaCursore,
                        colonnaCursore, cursore);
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

// The page's screen is the program's alone: there is nothing to take and
// nothing to give back. It keeps the last update, the exit screen, beside
// the copy of the view before it that the page keeps once the program is
// done.
Postazione TrovaPostazione()
{
    Postazione postazione;
    postazione.dialetto = DialettoXterm256(); // colours (each cell's its own), UTF-8, the xterm family's keys
    postazione.uscitaSuTerminale = true;
    postazione.tastiera = true;
    return postazione;
}

std::vector<std::string> ArgomentiPostazione(int, char **) { return {}; } // the page's come from its address

bool TestoInUtf8() { return true; }

bool MisuraPostazione(Canale, int &, int &) { return false; } // the page fits the screen to its window

bool PrendiPostazione(Postazione &postazione)
{
    postazione.modo = Modo::celle;
    postazione.annuncia = true;
    postazione.tieneSchermo = true;
    return true;
}

void PrendiFlusso(Postazione &) {} // a page plays, and streams nothing

void PreparaResa(Canale, std::string_view) {} // the screen is the page's: nothing to give back

unsigned long RendiPostazione(std::string_view) // the last update came as cells
{
    FinePagina();
    return 0;
}

unsigned long ScriviPostazione(Canale canale, std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    if (canale != Canale::uscita) // the screen goes as cells: text is the program's messages
        MessaggioSullaPagina(std::string(bytes.substr(0, bytes.find_last_not_of('\n') + 1)));
    return 0;
}

static_assert(sizeof(CellaConsole) == 2 * sizeof(std::uint16_t), "a cell is handed as two 16-bit words");

unsigned long ScriviRiquadro(const Riquadro &riquadro)
{
    CellePagina(riquadro.celle.data(), riquadro.alto, riquadro.basso, riquadro.sinistra, riquadro.destra,
                riquadro.spostaCursore ? riquadro.rigaCursore : -1,
                riquadro.spostaCursore ? riquadro.colonnaCursore : -1, riquadro.cursoreVisibile);
    return 0;
}

void DimensionaPostazione(int, int) {}

Attesa AttendiPostazione(char *dove, int quanti, int millisecondi, bool ingresso)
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

void AnnunciaPostazione(std::string_view righe, std::string_view allerte)
{
    AnnunciaPagina(righe.data(), static_cast<int>(righe.size()), allerte.data(), static_cast<int>(allerte.size()));
}

void SuonaPostazione(int hertz, int millisecondi) { SuonaTono(hertz, millisecondi); }

void ScartaPostazione() { ScartaTastiPagina(); }

std::string MotivoPostazione(unsigned long) { return {}; }

void EsciPostazione(int stato) { emscripten_force_exit(stato); }

void EsciInterrotta(int) { EsciPostazione(130); }
