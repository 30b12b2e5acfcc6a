// The console on a POSIX terminal. The views draw into the screen model;
// at each flush the terminal is sent what it does not show yet, in one
// write. While it runs the program owns the terminal: the alternate screen,
// its own input field without the terminal's echo, Ctrl-Z and resizing
// handled in the one place it waits, and the terminal given back on every
// way out.
#include "console/griglia.h"
#include "console/presenta.h"
#include "console/schermo.h"
#include "console/terminale.h"
#include "console/terminfo.h"
#include "console/campo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int uscita = STDOUT_FILENO;
Terminale capacita;             // what the terminal can do
Aspetto aspetto;                // what the screen's attributes and rows mean
bool terminaleUscita = false;   // standard output is a terminal: alternate screen, size, repaints
bool terminaleIngresso = false; // standard input is a terminal: no echo, keys one by one
termios impostazioni{};         // the input terminal's settings as found
int autoPipe[2] = {-1, -1};     // signal handlers write the signal's number here

bool semplice = false;                     // plain lines of text, no screen
bool pauseVere = true;                     // the notice's tones and pause take their time
unsigned long righeStampate[righeSchermo]; // plain output: the rows' write counts when printed
Mostrato mostrato;                         // what the terminal shows
std::string daScrivere;                    // the update being assembled
bool piccolo = false;                      // the terminal is too small: the model waits, unshown
bool cursoreVoluto = false;

// Taking the terminal and giving it back, as far as its entry allows: the
// alternate screen in; then its own colours, a visible cursor and the
// alternate screen out. Prepared at start, so that a signal handler only
// writes them.
std::string presa;
char resa[32] = "";
std::size_t lunghezzaResa = 0;

void PreparaResa(const Capacita &terminfo)
{
    presa = terminfo.schermoAlternativo ? "\x1b[?1049h" : "";
    std::string testo = "\x1b[0m";
    if (terminfo.terminale.cursoreNascondibile)
        testo += "\x1b[?25h";
    if (terminfo.schermoAlternativo)
        testo += "\x1b[?1049l";
    lunghezzaResa = testo.copy(resa, sizeof resa);
}

// Whether the program is in the terminal's foreground. In the background
// (stopped and then killed, or started with &) the terminal belongs to
// someone else: touching it would stop the program again. Async-signal-safe.
bool InPrimoPiano()
{
    const int terminale = terminaleIngresso ? STDIN_FILENO : uscita;
    const pid_t primoPiano = tcgetpgrp(terminale);
    return primoPiano < 0 || primoPiano == getpgrp();
}

// Gives the terminal back as it was found, if it is still ours.
// Async-signal-safe: the signal handlers use it.
void Resa()
{
    if (!InPrimoPiano())
        return;
    if (terminaleUscita) {
        ssize_t scritti = write(uscita, resa, lunghezzaResa);
        (void)scritti;
    }
    if (terminaleIngresso)
        tcsetattr(STDIN_FILENO, TCSANOW, &impostazioni);
}

// A write or read that failed: the terminal back, the reason on standard
// error, status 1.
[[noreturn]] void Fallisci(const char *cosa, int errore)
{
    Resa();
    const std::string avviso = std::string("torneo: errore di ") + cosa + ": " + std::strerror(errore) + "\n";
    ssize_t scritti = write(STDERR_FILENO, avviso.data(), avviso.size());
    (void)scritti;
    _exit(1);
}

// Sends everything, waiting while a non-blocking descriptor is full; any
// other failure ends the program.
void Invia(const std::string &bytes)
{
    std::size_t inviati = 0;
    while (inviati < bytes.size()) {
        const ssize_t scritti = write(uscita, bytes.data() + inviati, bytes.size() - inviati);
        if (scritti >= 0) {
            inviati += static_cast<std::size_t>(scritti);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd pronto{uscita, POLLOUT, 0};
            poll(&pronto, 1, -1);
        } else if (errno != EINTR) {
            Fallisci("scrittura", errno);
        }
    }
}

// One screen update: what changed, then a bell if asked, in one write.
void Consegna(bool cursore, bool campanello)
{
    cursoreVoluto = cursore;
    if (semplice) {
        PresentaRighe(griglia, righeStampate, capacita.utf8, aspetto, daScrivere);
        if (cursore) // before a read of the menu
            daScrivere += RigaPrompt(griglia, capacita.utf8, aspetto);
    } else if (!piccolo) {
        Presenta(griglia, cursore, capacita, aspetto, mostrato, daScrivere);
        if (campanello)
            daScrivere += '\a';
    }
    if (!daScrivere.empty())
        Invia(daScrivere);
    daScrivere.clear();
}

bool AbbastanzaGrande(int &colonne, int &righe)
{
    winsize dimensioni{};
    if (ioctl(uscita, TIOCGWINSZ, &dimensioni) != 0 || dimensioni.ws_col == 0)
        return true; // no size to go by
    colonne = dimensioni.ws_col;
    righe = dimensioni.ws_row;
    return colonne >= colonneSchermo && righe >= righeSchermo;
}

// Forgets what the terminal shows and shows the screen again, or, on a
// terminal too small for it, one line that says so.
void Ridisegna()
{
    if (!terminaleUscita)
        return;
    Dimentica(mostrato);
    int colonne = 0;
    int righe = 0;
    piccolo = !AbbastanzaGrande(colonne, righe);
    if (!piccolo) {
        Consegna(cursoreVoluto, false);
        return;
    }
    daScrivere += capacita.cursoreNascondibile ? "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" : "\x1b[0m\x1b[H\x1b[2J";
    daScrivere += AvvisoTroppoPiccolo(colonne, righe, true);
    Invia(daScrivere);
    daScrivere.clear();
}

void AllaFine(int segnale)
{
    // Installed with SA_RESETHAND: raised again, the signal takes its
    // default action (a core dump, for some) once this returns. A fault
    // (SEGV, BUS, FPE, ILL) would come back anyway at the same instruction.
    Resa();
    raise(segnale);
}

void Segnala(int segnale)
{
    const int errnoPrima = errno;
    const unsigned char byte = static_cast<unsigned char>(segnale);
    ssize_t scritti = write(autoPipe[1], &byte, 1);
    (void)scritti;
    errno = errnoPrima;
}

// Installs `gestore` for `segnale`, unless the signal was ignored (as
// under nohup): then it stays ignored.
void Intercetta(int segnale, void (*gestore)(int), int flag)
{
    struct sigaction prima {};
    sigaction(segnale, nullptr, &prima);
    if (prima.sa_handler == SIG_IGN)
        return;
    struct sigaction azione {};
    azione.sa_handler = gestore;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = flag;
    sigaction(segnale, &azione, nullptr);
}

// Every signal whose default action ends the program, and that can be
// caught, gives the terminal back first, on a stack of its own so that a
// stack overflow still gets there; stop, continue and resize go to the pipe.
void IntercettaSegnali()
{
    static char pilaDeiSegnali[64 * 1024];
    stack_t pila{};
    pila.ss_sp = pilaDeiSegnali;
    pila.ss_size = sizeof pilaDeiSegnali;
    sigaltstack(&pila, nullptr);
    for (int segnale : {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
                        SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
                        SIGSTKFLT,
#endif
#ifdef SIGIO
                        SIGIO,
#endif
#ifdef SIGPWR
                        SIGPWR,
#endif
                       })
        Intercetta(segnale, AllaFine, SA_RESETHAND | SA_ONSTACK);
#ifdef SIGRTMIN
    for (int segnale = SIGRTMIN; segnale <= SIGRTMAX; ++segnale)
        Intercetta(segnale, AllaFine, SA_RESETHAND | SA_ONSTACK);
#endif
    // Stop, continue and resize are handled in the one wait.
    if (autoPipe[0] >= 0) {
        Intercetta(SIGTSTP, Segnala, SA_RESTART);
        Intercetta(SIGCONT, Segnala, SA_RESTART);
        Intercetta(SIGWINCH, Segnala, SA_RESTART);
    }
}

void ImpostaIngresso()
{
    if (!terminaleIngresso)
        return;
    termios crudo = impostazioni;
    crudo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    crudo.c_cc[VMIN] = 1;
    crudo.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &crudo);
}

// Ctrl-Z: the terminal back as found, stop; on fg, take it again and repaint.
void Sospendi()
{
    Resa();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued.
    Intercetta(SIGTSTP, Segnala, SA_RESTART);
    ImpostaIngresso();
    if (terminaleUscita)
        daScrivere += presa;
    unsigned char segnali[64];
    while (read(autoPipe[0], segnali, sizeof segnali) > 0) {
    }
    Ridisegna();
}

void Eventi()
{
    unsigned char segnali[64];
    bool ferma = false;
    bool ridisegna = false;
    ssize_t letti;
    while ((letti = read(autoPipe[0], segnali, sizeof segnali)) > 0)
        for (ssize_t n = 0; n < letti; ++n)
            (segnali[n] == SIGTSTP ? ferma : ridisegna) = true;
    if (ferma)
        Sospendi();
    else if (ridisegna)
        Ridisegna();
}

// The one wait: up to `millisecondi` (-1: no limit) for input when
// `ingresso`, handling stops, continues and resizes meanwhile. Returns the
// bytes read, 0 at the end of input, -1 when the time ran out.
int Attendi(char *dove, int quanti, int millisecondi, bool ingresso)
{
    using orologio = std::chrono::steady_clock;
    const auto scadenza = orologio::now() + std::chrono::milliseconds(millisecondi);
    for (;;) {
        pollfd attese[2];
        nfds_t quante = 0;
        if (autoPipe[0] >= 0)
            attese[quante++] = {autoPipe[0], POLLIN, 0};
        if (ingresso)
            attese[quante++] = {STDIN_FILENO, POLLIN, 0};
        int limite = -1;
        if (millisecondi >= 0) {
            const auto resto = std::chrono::ceil<std::chrono::milliseconds>(scadenza - orologio::now()).count();
            limite = resto > 0 ? static_cast<int>(resto) : 0;
        }
        const int pronte = poll(attese, quante, limite);
        if (pronte < 0 && errno == EINTR)
            continue;
        if (pronte < 0)
            return ingresso ? 0 : -1;
        if (pronte == 0)
            return -1;
        if (autoPipe[0] >= 0 && attese[0].revents != 0) {
            Eventi();
            continue;
        }
        const ssize_t letti = read(STDIN_FILENO, dove, static_cast<std::size_t>(quanti));
        if (letti < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (letti < 0)
            Fallisci("lettura", errno); // not the end of input: a directory, a device gone
        if (letti == 0)
            return 0;
        // While the screen cannot be shown, only the end of input counts.
        if (piccolo && terminaleIngresso) {
            if (std::memchr(dove, 0x04, static_cast<std::size_t>(letti)))
                return 0;
            continue;
        }
        return static_cast<int>(letti);
    }
}

} // namespace

void TerminaleSu(int nuovo, bool conUtf8)
{
    uscita = nuovo;
    std::fill_n(righeStampate, righeSchermo, 0);
    capacita.utf8 = conUtf8;
    daScrivere.clear();
    Dimentica(mostrato);
}

bool ApriConsole(bool soloTesto, const Aspetto &suo)
{
    aspetto = suo;
    // A closed descriptor would be taken by the next one opened.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        Fallisci("scrittura", errno);
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != STDIN_FILENO)
        return false;
    const char *term = std::getenv("TERM");
    const bool schermo = isatty(STDOUT_FILENO);
    semplice = soloTesto || !schermo || (term && std::strcmp(term, "dumb") == 0);
    pauseVere = schermo;
    std::setlocale(LC_CTYPE, "");
    TerminaleSu(STDOUT_FILENO, std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0);
    if (semplice)
        return true; // lines of text: the terminal, if any, keeps its echo and its screen
    terminaleUscita = true;
    terminaleIngresso = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &impostazioni) == 0;
    int colonne = 0;
    int righe = 0;
    if (!terminaleIngresso && !AbbastanzaGrande(colonne, righe)) {
        // Nobody at a keyboard to wait for a larger window.
        const std::string avviso = AvvisoTroppoPiccolo(colonne, righe, false) + "\n";
        ssize_t scritti = write(STDERR_FILENO, avviso.data(), avviso.size());
        (void)scritti;
        return false;
    }
    // What the terminal's entry declares decides how it is spoken to.
    const Capacita terminfo = CapacitaDi(term);
    const bool utf8 = capacita.utf8;
    capacita = terminfo.terminale;
    capacita.utf8 = utf8;
    const char *senzaColori = std::getenv("NO_COLOR");
    if (senzaColori && *senzaColori)
        capacita.colori = 0;
    PreparaResa(terminfo);
    DichiaraTasti(terminfo.tasti);
    daScrivere.reserve(16384);
    if (pipe(autoPipe) == 0) {
        for (int estremo : autoPipe) {
            fcntl(estremo, F_SETFL, fcntl(estremo, F_GETFL) | O_NONBLOCK);
            fcntl(estremo, F_SETFD, FD_CLOEXEC);
        }
    }
    // The handlers first, so that no signal finds the terminal taken
    // without them.
    IntercettaSegnali();
    ImpostaIngresso();
    daScrivere += presa;
    piccolo = !AbbastanzaGrande(colonne, righe);
    if (piccolo) {
        // Asked to grow to 80x27 (xterm's window operation; VTE terminals
        // and others honour it too): the resize, if it comes, repaints.
        daScrivere += "\x1b[8;27;80t";
        Ridisegna();
    }
    return true;
}

void ChiudiConsole()
{
    // In the background the terminal is someone else's: left alone.
    if (terminaleUscita && !InPrimoPiano())
        return;
    // The last update and the terminal given back, in one write.
    if (semplice)
        PresentaRighe(griglia, righeStampate, capacita.utf8, aspetto, daScrivere);
    else if (!piccolo)
        Presenta(griglia, false, capacita, aspetto, mostrato, daScrivere);
    if (terminaleUscita)
        daScrivere.append(resa, lunghezzaResa);
    Invia(daScrivere);
    daScrivere.clear();
    if (terminaleIngresso)
        tcsetattr(STDIN_FILENO, TCSANOW, &impostazioni);
}

void Tono(int /*hertz*/, int millisecondi)
{
    Consegna(false, !semplice);
    if (pauseVere)
        Attendi(nullptr, 0, millisecondi, false);
}

void Pausa(int millisecondi)
{
    Consegna(false, false);
    if (pauseVere)
        Attendi(nullptr, 0, millisecondi, false);
}

void Svuota() { Consegna(true, false); }

void RidisegnaTutto() { Ridisegna(); }

bool TastieraTerminale() { return terminaleIngresso; }

int LeggiIngresso(char *dove, int quanti, int millisecondi) { return Attendi(dove, quanti, millisecondi, true); }

void ScartaIngresso()
{
    if (terminaleIngresso)
        tcflush(STDIN_FILENO, TCIFLUSH);
}
