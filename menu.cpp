#include "menu.h"

#include "console/schermo.h"
#include "opzioni.h"
#include "terminale/campo.h"
#include "tournament/stato.h"

#include <ctime>
#include <exception>
#include <istream>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view banner = "        Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022                       ";
constexpr std::string_view didascalia = "   torneo: otto squadre, due gironi, semifinali e finale";
constexpr std::string_view prompt = "    0-fine, 1-QUARTI FINALE, 2-SEMIFINALI, 3-FINALE      Scegli: ";

static_assert(banner.size() == larghezza);
// The widest seed text has 17 characters and the caption 56, 73 in all, so blanks remain between
// them. Didascalia subtracts unsigned sizes: if the two did not fit, the padding would wrap to a
// huge length.
static_assert(didascalia.size() + std::string_view("seme 4294967295  ").size() < larghezza);
static_assert(prompt.size() == 65);

// The prompt's row, and the input field just after the prompt.
const int rigaPrompt = R + nR + 2;
// The prompt fills columns C + K to C + K + 64; the field starts at C + K + 66, one cell further
// on.
const int colonnaCampo = C + K + static_cast<int>(prompt.size()) + 1;
const int larghezzaCampo = 6;

// Draws in the current colour. The right side lands wherever the fill ends, so the fill must be as
// wide as the inside of the frame.
void RigaCornice(int r, char sinistra, const std::string &riempimento, char destra)
{
    gotoRC(r, C);
    Scrivi(sinistra);
    Scrivi(riempimento);
    Scrivi(destra);
}

void Gruppo(int r, std::string_view etichetta, int prima, std::string_view coda)
{
    gotoRC(r, C + 1);
    Scrivi(etichetta);
    for (int numero = prima; numero <= prima + 3; ++numero) {
        Scrivi(numero);
        Scrivi('-');
        Scrivi(squadra[numero]);
        Scrivi(' ');
    }
    Scrivi(coda);
}

// A UTF-8 byte-order mark that begins the input is no input: PowerShell 5.1
// pipes one with a UTF-8 $OutputEncoding, and older Notepad saves one.
// Anywhere else its bytes are input, and end the menu as anything that is
// not a number does; so does a mark cut short.
void SaltaMarcaIniziale(std::istream &ingresso)
{
    for (const char byte : {'\xEF', '\xBB', '\xBF'}) {
        if (ingresso.peek() != std::char_traits<char>::to_int_type(byte)) {
            if (byte != '\xEF')
                ingresso.setstate(std::ios::failbit);
            return;
        }
        ingresso.get();
    }
}

} // namespace

std::uint32_t SemeNuovo()
{
    // The system's random source: two runs in the same second play two
    // tournaments. Where it has none, the clock.
    try {
        return std::random_device{}();
    } catch (const std::exception &) {
        return static_cast<std::uint32_t>(std::time(nullptr));
    }
}

std::string Didascalia(std::uint32_t seme)
{
    // The seed on the right, so that any tournament can be played again.
    const std::string semeInUso = "seme " + std::to_string(seme) + "  ";
    std::string testo(didascalia);
    // Seed 7 makes an 8-character text, so 76 - 56 - 8 = 12 blanks go in between.
    testo.append(larghezza - testo.size() - semeInUso.size(), ' ');
    return testo + semeInUso;
}

Aspetto AspettoSchermo()
{
    Aspetto aspetto;
    for (int attributo : {colTitolo, colDidascalia, colErrore})
        aspetto.inversi.set(static_cast<std::size_t>(attributo));
    aspetto.primaColonna = C + 1;
    aspetto.colonne = larghezza;
    aspetto.rigaPrompt = rigaPrompt;
    aspetto.rigaCampo = rigaPrompt;
    aspetto.colonnaCampo = colonnaCampo;
    aspetto.larghezzaCampo = larghezzaCampo;
    aspetto.attributoCampo = colSchermo;
    aspetto.attributoAllerta = colErrore;
    aspetto.cornice = {angoloAltoSx, angoloAltoDx, angoloBassoSx, angoloBassoDx,
                       giunzioneSx,  giunzioneDx,  latoCornice,   orizzontale};
    aspetto.nome = "torneo";
    aspetto.erroreLettura = "errore di lettura";
    aspetto.erroreScrittura = "errore di scrittura";
    const std::string misure = std::to_string(colonneSchermo) + "x" + std::to_string(righeSchermo);
    aspetto.troppoPiccolo = "serve un terminale di almeno " + misure + " (ora {ora})";
    aspetto.troppoPiccoloBreve = "almeno " + misure + ", ora {ora}";
    aspetto.troppoPiccoloMinimo = misure + ", ora {ora}";
    aspetto.comeUscire = "; Ctrl-C per uscire";
    aspetto.voceInutilizzabile = "la voce terminfo di TERM non si può usare: trattato come xterm";
    aspetto.senzaSegnali = "nessuna pipe per i segnali ({motivo}): solo righe di testo";
    // Without UTF-8, Italian as a keyboard without accents types it.
    aspetto.senzaUtf8 = {{"à", "a'"}, {"è", "e'"}, {"é", "e'"}, {"ì", "i'"}, {"ò", "o'"}, {"ù", "u'"}, {"È", "E'"}};
    return aspetto;
}

void Avvio(std::uint32_t seme)
{
    Semina(seme);
    AzzeraTorneo();
    // Set before the clearing, which uses it, and still in force when SchermataPrincipale starts
    // on the frame.
    Colore(colSchermo);
    PulisciSchermo();
    SchermataPrincipale(seme);
}

void SchermataPrincipale(std::uint32_t seme)
{
    RigaCornice(R, angoloAltoSx, riga, angoloAltoDx);
    RigaCornice(R + 1, latoCornice, spazi, latoCornice);
    RigaCornice(R + 2, giunzioneSx, riga, giunzioneDx);
    for (int n = 1; n <= nR; ++n)
        RigaCornice(R + 2 + n, latoCornice, spazi, latoCornice);
    RigaCornice(R + nR + 3, giunzioneSx, riga, giunzioneDx);
    RigaCornice(R + nR + 4, latoCornice, spazi, latoCornice);
    RigaCornice(R + nR + 5, angoloBassoSx, riga, angoloBassoDx);

    Colore(colTitolo);
    gotoRC(R + 1, C + 1);
    Scrivi(banner);

    Colore(colDidascalia);
    gotoRC(R + nR + 4, C + 1);
    Scrivi(Didascalia(seme));
    Gruppo(R + 3, " Girone A: ", 1, "  ");
    Gruppo(R + 4, " Girone B: ", 5, " ");
    gotoRC(R + 5, C + 1);
    Scrivi("              (speriamo che cos");
    Scrivi(iAccentata);
    Scrivi(" l'ITALIA possa qualificarsi...)            ");

    Colore(colSchermo);
    RigaCornice(R + 6, giunzioneSx, riga, giunzioneDx);
    RigaCornice(R + nR + 1, giunzioneSx, riga, giunzioneDx);

    Colore(colPrompt);
    gotoRC(rigaPrompt, C + K);
    Scrivi(prompt);
}

void Menu(std::istream &ingresso)
{
    bool primaLettura = true;
    do {
        gotoRC(rigaPrompt, colonnaCampo);
        Colore(colSchermo);
        Aggiorna();
        if (std::exchange(primaLettura, false))
            SaltaMarcaIniziale(ingresso);
        // A failed read (not a number, too big, end of input) ends the menu as 0 does.
        if (!(ingresso >> scelta))
            scelta = 0;
        if (scelta == 1)
            Quarti_finale();
        if (scelta == 2)
            Semifinali();
        if (scelta == 3)
            Finale();
    } while (scelta != 0);
}

void Congedo()
{
    Colore(colCongedo);
    gotoRC(21, 0);
    PulisciSchermo();
}

int GiocaTorneo(const Opzioni &opzioni)
{
    if (!ApriPostazione(opzioni.semplice))
        return 1;
    Avvio(opzioni.seme.value_or(SemeNuovo()));
    Menu(Ingresso());
    Congedo();
    ChiudiPostazione();
    return 0;
}
