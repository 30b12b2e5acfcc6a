// The console session: the one place that decides, for every platform, how
// the screen model reaches the console. The views draw into the model; at
// each flush the console is brought to show it in one output call: the
// presenter's bytes, a rectangle of cells, or plain lines. A console too
// small for the screen shows one line saying so, and only the end of input
// counts until it is large enough again. The backend (console.h) takes,
// waits, writes and gives back.
#include "terminale/sessione.h"

#include "terminale/campo.h"
#include "terminale/console.h"
#include "terminale/griglia.h"
#include "terminale/riquadro.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Sessione {
    Console console; // what the backend found and took
    Aspetto aspetto; // what the screen means
    Modo modo = Modo::righe;
    bool piccolo = false;                             // too small for the screen: the model waits, unshown
    int colonne = colonneSchermo;                     // the console's size when last measured
    int righe = righeSchermo;                         //
    Mostrato mostrato;                                // what the console shows
    unsigned long righeStampate[righeSchermo] = {};   // plain lines: the rows' write counts when printed
    unsigned long righeAnnunciate[righeSchermo] = {}; // the same, for a screen reader
    std::string daScrivere;                           // the update being assembled
    Riquadro riquadro;                                // the update being handed, as cells
    bool cursoreVoluto = false;                       // the cursor shown by the last update
};

Sessione sessione;

// A write or read that failed: the console back, the reason on standard
// error, status 1.
[[noreturn]] void Fallisci(const char *cosa, unsigned long errore)
{
    RendiConsole("");
    AvvisaConsole(sessione.aspetto.nome + ": errore di " + cosa + ": " + MotivoConsole(errore));
    EsciConsole(1);
}

void Verifica(unsigned long errore)
{
    if (errore != 0)
        Fallisci("scrittura", errore);
}

void Invia()
{
    if (!sessione.daScrivere.empty())
        Verifica(ScriviConsole(sessione.daScrivere));
    sessione.daScrivere.clear();
}

// What changed, in words, for a console that has a screen reader beside it.
void Annuncia()
{
    if (!sessione.console.annuncia)
        return;
    std::string righe;
    std::string avvisi;
    AnnunciaRighe(griglia, sessione.righeAnnunciate, sessione.aspetto, righe, avvisi);
    if (!righe.empty())
        AnnunciaConsole(righe, avvisi);
}

// One screen update: what changed, with a bell if asked, in one call.
void Consegna(bool cursore, bool campanello)
{
    Sessione &s = sessione;
    s.cursoreVoluto = cursore;
    const Terminale &terminale = s.console.terminale;
    switch (s.modo) {
    case Modo::righe:
        PresentaRighe(griglia, s.righeStampate, terminale.utf8, s.aspetto, s.daScrivere);
        if (cursore) // before a read of the menu
            s.daScrivere += RigaPrompt(griglia, terminale.utf8, s.aspetto);
        break;
    case Modo::sequenze:
        if (s.piccolo)
            break;
        Presenta(griglia, cursore, terminale, s.aspetto, s.mostrato, s.daScrivere);
        if (campanello)
            s.daScrivere += terminale.campanello;
        Annuncia();
        break;
    case Modo::celle:
        if (!s.piccolo) {
            PresentaRiquadro(griglia, cursore, s.colonne, s.righe, s.mostrato, s.riquadro);
            Verifica(ScriviRiquadro(s.riquadro));
        }
        break;
    }
    Invia();
}

// Measures the console; true when the screen fits (or there is no size to
// go by).
bool AbbastanzaGrande()
{
    if (!MisuraConsole(sessione.colonne, sessione.righe))
        return true;
    return sessione.colonne >= colonneSchermo && sessione.righe >= righeSchermo;
}

// Forgets what the console shows and shows the screen again, or, on a
// console too small for it, one line that says so.
void Ridisegna()
{
    Sessione &s = sessione;
    if (s.modo == Modo::righe)
        return;
    Dimentica(s.mostrato);
    s.piccolo = !AbbastanzaGrande();
    if (!s.piccolo) {
        Consegna(s.cursoreVoluto, false);
        return;
    }
    const std::string avviso = AvvisoTroppoPiccolo(s.aspetto.nome, s.colonne, s.righe, true);
    if (s.modo == Modo::sequenze) {
        const Terminale &terminale = s.console.terminale;
        s.daScrivere += terminale.predefiniti;
        if (terminale.cursoreNascondibile)
            s.daScrivere += terminale.nascondiCursore;
        s.daScrivere += terminale.pulisci + avviso;
        Invia();
    } else {
        RiquadroAvviso(avviso, s.colonne, s.righe, s.console.coloriPropri, s.riquadro);
        Verifica(ScriviRiquadro(s.riquadro));
    }
}

// What a wait brought besides input: a stop and continue, a new size.
void Eventi(const Attesa &attesa)
{
    if (attesa.errore != 0)
        Fallisci("lettura", attesa.errore);
    if (attesa.ripresa && sessione.modo == Modo::sequenze)
        sessione.daScrivere += sessione.console.terminale.schermoAlternativo;
    if (attesa.ripresa || attesa.ridimensionata)
        Ridisegna();
}

using Orologio = std::chrono::steady_clock;

// The milliseconds left until `scadenza`, none if it has passed.
int Resto(Orologio::time_point scadenza)
{
    const auto resto = std::chrono::ceil<std::chrono::milliseconds>(scadenza - Orologio::now()).count();
    return static_cast<int>(std::max<long long>(resto, 0));
}

// Waits `millisecondi`, seeing to stops and resizes meanwhile.
void Aspetta(int millisecondi)
{
    const auto scadenza = Orologio::now() + std::chrono::milliseconds(millisecondi);
    for (;;) {
        const int resto = Resto(scadenza);
        if (resto == 0)
            return;
        const Attesa attesa = AttendiConsole(nullptr, 0, resto, false);
        Eventi(attesa);
        if (attesa.scaduta)
            return;
    }
}

void Apri(const Console &console, const Aspetto &aspetto)
{
    sessione.console = console;
    sessione.aspetto = aspetto;
    sessione.modo = console.modo;
    sessione.piccolo = sessione.cursoreVoluto = false;
    sessione.mostrato = Mostrato{};
    sessione.mostrato.cursoreVisibile = console.cursoreVisibile;
    std::fill_n(sessione.righeStampate, righeSchermo, 0);
    std::fill_n(sessione.righeAnnunciate, righeSchermo, 0);
    sessione.daScrivere.clear();
    sessione.daScrivere.reserve(16384);
    DichiaraCampo(aspetto, console.tasti);
}

} // namespace

void SessioneAperta(const Console &console, const Aspetto &aspetto) { Apri(console, aspetto); }

bool ApriConsole(bool semplice, const Aspetto &aspetto)
{
    Console console = TrovaConsole();
    console.modo = Modo::righe;
    Apri(console, aspetto);
    if (console.erroreUscita != 0)
        Fallisci("scrittura", console.erroreUscita);
    if (console.senzaIngresso)
        return false;
    const char *term = std::getenv("TERM");
    if (semplice || !console.schermo || (term && std::strcmp(term, "dumb") == 0))
        return true; // lines of text: the console, if any, keeps its echo and its screen
    if (!console.tastiera && !AbbastanzaGrande()) {
        // Nobody at a keyboard to wait for a larger window.
        AvvisaConsole(AvvisoTroppoPiccolo(aspetto.nome, sessione.colonne, sessione.righe, false));
        return false;
    }
    const bool presa = PrendiConsole(console);
    if (console.erroreUscita != 0)
        Fallisci("scrittura", console.erroreUscita);
    if (!presa)
        return true; // no screen to be had: lines of text
    Apri(console, aspetto);
    if (sessione.modo == Modo::sequenze)
        sessione.daScrivere += console.terminale.schermoAlternativo; // with the first update
    if (!AbbastanzaGrande()) {
        // Asked to grow; the resize, if it comes, repaints.
        if (sessione.modo == Modo::sequenze)
            sessione.daScrivere += console.terminale.chiediMisure;
        Ridisegna();
    }
    return true;
}

void ChiudiConsole()
{
    Sessione &s = sessione;
    // The last update goes with the console given back, in one call.
    if (s.modo == Modo::righe)
        PresentaRighe(griglia, s.righeStampate, s.console.terminale.utf8, s.aspetto, s.daScrivere);
    else if (s.modo == Modo::sequenze && !s.piccolo) {
        Presenta(griglia, false, s.console.terminale, s.aspetto, s.mostrato, s.daScrivere);
        Annuncia();
    }
    const unsigned long errore = RendiConsole(s.daScrivere);
    s.daScrivere.clear();
    Verifica(errore);
}

void Tono(int hertz, int millisecondi)
{
    const bool suona = sessione.modo != Modo::righe;
    Consegna(false, suona && sessione.console.campanello);
    if (!sessione.console.schermo)
        return; // the notice's tones take no time in a file
    const auto fine = Orologio::now() + std::chrono::milliseconds(millisecondi);
    if (suona)
        SuonaConsole(hertz, millisecondi);
    // A tone without a sound device returns at once: it still takes its
    // time, so that the notice lasts as long everywhere.
    Aspetta(Resto(fine));
}

void Pausa(int millisecondi)
{
    Consegna(false, false);
    if (sessione.console.schermo)
        Aspetta(millisecondi);
}

void Svuota() { Consegna(true, false); }

void RidisegnaTutto() { Ridisegna(); }

bool TastieraTerminale() { return sessione.console.tastiera && sessione.modo != Modo::righe; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    const auto scadenza = Orologio::now() + std::chrono::milliseconds(millisecondi);
    for (;;) {
        const int limite = millisecondi >= 0 ? Resto(scadenza) : -1;
        const Attesa attesa = AttendiConsole(dove, quanti, limite, true);
        Eventi(attesa);
        if (attesa.fine)
            return 0;
        if (attesa.letti > 0) {
            // While the screen cannot be shown, only Ctrl-D counts.
            if (!sessione.piccolo || !TastieraTerminale())
                return attesa.letti;
            if (std::memchr(dove, 0x04, static_cast<std::size_t>(attesa.letti)))
                return 0;
            continue;
        }
        if (attesa.scaduta)
            return -1;
    }
}

void ScartaIngresso()
{
    if (TastieraTerminale() && ScartaConsole())
        Ridisegna();
}
