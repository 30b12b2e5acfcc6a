// The console on a POSIX terminal. While the program runs it owns the
// terminal: the alternate screen, its own input mode without echo, stops
// and resizes taken in the one place it waits (poll on standard input and a
// self-pipe the signal handlers write to), and the terminal given back on
// every way out, the signals that end the program included.
#include "terminale/posix.h"

#include "terminale/console.h"
#include "terminale/sessione.h"
#include "terminale/terminfo.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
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

struct Posix {
    int uscita = STDOUT_FILENO;
    bool terminaleUscita = false;   // standard output is a terminal we took
    bool terminaleIngresso = false; // standard input is a terminal in our input mode
    termios impostazioni{};         // the input terminal's settings as found
    int autoPipe[2] = {-1, -1};     // signal handlers write the signal's number here
    // What gives the terminal back (its own colours, a visible cursor, the
    // alternate screen left), prepared at start so that a signal handler
    // only writes it.
    char resa[64] = "";
    std::size_t lunghezzaResa = 0;
    bool resaFatta = false;
};

Posix posix;

// Whether the program is in the terminal's foreground. In the background
// (stopped and then killed, or started with &) the terminal belongs to
// someone else: touching it would stop the program again. Async-signal-safe.
bool InPrimoPiano()
{
    const int terminale = posix.terminaleIngresso ? STDIN_FILENO : posix.uscita;
    const pid_t primoPiano = tcgetpgrp(terminale);
    return primoPiano < 0 || primoPiano == getpgrp();
}

// Gives the terminal back as it was found, if it is still ours.
// Async-signal-safe: the signal handlers use it.
void Resa()
{
    if (!InPrimoPiano())
        return;
    if (posix.terminaleUscita) {
        ssize_t scritti = write(posix.uscita, posix.resa, posix.lunghezzaResa);
        (void)scritti;
    }
    if (posix.terminaleIngresso)
        tcsetattr(STDIN_FILENO, TCSANOW, &posix.impostazioni);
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
    ssize_t scritti = write(posix.autoPipe[1], &byte, 1);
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
    for (int segnale : {
             SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
             SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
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
    if (posix.autoPipe[0] >= 0) {
        Intercetta(SIGTSTP, Segnala, SA_RESTART);
        Intercetta(SIGCONT, Segnala, SA_RESTART);
        Intercetta(SIGWINCH, Segnala, SA_RESTART);
    }
}

void ImpostaIngresso()
{
    if (!posix.terminaleIngresso)
        return;
    termios crudo = posix.impostazioni;
    crudo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    crudo.c_iflag &= ~static_cast<tcflag_t>(IXON); // Ctrl-S and Ctrl-Q are keys, not flow control
    crudo.c_cc[VMIN] = 1;
    crudo.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &crudo);
}

// Ctrl-Z: the terminal back as found, stop; continued, take it again.
void Sospendi()
{
    Resa();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued.
    Intercetta(SIGTSTP, Segnala, SA_RESTART);
    ImpostaIngresso();
    unsigned char segnali[64];
    while (read(posix.autoPipe[0], segnali, sizeof segnali) > 0) {
    }
}

// The signals the pipe brought: Ctrl-Z, a continue (after a stop by any
// signal: the shell has had the terminal meanwhile), a resize.
void Segnali(Attesa &attesa)
{
    unsigned char segnali[64];
    bool ferma = false;
    bool continua = false;
    ssize_t letti;
    while ((letti = read(posix.autoPipe[0], segnali, sizeof segnali)) > 0)
        for (ssize_t n = 0; n < letti; ++n)
            (segnali[n] == SIGTSTP ? ferma : segnali[n] == SIGCONT ? continua : attesa.ridimensionata) = true;
    if (ferma)
        Sospendi();
    else if (continua && InPrimoPiano())
        ImpostaIngresso();
    attesa.ripresa = ferma || (continua && InPrimoPiano());
    attesa.ridimensionata = attesa.ridimensionata || continua;
}

} // namespace

void TerminaleSu(int descrittore, bool utf8)
{
    posix.uscita = descrittore;
    Console console;
    console.schermo = true;
    console.modo = Modo::sequenze;
    console.terminale.utf8 = utf8;
    console.campanello = true;
    SessioneAperta(console, Aspetto{});
}

Console TrovaConsole()
{
    Console console;
    posix = Posix{};
    // A closed descriptor would be taken by the next one opened.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        console.erroreUscita = static_cast<unsigned long>(errno);
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != STDIN_FILENO)
        console.senzaIngresso = true;
    console.schermo = isatty(STDOUT_FILENO);
    console.tastiera = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &posix.impostazioni) == 0;
    std::setlocale(LC_CTYPE, "");
    console.terminale.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    return console;
}

bool MisuraConsole(int &colonne, int &righe)
{
    winsize dimensioni{};
    if (ioctl(posix.uscita, TIOCGWINSZ, &dimensioni) != 0 || dimensioni.ws_col == 0)
        return false;
    colonne = dimensioni.ws_col;
    righe = dimensioni.ws_row;
    return true;
}

bool PrendiConsole(Console &console)
{
    // What the terminal's entry declares decides how it is spoken to.
    const Capacita terminfo = CapacitaDi(std::getenv("TERM"));
    if (!terminfo.indirizzabile)
        return false; // no cursor addressing: plain lines
    const bool utf8 = console.terminale.utf8;
    console.terminale = terminfo.terminale;
    console.terminale.utf8 = utf8;
    const char *senzaColori = std::getenv("NO_COLOR");
    if (senzaColori && *senzaColori)
        console.terminale.colori = 0;
    console.tasti = terminfo.tasti;
    console.modo = Modo::sequenze;
    console.campanello = true;
    posix.terminaleUscita = true;
    posix.terminaleIngresso = console.tastiera;
    posix.lunghezzaResa = Restituzione(console.terminale).copy(posix.resa, sizeof posix.resa);
    if (pipe(posix.autoPipe) == 0) {
        for (int estremo : posix.autoPipe) {
            fcntl(estremo, F_SETFL, fcntl(estremo, F_GETFL) | O_NONBLOCK);
            fcntl(estremo, F_SETFD, FD_CLOEXEC);
        }
    }
    // The handlers first, so that no signal finds the terminal taken
    // without them.
    IntercettaSegnali();
    ImpostaIngresso();
    return true;
}

unsigned long RendiConsole(std::string_view ultimo)
{
    // In the background the terminal is someone else's: left alone.
    if (posix.terminaleUscita && !InPrimoPiano())
        return 0;
    std::string testo(ultimo);
    const bool rendi = !posix.resaFatta;
    posix.resaFatta = true;
    if (rendi && posix.terminaleUscita)
        testo.append(posix.resa, posix.lunghezzaResa);
    const unsigned long errore = ScriviConsole(testo);
    if (rendi && posix.terminaleIngresso)
        tcsetattr(STDIN_FILENO, TCSANOW, &posix.impostazioni);
    return errore;
}

unsigned long ScriviConsole(std::string_view bytes)
{
    // Everything, waiting while a non-blocking descriptor is full.
    while (!bytes.empty()) {
        const ssize_t scritti = write(posix.uscita, bytes.data(), bytes.size());
        if (scritti >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(scritti));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd pronto{posix.uscita, POLLOUT, 0};
            poll(&pronto, 1, -1);
        } else if (errno != EINTR) {
            return static_cast<unsigned long>(errno);
        }
    }
    return 0;
}

unsigned long ScriviRiquadro(const Riquadro &) { return 0; } // a terminal takes sequences

Attesa AttendiConsole(char *dove, int quanti, int millisecondi, bool ingresso)
{
    Attesa attesa;
    for (;;) {
        pollfd attese[2];
        nfds_t quante = 0;
        if (posix.autoPipe[0] >= 0)
            attese[quante++] = {posix.autoPipe[0], POLLIN, 0};
        if (ingresso)
            attese[quante++] = {STDIN_FILENO, POLLIN, 0};
        const int pronte = poll(attese, quante, millisecondi);
        if (pronte < 0 && errno == EINTR)
            continue;
        if (pronte < 0) {
            attesa.errore = static_cast<unsigned long>(errno);
            return attesa;
        }
        if (pronte == 0) {
            attesa.scaduta = true;
            return attesa;
        }
        if (posix.autoPipe[0] >= 0 && attese[0].revents != 0) {
            Segnali(attesa);
            return attesa;
        }
        const ssize_t letti = read(STDIN_FILENO, dove, static_cast<std::size_t>(quanti));
        if (letti < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (letti < 0)
            attesa.errore = static_cast<unsigned long>(errno); // not the end of input: a directory, a device gone
        else if (letti == 0)
            attesa.fine = true;
        else
            attesa.letti = static_cast<int>(letti);
        return attesa;
    }
}

void AnnunciaConsole(std::string_view, std::string_view) {} // a terminal's screen reader reads the screen

void SuonaConsole(int, int) {} // the bell goes with the update

bool ScartaConsole()
{
    if (posix.terminaleIngresso)
        tcflush(STDIN_FILENO, TCIFLUSH);
    return false;
}

// Standard error is unbuffered: the line is out before an _exit.
void AvvisaConsole(std::string_view riga)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(riga.size()), riga.data());
}

std::string MotivoConsole(unsigned long errore) { return std::strerror(static_cast<int>(errore)); }

void EsciConsole(int stato) { _exit(stato); }
