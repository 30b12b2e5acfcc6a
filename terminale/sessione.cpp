// The console session: the one place that decides, for every platform, how
// the screen model reaches the console. The views draw into the model; at
// each update the console is brought to show it in one output call: the
// presenter's bytes, a rectangle of cells, or plain lines. A console too
// small for the screen shows one line saying so, and only the end of input
// counts until it is large enough again. A stream of text (--simula,
// --help) goes out through here too, with its colours and its progress
// line. The backend (piattaforma.h) takes, waits, writes and gives back.
#include "sessione.h"

#include "citazione.h"
#include "glifi.h"
#include "griglia.h"
#include "piattaforma.h"
#include "riquadro.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Orologio = std::chrono::steady_clock;

// How often a console whose window may change size without telling is
// looked at.
const int sguardoFinestra = 250;

struct Sessione {
    Aspetto aspetto;                                  // what the screen means, the program's words
    Postazione postazione;                            // what the backend found and took
    Modo modo = Modo::righe;                          // how the screen reaches the console
    bool piccolo = false;                             // too small for the screen: the model waits, unshown
    int colonne = 0;                                  // the console's size when last measured; 0 unknown
    int righe = 0;                                    //
    int colonneChieste = 0;                           // the size the window was asked to take; 0 none
    int righeChieste = 0;                             //
    int colonnePrima = 0;                             // the size it had then, put back at the end
    int righePrima = 0;                               //
    Mostrato mostrato;                                // what the console shows
    unsigned long righeStampate[righeSchermo] = {};   // plain lines: the rows' write counts when printed
    unsigned long righeAnnunciate[righeSchermo] = {}; // the same, for a screen reader
    std::string daScrivere;                           // the update being assembled
    Riquadro riquadro;                                // the update being handed, as cells
    Tinte tinte{};                                    // the colours the cells show in
    bool cursoreVoluto = false;                       // the cursor shown by the last update

    // A stream of text.
    bool celle = false;         // standard output takes lines of cells
    int colonneUscita = 0;      // its width
    bool progresso = false;     // standard error takes a progress line
    int colonneErrori = 0;      // its width
    std::string progressoVisto; // the progress line shown, as given; empty: none
    bool interrotta = false;    // an interruption came: the terminal echoed it
    Orologio::duration fermo{}; // time spent stopped
};

Sessione sessione;

// A write or read that failed: the console back, the reason on standard
// error, status 1.
[[noreturn]] void Fallisci(const std::string &cosa, unsigned long errore)
{
    RendiPostazione("");
    Messaggio(cosa + ": " + MotivoPostazione(errore));
    EsciPostazione(1);
}

void Verifica(unsigned long errore)
{
    if (errore != 0)
        Fallisci(sessione.aspetto.erroreScrittura, errore);
}

void Invia()
{
    if (!sessione.daScrivere.empty())
        Verifica(ScriviPostazione(Canale::uscita, sessione.daScrivere));
    sessione.daScrivere.clear();
}

// What the environment asks of every console, read once for each: the
// terminal's own colours (NO_COLOR set and not empty), no screen at all
// (TERM=dumb).
bool SenzaColori()
{
    const char *valore = std::getenv("NO_COLOR");
    return valore && *valore;
}

bool TerminaleMuto()
{
    const char *term = std::getenv("TERM");
    return term && std::strcmp(term, "dumb") == 0;
}

// What changed, in words, for a console that has a screen reader beside it.
void Annuncia()
{
    if (!sessione.postazione.annuncia)
        return;
    std::string righe;
    std::string allerte;
    AnnunciaRighe(griglia, sessione.righeAnnunciate, sessione.aspetto, righe, allerte);
    if (!righe.empty())
        AnnunciaPostazione(righe, allerte);
}

// One screen update: what changed, with a bell if asked, in one call.
void MostraSchermo(bool cursore, bool campanello)
{
    Sessione &s = sessione;
    s.cursoreVoluto = cursore;
    const Dialetto &dialetto = s.postazione.dialetto;
    switch (s.modo) {
    case Modo::righe:
        RigheSemplici(griglia, s.righeStampate, dialetto.utf8, s.aspetto, s.daScrivere);
        if (cursore) // before a read of the menu
            s.daScrivere += RigaPrompt(griglia, dialetto.utf8, s.aspetto);
        break;
    case Modo::sequenze:
        if (s.piccolo)
            break;
        Presenta(griglia, cursore, dialetto, s.aspetto, s.mostrato, s.daScrivere);
        if (campanello)
            s.daScrivere += dialetto.campanello;
        Annuncia();
        break;
    case Modo::celle:
        if (!s.piccolo) {
            PresentaRiquadro(griglia, cursore, s.colonne, s.righe, s.tinte, s.mostrato, s.riquadro);
            Verifica(ScriviRiquadro(s.riquadro));
            Annuncia();
        }
        break;
    }
    Invia();
}

// Measures the console; false when it has no size to go by, where its
// terminal's entry may still tell one.
bool Misura(Canale canale, int &colonne, int &righe)
{
    if (MisuraPostazione(canale, colonne, righe))
        return true;
    const Dialetto &dialetto = sessione.postazione.dialetto;
    colonne = dialetto.colonne;
    righe = dialetto.righe;
    return colonne > 0 && righe > 0;
}

// Measures the console; true when the screen fits (or there is no size to
// go by).
bool AbbastanzaGrande()
{
    Sessione &s = sessione;
    if (!Misura(Canale::uscita, s.colonne, s.righe)) {
        s.colonne = s.righe = 0;
        return true;
    }
    return s.colonne >= colonneSchermo && s.righe >= righeSchermo;
}

// The bytes that give the console back: the dialect's, and the window put
// back to the size it had where it was asked to grow.
void PreparaLaResa()
{
    const Sessione &s = sessione;
    if (s.modo == Modo::righe)
        return;
    std::string resa = Restituzione(s.postazione.dialetto);
    if (s.colonneChieste > 0)
        resa += MisureXterm(s.colonnePrima, s.righePrima);
    PreparaResa(Canale::uscita, resa);
}

// A window too small for the screen is asked to grow, where the console
// can be asked: never to less than it has, and put back at the end.
void ChiediDiCrescere()
{
    Sessione &s = sessione;
    if (s.colonne == 0)
        return;
    const int colonne = std::max(s.colonne, colonneSchermo);
    const int righe = std::max(s.righe, righeSchermo);
    if (s.modo == Modo::celle) {
        DimensionaPostazione(colonne, righe);
        return;
    }
    if (s.modo != Modo::sequenze || !s.postazione.dialetto.finestraXterm)
        return;
    s.colonnePrima = s.colonne;
    s.righePrima = s.righe;
    s.colonneChieste = colonne;
    s.righeChieste = righe;
    s.daScrivere += MisureXterm(colonne, righe);
    PreparaLaResa();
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
        MostraSchermo(s.cursoreVoluto, false);
        return;
    }
    const std::string linea = RigaTroppoPiccolo(s.aspetto, s.colonne, s.righe);
    if (s.modo == Modo::sequenze) {
        const Dialetto &dialetto = s.postazione.dialetto;
        s.daScrivere += dialetto.predefiniti;
        if (dialetto.cursoreNascondibile)
            s.daScrivere += dialetto.nascondiCursore;
        s.daScrivere += dialetto.pulisci + linea;
        Invia();
    } else {
        RiquadroDiTesto(linea, s.colonne, s.righe, s.postazione.coloriPropri, s.riquadro);
        Verifica(ScriviRiquadro(s.riquadro));
    }
}

// A size that may be new: the screen shown again if it is.
void NuoveMisure()
{
    Sessione &s = sessione;
    int colonne = 0;
    int righe = 0;
    if (!Misura(Canale::uscita, colonne, righe) || (colonne == s.colonne && righe == s.righe))
        return;
    // Resized by someone else than us: that size is theirs to keep.
    if (s.colonneChieste > 0 && (colonne != s.colonneChieste || righe != s.righeChieste)) {
        s.colonneChieste = s.righeChieste = 0;
        PreparaLaResa();
    }
    Ridisegna();
}

// What a wait brought besides input: a stop and continue, a new size.
void Eventi(const Attesa &attesa)
{
    Sessione &s = sessione;
    if (attesa.errore != 0)
        Fallisci(s.aspetto.erroreLettura, attesa.errore);
    if (attesa.ripresa) {
        if (s.modo == Modo::sequenze)
            s.daScrivere += Presa(s.postazione.dialetto);
        Ridisegna();
    } else if (attesa.ridimensionata || s.postazione.guardaFinestra) {
        NuoveMisure();
    }
}

// The milliseconds left until `scadenza`, none if it has passed.
int Resto(Orologio::time_point scadenza)
{
    const auto resto = std::chrono::ceil<std::chrono::milliseconds>(scadenza - Orologio::now()).count();
    return static_cast<int>(std::max<long long>(resto, 0));
}

// One wait of the backend, up to `millisecondi` (-1: no limit), no longer
// than the look at a window that may change size without telling; then
// what it brought besides input is seen to.
Attesa Attendi(char *dove, int quanti, int millisecondi, bool ingresso)
{
    int limite = millisecondi;
    if (sessione.postazione.guardaFinestra)
        limite = limite < 0 ? sguardoFinestra : std::min(limite, sguardoFinestra);
    Attesa attesa = AttendiPostazione(dove, quanti, limite, ingresso);
    Eventi(attesa);
    if (attesa.scaduta && limite != millisecondi)
        attesa.scaduta = false; // only the look's time ran out
    return attesa;
}

// Waits `millisecondi`, seeing to stops and resizes meanwhile.
void Aspetta(int millisecondi)
{
    const auto scadenza = Orologio::now() + std::chrono::milliseconds(millisecondi);
    for (int resto = millisecondi; resto > 0; resto = Resto(scadenza))
        if (Attendi(nullptr, 0, resto, false).scaduta)
            return;
}

void NuovaSessione(const Postazione &postazione)
{
    Sessione &s = sessione;
    const Aspetto aspetto = s.aspetto;
    s = Sessione{};
    s.aspetto = aspetto;
    s.postazione = postazione;
    s.modo = postazione.modo;
    s.mostrato.cursoreVisibile = postazione.cursoreVisibile;
    s.tinte = TinteConsole(postazione.dialetto, aspetto, postazione.coloriPropri);
    s.daScrivere.reserve(16384);
}

// What taking the console could not have, told once in a run: an entry
// that cannot be used, no pipe for the signals.
void Avvisi(const Postazione &postazione)
{
    static bool voceDetta = false;
    static bool segnaliDetti = false;
    if (postazione.voceRifiutata && !voceDetta) {
        voceDetta = true;
        Messaggio(sessione.aspetto.voceInutilizzabile);
    }
    if (postazione.erroreSegnali != 0 && !segnaliDetti) {
        segnaliDetti = true;
        std::string testo = sessione.aspetto.senzaSegnali;
        const std::size_t dove = testo.find("{motivo}");
        if (dove != std::string::npos)
            testo.replace(dove, 8, MotivoPostazione(postazione.erroreSegnali));
        Messaggio(testo);
    }
}

} // namespace

std::vector<std::string> ArgomentiProgramma(int argc, char **argv) { return ArgomentiPostazione(argc, argv); }

void DichiaraAspetto(const Aspetto &aspetto) { sessione.aspetto = aspetto; }

const Aspetto &AspettoDichiarato() { return sessione.aspetto; }

void Messaggio(std::string_view testo, std::string_view poi)
{
    std::string righe = RigaMessaggio(sessione.aspetto, testo) + "\n";
    if (!poi.empty())
        righe.append(poi).append("\n");
    // Read as the program's other text is, before any console is found too;
    // what it quotes from outside is ASCII where that is not UTF-8 (Cita).
    righe = TestoLeggibile(sessione.aspetto, righe, TestoInUtf8());
    ScriviPostazione(Canale::errori, righe); // where standard error fails too, nothing is left to tell
}

std::string Cita(std::string_view testo) { return Citazione(testo, TestoInUtf8()); }

bool ApriPostazione(bool semplice)
{
    Postazione postazione = TrovaPostazione();
    postazione.modo = Modo::righe;
    NuovaSessione(postazione);
    if (postazione.erroreUscita != 0)
        Fallisci(sessione.aspetto.erroreScrittura, postazione.erroreUscita);
    if (postazione.senzaIngresso)
        return false;
    // Lines of text where there is no screen to draw on, or nobody at its
    // keyboard to play on it (input from a file or a pipe would play the
    // whole game before anyone could read it): the console, if any, keeps
    // its echo and its screen.
    if (semplice || !postazione.uscitaSuTerminale || !postazione.tastiera || TerminaleMuto())
        return true;
    const bool presa = PrendiPostazione(postazione);
    Avvisi(postazione);
    if (postazione.erroreUscita != 0)
        Fallisci(sessione.aspetto.erroreScrittura, postazione.erroreUscita);
    if (!presa)
        return true; // no screen to be had: lines of text
    if (SenzaColori())
        postazione.dialetto.colori = 0;
    NuovaSessione(postazione);
    PreparaLaResa();
    if (sessione.modo == Modo::sequenze)
        sessione.daScrivere += Presa(postazione.dialetto); // with the first update
    if (!AbbastanzaGrande()) {
        ChiediDiCrescere(); // the resize, if it comes, repaints
        Ridisegna();
    }
    return true;
}

void ChiudiPostazione()
{
    Sessione &s = sessione;
    // The last update goes with the console given back, in one call.
    if (s.modo == Modo::righe)
        RigheSemplici(griglia, s.righeStampate, s.postazione.dialetto.utf8, s.aspetto, s.daScrivere);
    else if (s.modo == Modo::sequenze && !s.piccolo) {
        Presenta(griglia, false, s.postazione.dialetto, s.aspetto, s.mostrato, s.daScrivere);
        Annuncia();
    } else if (s.modo == Modo::celle && !s.piccolo && s.postazione.tieneSchermo) {
        PresentaRiquadro(griglia, false, s.colonne, s.righe, s.tinte, s.mostrato, s.riquadro);
        Verifica(ScriviRiquadro(s.riquadro));
        Annuncia();
    }
    const unsigned long errore = RendiPostazione(s.daScrivere);
    s.daScrivere.clear();
    Verifica(errore);
}

void Tono(int hertz, int millisecondi)
{
    const bool suona = sessione.modo != Modo::righe;
    MostraSchermo(false, suona && sessione.postazione.suonaCampanello);
    if (!sessione.postazione.uscitaSuTerminale)
        return; // the notice's tones take no time in a file
    const auto fine = Orologio::now() + std::chrono::milliseconds(millisecondi);
    if (suona)
        SuonaPostazione(hertz, millisecondi);
    // However long the tone took, or however little (no sound device), the
    // notice lasts as long everywhere.
    Aspetta(Resto(fine));
}

void Pausa(int millisecondi)
{
    MostraSchermo(false, false);
    if (sessione.postazione.uscitaSuTerminale)
        Aspetta(millisecondi);
}

void Aggiorna() { MostraSchermo(true, false); }

void RidisegnaTutto() { Ridisegna(); }

bool TastieraTerminale() { return sessione.postazione.tastiera && sessione.modo != Modo::righe; }

const std::vector<std::string> &TastiDichiarati() { return sessione.postazione.tasti; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    const auto scadenza = Orologio::now() + std::chrono::milliseconds(millisecondi);
    for (;;) {
        const int limite = millisecondi >= 0 ? Resto(scadenza) : -1;
        const Attesa attesa = Attendi(dove, quanti, limite, true);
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
    if (!sessione.postazione.tastiera)
        return;
    ScartaPostazione();
    NuoveMisure(); // a new size may have come among the keys
}

// The stream.

void ApriFlusso(bool semplice)
{
    Postazione postazione = TrovaPostazione();
    NuovaSessione(postazione);
    if (postazione.erroreUscita != 0)
        Fallisci(sessione.aspetto.erroreScrittura, postazione.erroreUscita);
    PrendiFlusso(postazione);
    Avvisi(postazione);
    if (SenzaColori())
        postazione.dialetto.colori = 0;
    NuovaSessione(postazione);
    Sessione &s = sessione;
    // Without the signals' pipe a stop or Ctrl-C would find a progress
    // line or colours on the terminal: plain text.
    const bool testo = semplice || TerminaleMuto() || postazione.erroreSegnali != 0;
    int righe = 0;
    s.celle = !testo && postazione.uscitaSuTerminale && Misura(Canale::uscita, s.colonneUscita, righe);
    s.progresso = !testo && postazione.erroriSuTerminale && Misura(Canale::errori, s.colonneErrori, righe);
}

// The window's width now, not as last measured: it may have changed since
// the last wait, or without a signal to tell.
bool CelleFlusso(int colonne)
{
    Sessione &s = sessione;
    int righe = 0;
    if (s.celle && !Misura(Canale::uscita, s.colonneUscita, righe))
        s.colonneUscita = 0;
    return s.celle && s.colonneUscita >= colonne;
}

bool ColoriFlusso() { return sessione.celle && sessione.postazione.dialetto.colori > 0; }

void ScriviFlusso(std::string_view testo)
{
    if (!testo.empty())
        Verifica(ScriviPostazione(Canale::uscita,
                                  TestoLeggibile(sessione.aspetto, testo, sessione.postazione.dialetto.utf8)));
}

void ScriviCelle(const Cella *celle, int quante)
{
    std::string linea;
    LineaDiCelle(celle, quante, sessione.postazione.dialetto, sessione.aspetto, linea);
    ScriviFlusso(linea);
}

bool ProgressoFlusso() { return sessione.progresso; }

// Room for the line and the cursor after it, which must not wrap.
int LarghezzaProgresso() { return std::max(sessione.colonneErrori - 1, 0); }

namespace {

// Blanks the line the cursor is on, from its start: the whole line, and
// what a narrower window wrapped of it onto the lines below.
std::string Sbianca(int larghezza)
{
    const Dialetto &dialetto = sessione.postazione.dialetto;
    if (!dialetto.cancellaSotto.empty())
        return dialetto.aCapo + dialetto.cancellaSotto;
    return dialetto.aCapo + std::string(static_cast<std::size_t>(std::max(larghezza, 0)), ' ') + dialetto.aCapo;
}

// The progress line shown again, as it was last given, at the window's
// width now. The cursor stays at its start: wherever a window that changes
// width moves the line's characters, the next blanking starts there.
void Progresso()
{
    Sessione &s = sessione;
    if (!s.progresso)
        return;
    const Dialetto &dialetto = s.postazione.dialetto;
    std::string testo = Sbianca(s.colonneErrori - 1);
    int colonne = 0;
    for (char byte : s.progressoVisto) {
        if (colonne == LarghezzaProgresso())
            break;
        const std::string_view glifo = Glifo(byte, dialetto.utf8);
        if (glifo.empty())
            testo += byte;
        else
            testo += glifo;
        ++colonne;
    }
    testo += dialetto.aCapo;
    Verifica(ScriviPostazione(Canale::progresso, testo));
    PreparaResa(Canale::progresso, Sbianca(s.colonneErrori - 1));
}

} // namespace

void MostraProgresso(std::string_view linea)
{
    sessione.progressoVisto = linea;
    Progresso();
}

int AttendiFlusso(int millisecondi)
{
    Sessione &s = sessione;
    const auto inizio = Orologio::now();
    const Attesa attesa = AttendiPostazione(nullptr, 0, millisecondi, false);
    if (attesa.errore != 0)
        Fallisci(s.aspetto.erroreLettura, attesa.errore);
    if (attesa.ripresa)
        s.fermo += Orologio::now() - inizio; // up to a wait's length more than the stop itself
    if (attesa.ridimensionata) {
        int righe = 0;
        if (s.progresso && !Misura(Canale::errori, s.colonneErrori, righe))
            s.colonneErrori = 0;
        if (s.celle && !Misura(Canale::uscita, s.colonneUscita, righe))
            s.colonneUscita = 0;
    }
    if ((attesa.ripresa || attesa.ridimensionata) && !s.progressoVisto.empty())
        Progresso();
    s.interrotta = s.interrotta || attesa.interruzione != 0;
    return attesa.interruzione;
}

std::chrono::steady_clock::duration TempoFermo() { return sessione.fermo; }

void FineProgresso()
{
    Sessione &s = sessione;
    if (s.progresso && !s.progressoVisto.empty()) {
        Verifica(ScriviPostazione(Canale::progresso, Sbianca(s.colonneErrori - 1)));
    } else if (s.interrotta && s.postazione.uscitaSuTerminale) {
        // The ^C the terminal echoed: the line blanked at the window's width
        // now, with the entry's erase where lines of cells go out, with
        // blanks in plain text.
        int colonne = 0;
        int righe = 0;
        if (!Misura(Canale::uscita, colonne, righe))
            colonne = 3;
        std::string bianca(1, '\r');
        bianca.append(static_cast<std::size_t>(std::max(colonne - 1, 2)), ' ');
        bianca += '\r';
        ScriviFlusso(s.celle ? Sbianca(colonne - 1) : bianca);
    }
    s.progressoVisto.clear();
    s.interrotta = false;
    PreparaResa(Canale::progresso, "");
}

void ChiudiFlusso()
{
    FineProgresso();
    Verifica(RendiPostazione(""));
}

void TerminaInterrotta(int interruzione)
{
    ChiudiFlusso();
    EsciInterrotta(interruzione);
}
