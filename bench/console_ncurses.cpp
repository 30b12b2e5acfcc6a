// The console through ncurses, for the benchmark only: the same program
// drawn the way a curses program would, one colour pair per attribute and a
// refresh at each flush, to compare what reaches the terminal.
#include "console/schermo.h"
#include "terminale/citazione.h"
#include "terminale/glifi.h"
#include "terminale/griglia.h"
#include "terminale/sessione.h"

#include <curses.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

bool tastiera = false;
Aspetto aspetto; // where the input field is
const std::vector<std::string> nessunTasto;
short coppie[256]; // colour pair of each attribute, 0 until first used
short prossimaCoppia = 1;

// Console colour bits are blue 1, green 2, red 4; curses' are red 1, green 2, blue 4.
short ColoreCurses(int nibble)
{
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return static_cast<short>(rgb + ((nibble & 8) ? 8 : 0));
}

attr_t Attributo(int attributo)
{
    const int indice = attributo & 0xFF;
    if (coppie[indice] == 0) {
        init_pair(prossimaCoppia, ColoreCurses(indice & 0x0F), ColoreCurses(indice >> 4));
        coppie[indice] = prossimaCoppia++;
    }
    return COLOR_PAIR(coppie[indice]);
}

} // namespace

std::vector<std::string> ArgomentiProgramma(int argc, char **argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void DichiaraAspetto(const Aspetto &suo) { aspetto = suo; }

const Aspetto &AspettoDichiarato() { return aspetto; }

const std::vector<std::string> &TastiDichiarati() { return nessunTasto; }

std::string Cita(std::string_view testo) { return Citazione(testo, true); }

void Messaggio(std::string_view testo, std::string_view poi)
{
    std::fprintf(stderr, "%s: %.*s\n", aspetto.nome.c_str(), static_cast<int>(testo.size()), testo.data());
    if (!poi.empty())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(poi.size()), poi.data());
}

bool ApriPostazione(bool)
{
    std::setlocale(LC_ALL, "");
    if (!newterm(nullptr, stdout, stdin))
        return false;
    start_color();
    cbreak();
    noecho();
    nonl();
    tastiera = isatty(STDIN_FILENO);
    return true;
}

void ChiudiPostazione()
{
    refresh();
    endwin();
}

void gotoRC(short rg, short col) { move(rg, col); }

void Colore(int attributo) { attrset(Attributo(attributo)); }

// Blocks tell a reader of text how to read the screen; curses draws it.
void DichiaraBlocco(short, short, short, short) {}
void SenzaBlocchi() {}

void ScriviTesto(std::string_view testo)
{
    for (char byte : testo) {
        const std::string_view glifo = Glifo(byte, true);
        if (glifo.empty())
            addch(static_cast<unsigned char>(byte));
        else
            addnstr(glifo.data(), static_cast<int>(glifo.size()));
    }
}

void PulisciSchermo()
{
    bkgdset(' ' | getattrs(stdscr));
    clear();
}

void Tono(int /*hertz*/, int millisecondi)
{
    beep();
    refresh();
    napms(millisecondi);
}

void Pausa(int millisecondi)
{
    refresh();
    napms(millisecondi);
}

void RidisegnaTutto() { clearok(curscr, TRUE); }

// The input field draws into the screen model, as it does for every
// console: its cells and the cursor are copied from there.
void Aggiorna()
{
    if (aspetto.rigaCampo >= 0) {
        for (int c = aspetto.colonnaCampo; c < aspetto.colonnaCampo + aspetto.larghezzaCampo; ++c) {
            const Cella &cella = griglia.celle[aspetto.rigaCampo][c];
            attrset(Attributo(cella.attributo));
            mvaddch(aspetto.rigaCampo, c, static_cast<unsigned char>(cella.byte));
        }
        move(griglia.rigaCursore, griglia.colonnaCursore);
    }
    refresh();
}

bool TastieraTerminale() { return tastiera; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    pollfd ingresso{STDIN_FILENO, POLLIN, 0};
    for (;;) {
        const int pronti = poll(&ingresso, 1, millisecondi);
        if (pronti == 0)
            return -1;
        if (pronti < 0 && errno == EINTR)
            continue;
        const ssize_t letti = read(STDIN_FILENO, dove, static_cast<std::size_t>(quanti));
        if (letti < 0 && errno == EINTR)
            continue;
        return letti < 0 ? 0 : static_cast<int>(letti);
    }
}

void ScartaIngresso()
{
    if (tastiera)
        flushinp();
}

// No --simula in the benchmark's peer.
void ApriFlusso(bool) {}
bool CelleFlusso(int) { return false; }
bool ColoriFlusso() { return false; }
void ScriviFlusso(std::string_view testo) { std::fwrite(testo.data(), 1, testo.size(), stdout); }
void ScriviCelle(const Cella *, int) {}
bool ProgressoFlusso() { return false; }
int LarghezzaProgresso() { return 0; }
void MostraProgresso(std::string_view) {}
int AttendiFlusso(int) { return 0; }
std::chrono::steady_clock::duration TempoFermo() { return {}; }
void FineProgresso() {}
void ChiudiFlusso() { std::fflush(stdout); }
void TerminaInterrotta(int) { std::exit(130); }
