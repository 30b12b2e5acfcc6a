/*
 * Implements the console backend over plain global variables instead of a terminal. A test calls
 * Azzera, changes what it needs in `trovata`, `presa`, `eventi` or `guasto`, and runs the code
 * under test, which calls the free functions below. These answer from those settings and append
 * what they are given to the recording variables, which the test then reads. Waits consume
 * `eventi` from the front, and ending the program becomes a thrown Fine.
 */
#include "tests/postazione_finta.h"

#include <algorithm>

namespace finta {

Postazione trovata;
bool prende;
Postazione presa;
int colonne, righe;
int colonneErrori;
std::deque<Evento> eventi;
unsigned long guasto;
std::string uscita;
std::string errori;
std::string progresso;
std::string resa;
Canale canaleResa;
std::string ultimo;
int rese;
std::vector<Riquadro> riquadri;
std::vector<std::pair<int, int>> toni;
std::vector<int> attese;
int scarti;
std::vector<std::pair<int, int>> dimensioni;
std::vector<std::pair<std::string, std::string>> annunci;

Evento Tasti(std::string byte) { return {Evento::tasti, std::move(byte)}; }

Evento Ridimensiona(int nuoveColonne, int nuoveRighe, bool detto)
{
    return {detto ? Evento::ridimensiona : Evento::cambia, {}, nuoveColonne, nuoveRighe};
}

// The variables outlive a test, so each one is set again here; a new one needs its line too, or
// one test's records reach the next.
void Azzera()
{
    trovata = Postazione{};
    trovata.uscitaSuTerminale = trovata.erroriSuTerminale = trovata.tastiera = true;
    prende = true;
    presa = Postazione{};
    presa.modo = Modo::sequenze;
    presa.suonaCampanello = true;
    colonne = 80;
    righe = 27;
    colonneErrori = 80;
    eventi.clear();
    guasto = 0;
    uscita.clear();
    errori.clear();
    progresso.clear();
    resa.clear();
    canaleResa = Canale::uscita;
    ultimo.clear();
    rese = 0;
    riquadri.clear();
    toni.clear();
    attese.clear();
    scarti = 0;
    dimensioni.clear();
    annunci.clear();
}

} // namespace finta

using namespace finta;

std::vector<std::string> ArgomentiPostazione(int argc, char **argv)
{
    // The program's name is skipped only if there is one: with argc 0 the range stays empty
    // instead of starting past its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool TestoInUtf8() { return trovata.dialetto.utf8; }

Postazione TrovaPostazione() { return trovata; }

// The progress channel is measured by standard error's width, and both share `righe`. The sizes
// are written even when one is 0 and the answer is false.
bool MisuraPostazione(Canale canale, int &quanteColonne, int &quanteRighe)
{
    quanteColonne = canale == Canale::uscita ? colonne : colonneErrori;
    quanteRighe = righe;
    return quanteColonne > 0 && quanteRighe > 0;
}

bool PrendiPostazione(Postazione &postazione)
{
    if (!prende)
        return false;
    // The encoding is kept from the caller's Postazione, so setting `presa.dialetto.utf8` has no
    // effect. Fields of `presa` not copied below, such as `tastiera`, have none either.
    const bool utf8 = postazione.dialetto.utf8;
    postazione.modo = presa.modo;
    postazione.dialetto = presa.dialetto;
    postazione.dialetto.utf8 = utf8;
    postazione.tasti = presa.tasti;
    postazione.suonaCampanello = presa.suonaCampanello;
    postazione.annuncia = presa.annuncia;
    postazione.tieneSchermo = presa.tieneSchermo;
    postazione.guardaFinestra = presa.guardaFinestra;
    postazione.coloriPropri = presa.coloriPropri;
    return true;
}

// Takes the dialect alone, whatever `prende` says, and again keeps the caller's encoding.
void PrendiFlusso(Postazione &postazione)
{
    const bool utf8 = postazione.dialetto.utf8;
    postazione.dialetto = presa.dialetto;
    postazione.dialetto.utf8 = utf8;
}

void PreparaResa(Canale canale, std::string_view bytes)
{
    canaleResa = canale;
    resa = bytes;
}

unsigned long ScriviPostazione(Canale canale, std::string_view bytes)
{
    // A failed write records nothing; standard error and the progress line go on working, so
    // messages about the failure can still be checked.
    if (guasto != 0 && canale == Canale::uscita)
        return guasto;
    (canale == Canale::uscita ? uscita : canale == Canale::errori ? errori : progresso) += bytes;
    return 0;
}

unsigned long RendiPostazione(std::string_view bytes)
{
    ++rese;
    ultimo = bytes;
    const unsigned long errore = ScriviPostazione(Canale::uscita, bytes);
    // The prepared bytes follow the first give-back only, and only if its own write succeeded;
    // later calls send just what they are handed.
    if (rese == 1 && errore == 0)
        return ScriviPostazione(canaleResa, resa);
    return errore;
}

Attesa AttendiPostazione(char *dove, int quanti, int millisecondi, bool ingresso)
{
    // Recorded before anything else, so waits that find no event count too.
    attese.push_back(millisecondi);
    Attesa attesa;
    // Keys typed during a pause wait for the next read.
    if (eventi.empty() || (!ingresso && eventi.front().tipo == Evento::tasti)) {
        // With nothing to deliver, a pause (`ingresso` false) times out and a read sees the end of
        // input. Keys at the front during a pause stay queued, and hold back the events behind
        // them.
        attesa.scaduta = !ingresso;
        attesa.fine = ingresso;
        return attesa;
    }
    Evento &evento = eventi.front();
    switch (evento.tipo) {
    case Evento::tasti: {
        // Keys longer than the buffer are split over several waits: "123" with room for 2 gives
        // "12" and leaves "3" at the front for the next one.
        const std::size_t letti = std::min(evento.byte.size(), static_cast<std::size_t>(quanti));
        evento.byte.copy(dove, letti);
        evento.byte.erase(0, letti);
        attesa.letti = static_cast<int>(letti);
        if (!evento.byte.empty())
            return attesa;
        break;
    }
    case Evento::scade: attesa.scaduta = true; break;
    case Evento::fine: attesa.fine = true; break;
    case Evento::ridimensiona:
    case Evento::cambia:
        // Both widths change together, so a later MisuraPostazione sees the new size on each
        // channel.
        colonne = colonneErrori = evento.colonne;
        righe = evento.righe;
        attesa.ridimensionata = evento.tipo == Evento::ridimensiona;
        // A silent change looks like a timeout: the new size is found only by measuring again.
        attesa.scaduta = !attesa.ridimensionata;
        break;
    case Evento::riprende: attesa.ripresa = attesa.ridimensionata = true; break;
    case Evento::interrompe: attesa.interruzione = evento.numero; break;
    case Evento::errore: attesa.errore = static_cast<unsigned long>(evento.numero); break;
    }
    // Reached once the event is used up; `evento` refers into the queue and must not be touched
    // after this.
    eventi.pop_front();
    return attesa;
}

unsigned long ScriviRiquadro(const Riquadro &riquadro)
{
    // Cells fail with the same error as bytes on standard output, and are not recorded then.
    if (guasto != 0)
        return guasto;
    riquadri.push_back(riquadro);
    return 0;
}

void DimensionaPostazione(int quanteColonne, int quanteRighe) { dimensioni.emplace_back(quanteColonne, quanteRighe); }

void AnnunciaPostazione(std::string_view righeDette, std::string_view allerte)
{
    annunci.emplace_back(righeDette, allerte);
}

void SuonaPostazione(int hertz, int millisecondi) { toni.emplace_back(hertz, millisecondi); }

void ScartaPostazione() { ++scarti; }

std::string MotivoPostazione(unsigned long errore) { return "guasto " + std::to_string(errore); }

void EsciPostazione(int stato) { throw Fine{stato, false}; }

// Adds 128 as shells do for a signal: interruption 2 gives state 130.
void EsciInterrotta(int interruzione) { throw Fine{128 + interruzione, true}; }
