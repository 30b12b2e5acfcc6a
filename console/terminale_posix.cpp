// The console on a POSIX terminal: escape sequences for cursor, colours and
// clearing, collected with the text in one buffer that leaves in one write
// per screen update.
#include "console/schermo.h"
#include "console/terminale.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int descrittore = STDOUT_FILENO;
bool utf8 = false;
std::string daScrivere;
// What the terminal is known to be in, so that nothing is sent twice;
// -1 when unknown.
int attributoAttuale = -1;
int rigaAttuale = -1;
int colonnaAttuale = -1;

// Console colour bits are blue 1, green 2, red 4; a terminal's are red 1,
// green 2, blue 4. Intensity picks the bright set.
int ColoreAnsi(int nibble, int normale, int brillante)
{
    const int rgb = ((nibble & 4) ? 1 : 0) | (nibble & 2) | ((nibble & 1) ? 4 : 0);
    return ((nibble & 8) ? brillante : normale) + rgb;
}

void Dormi(int millisecondi)
{
    timespec resto{millisecondi / 1000, (millisecondi % 1000) * 1000000L};
    while (nanosleep(&resto, &resto) == -1 && errno == EINTR) {
    }
}

// Default attributes, visible cursor, cursor under the frame.
const char ripristino[] = "\x1b[0m\x1b[?25h\x1b[27;1H\r\n";

void AllaFine(int segnale)
{
    ssize_t scritti = write(descrittore, ripristino, sizeof ripristino - 1);
    (void)scritti;
    // The handler was installed with SA_RESETHAND: raised again, the signal
    // takes its default action once this returns.
    raise(segnale);
}

void Intercetta(int segnale)
{
    struct sigaction prima {};
    sigaction(segnale, nullptr, &prima);
    if (prima.sa_handler == SIG_IGN) // as under nohup: stays ignored
        return;
    struct sigaction azione {};
    azione.sa_handler = AllaFine;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESETHAND;
    sigaction(segnale, &azione, nullptr);
}

} // namespace

void TerminaleSu(int nuovo, bool conUtf8)
{
    descrittore = nuovo;
    utf8 = conUtf8;
    daScrivere.clear();
    attributoAttuale = rigaAttuale = colonnaAttuale = -1;
}

bool ApriConsole()
{
    const bool terminale = isatty(STDOUT_FILENO);
    if (terminale) {
        winsize dimensioni{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &dimensioni) == 0 && dimensioni.ws_col > 0 &&
            (dimensioni.ws_col < 80 || dimensioni.ws_row < 27)) {
            const std::string avviso = "torneo: serve un terminale di almeno 80x27 (ora " +
                                       std::to_string(dimensioni.ws_col) + "x" + std::to_string(dimensioni.ws_row) +
                                       ")\n";
            ssize_t scritti = write(STDERR_FILENO, avviso.data(), avviso.size());
            (void)scritti;
            return false;
        }
    }
    std::setlocale(LC_CTYPE, "");
    TerminaleSu(STDOUT_FILENO, std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0);
    daScrivere.reserve(16384);
    if (terminale) { // a file or a pipe has no colours or cursor to restore
        Intercetta(SIGINT);
        Intercetta(SIGTERM);
        Intercetta(SIGHUP);
    }
    return true;
}

void ChiudiConsole()
{
    daScrivere += "\x1b[0m";
    Svuota();
}

void gotoRC(short rg, short col)
{
    if (rg == rigaAttuale && col == colonnaAttuale)
        return;
    daScrivere += "\x1b[";
    daScrivere += std::to_string(rg + 1);
    daScrivere += ';';
    daScrivere += std::to_string(col + 1);
    daScrivere += 'H';
    rigaAttuale = rg;
    colonnaAttuale = col;
}

void Colore(int attributo)
{
    if (attributo == attributoAttuale)
        return;
    daScrivere += "\x1b[";
    daScrivere += std::to_string(ColoreAnsi(attributo & 0x0F, 30, 90));
    daScrivere += ';';
    daScrivere += std::to_string(ColoreAnsi((attributo >> 4) & 0x0F, 40, 100));
    daScrivere += 'm';
    attributoAttuale = attributo;
}

void ScriviTesto(std::string_view testo)
{
    std::size_t inizio = 0; // of the plain ASCII run not yet copied
    for (std::size_t n = 0; n < testo.size(); ++n) {
        const std::string_view glifo = Glifo(testo[n], utf8);
        if (!glifo.empty()) {
            daScrivere.append(testo.substr(inizio, n - inizio));
            daScrivere.append(glifo);
            inizio = n + 1;
        }
    }
    daScrivere.append(testo.substr(inizio));
    // Every byte of ours fills one cell. Past the last column the terminal
    // may wrap or not: from there on the column is unknown.
    if (colonnaAttuale >= 0)
        colonnaAttuale += static_cast<int>(testo.size());
    if (colonnaAttuale >= 80)
        rigaAttuale = colonnaAttuale = -1;
}

void PulisciSchermo()
{
    daScrivere += "\x1b[H\x1b[2J";
    rigaAttuale = colonnaAttuale = 0;
}

void Tono(int /*hertz*/, int millisecondi)
{
    daScrivere += '\a';
    Svuota();
    Dormi(millisecondi);
}

void Pausa(int millisecondi)
{
    Svuota();
    Dormi(millisecondi);
}

void Svuota()
{
    std::size_t inviati = 0;
    while (inviati < daScrivere.size()) {
        const ssize_t scritti = write(descrittore, daScrivere.data() + inviati, daScrivere.size() - inviati);
        if (scritti > 0)
            inviati += static_cast<std::size_t>(scritti);
        else if (!(scritti == -1 && errno == EINTR))
            break; // the terminal is gone: nothing more can be shown
    }
    daScrivere.clear();
    // What is typed next is echoed by the terminal and moves its cursor.
    rigaAttuale = colonnaAttuale = -1;
}
