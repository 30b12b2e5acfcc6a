// The console on a POSIX terminal. While the program runs a screen it owns
// the terminal: the alternate screen, its own input mode without echo,
// stops, continues and resizes taken in the one place it waits (poll on
// standard input and a self-pipe the signal handlers write to), nothing
// drawn from the background, and the terminal given back on every way out,
// the signals that end the program included. A stream of text takes only
// the signals: Ctrl-C, a hangup and a termination come to the wait as an
// interruption.
#include "piattaforma.h"
#include "terminfo.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Posix {
    int terminale = -1;             // the terminal we draw on: its descriptor; -1 none
    bool schermoDisegnato = false;  // a screen is drawn on it (otherwise a stream's progress line)
    bool tastiera = false;          // standard input is a terminal
    bool terminaleIngresso = false; // ... in our input mode
    termios impostazioni{};         // the input terminal's settings as found
    int autoPipe[2] = {-1, -1};     // signal handlers write the signal's number here
    // What gives the terminal back (its own colours, its meta key, a
    // visible cursor, the alternate screen left; a progress line blanked),
    // and where it goes, prepared so that a signal handler only writes it.
    // As long as the entry's strings make it (CapacitaDi bounds them).
    std::string resa;
    int descrittoreResa = STDOUT_FILENO;
    bool resaFatta = false;
};

Posix posix;

// Held while the give-back is changed or written: a handler on another
// thread (--simula's) waits the moment a change takes; one on this thread
// cannot come meanwhile (PreparaResa blocks the signals). Lock-free, so
// async-signal-safe.
std::atomic_flag resaOccupata = ATOMIC_FLAG_INIT;

// Whether the program is in its terminal's foreground. In the background
// (stopped and then killed, continued with bg, started with &) the terminal
// belongs to someone else: touching it would stop the program again, or
// draw over the shell. Async-signal-safe.
bool InPrimoPiano()
{
    const int terminale = posix.terminaleIngresso ? STDIN_FILENO : posix.terminale;
    if (terminale < 0)
        return true;
    const pid_t primoPiano = tcgetpgrp(terminale);
    return primoPiano < 0 || primoPiano == getpgrp();
}

// Gives the terminal back as it was found, if it is still ours.
// Async-signal-safe: the signal handlers use it.
void Resa()
{
    if (!InPrimoPiano())
        return;
    while (resaOccupata.test_and_set(std::memory_order_acquire)) {
    }
    if (!posix.resa.empty()) {
        ssize_t scritti = write(posix.descrittoreResa, posix.resa.data(), posix.resa.size());
        (void)scritti;
    }
    resaOccupata.clear(std::memory_order_release);
    if (posix.terminaleIngresso)
        tcsetattr(STDIN_FILENO, TCSANOW, &posix.impostazioni);
}

// Ends the program by `segnale` as its default action would, with the
// shell's status for it: where that action does nothing (the program is
// process 1 of its namespace, as in a container with no init), by exiting
// with that status. Async-signal-safe.
[[noreturn]] void FinisciCon(int segnale)
{
    signal(segnale, SIG_DFL);
    raise(segnale);
    sigset_t questo;
    sigemptyset(&questo);
    sigaddset(&questo, segnale);
    sigprocmask(SIG_UNBLOCK, &questo, nullptr); // a handler's own signal waits until it is let through
    _exit(128 + segnale);
}

void AllaFine(int segnale)
{
    // A fault (SEGV, BUS, FPE, ILL) ends here too, rather than coming back
    // at the same instruction.
    Resa();
    FinisciCon(segnale);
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

bool Interrompe(int segnale) { return segnale == SIGINT || segnale == SIGTERM || segnale == SIGHUP; }

bool Ferma(int segnale) { return segnale == SIGTSTP || segnale == SIGTTIN || segnale == SIGTTOU; }

// Every signal whose default action ends the program, and that can be
// caught, gives the terminal back first, on a stack of its own so that a
// stack overflow still gets there; those that stop it, continue it and
// resize its window go to the pipe, and for a stream so do those that
// interrupt it.
void IntercettaSegnali(bool flusso)
{
    static char pilaDeiSegnali[64 * 1024];
    stack_t pila{};
    pila.ss_sp = pilaDeiSegnali;
    pila.ss_size = sizeof pilaDeiSegnali;
    sigaltstack(&pila, nullptr);
    const bool pipe = posix.autoPipe[0] >= 0;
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
         }) {
        if (flusso && pipe && Interrompe(segnale))
            Intercetta(segnale, Segnala, 0);
        else
            Intercetta(segnale, AllaFine, SA_RESETHAND | SA_ONSTACK);
    }
#ifdef SIGRTMIN
    for (int segnale = SIGRTMIN; segnale <= SIGRTMAX; ++segnale)
        Intercetta(segnale, AllaFine, SA_RESETHAND | SA_ONSTACK);
#endif
    // Not restarted: a read or a write from the background ends, at once,
    // with the signal that stops it in the pipe. A stream lets a read or a
    // write from the background stop it as it would any program.
    if (pipe)
        for (int segnale : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH})
            if (!flusso || (segnale != SIGTTIN && segnale != SIGTTOU))
                Intercetta(segnale, Segnala, 0);
}

void ImpostaIngresso()
{
    if (!posix.terminaleIngresso)
        return;
    termios crudo = posix.impostazioni;
    crudo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    // Ctrl-S and Ctrl-Q are keys, not flow control; a CR comes as sent, as
    // in the keys a terminal declares (a Wyse's F1 is ^A @ CR).
    crudo.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    crudo.c_cc[VMIN] = 1;
    crudo.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &crudo);
}

// Stops the program by `segnale`'s default action; returns once continued.
void Fermati(int segnale)
{
    signal(segnale, SIG_DFL);
    raise(segnale);
    Intercetta(segnale, Segnala, 0);
}

// Ctrl-Z, or a read or write from the background: the terminal back as
// found, stopped; continued, and once in the foreground again, taken again.
// In the background, continued or not, it is left alone: the program stops
// again, as on a read, until the shell brings it to the foreground.
void Sospendi(int segnale)
{
    Resa();
    Fermati(segnale);
    while (!InPrimoPiano())
        Fermati(SIGTTIN);
    ImpostaIngresso();
}

// The signals the pipe brought: a stop (Ctrl-Z and its kin), a continue
// (after a stop by any signal: the shell has had the terminal meanwhile), a
// resize, an interruption.
void Segnali(Attesa &attesa)
{
    unsigned char segnali[64];
    int ferma = 0;
    bool continua = false;
    ssize_t letti;
    while ((letti = read(posix.autoPipe[0], segnali, sizeof segnali)) > 0)
        for (ssize_t n = 0; n < letti; ++n) {
            const int segnale = segnali[n];
            if (Ferma(segnale))
                ferma = segnale;
            else if (segnale == SIGCONT)
                continua = true;
            else if (segnale == SIGWINCH)
                attesa.ridimensionata = true;
            else if (Interrompe(segnale))
                attesa.interruzione = segnale;
        }
    if (ferma != 0 || (continua && posix.schermoDisegnato && !InPrimoPiano()))
        Sospendi(ferma != 0 ? ferma : SIGTTIN);
    else if (continua)
        ImpostaIngresso();
    attesa.ripresa = ferma != 0 || continua;
    attesa.ridimensionata = attesa.ridimensionata || attesa.ripresa;
    // What the pipe held from before the stop was seen to.
    while (read(posix.autoPipe[0], segnali, sizeof segnali) > 0) {
    }
}

// The pipe the signal handlers write to; false, with why in `errore`, when
// there are no descriptors for it (ulimit -n).
bool ApriPipe(unsigned long &errore)
{
    if (posix.autoPipe[0] >= 0)
        return true;
    if (pipe(posix.autoPipe) != 0) {
        errore = static_cast<unsigned long>(errno);
        posix.autoPipe[0] = posix.autoPipe[1] = -1;
        return false;
    }
    for (int estremo : posix.autoPipe) {
        fcntl(estremo, F_SETFL, fcntl(estremo, F_GETFL) | O_NONBLOCK);
        fcntl(estremo, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

// The dialect of the terminal that TERM names, as its entry declares it;
// false when it cannot address the cursor.
bool LeggiVoce(Postazione &postazione)
{
    const Capacita terminfo = CapacitaDi(std::getenv("TERM"));
    const bool utf8 = postazione.dialetto.utf8;
    postazione.dialetto = terminfo.dialetto;
    postazione.dialetto.utf8 = utf8;
    postazione.tasti = terminfo.tasti;
    postazione.voceRifiutata = terminfo.rifiutata;
    return terminfo.indirizzabile;
}

int Descrittore(Canale canale) { return canale == Canale::uscita ? STDOUT_FILENO : STDERR_FILENO; }

} // namespace

std::vector<std::string> ArgomentiPostazione(int argc, char **argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool TestoInUtf8()
{
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

Postazione TrovaPostazione()
{
    Postazione postazione;
    posix = Posix{};
    // A closed descriptor would be taken by the next one opened.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        postazione.erroreUscita = static_cast<unsigned long>(errno);
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != STDIN_FILENO)
        postazione.senzaIngresso = true;
    postazione.uscitaSuTerminale = isatty(STDOUT_FILENO);
    postazione.erroriSuTerminale = isatty(STDERR_FILENO);
    postazione.tastiera = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &posix.impostazioni) == 0;
    posix.tastiera = postazione.tastiera;
    postazione.dialetto.utf8 = TestoInUtf8();
    return postazione;
}

bool MisuraPostazione(Canale canale, int &colonne, int &righe)
{
    winsize dimensioni{};
    if (ioctl(Descrittore(canale), TIOCGWINSZ, &dimensioni) != 0 || dimensioni.ws_col == 0 || dimensioni.ws_row == 0)
        return false;
    colonne = dimensioni.ws_col;
    righe = dimensioni.ws_row;
    return true;
}

bool PrendiPostazione(Postazione &postazione)
{
    if (!LeggiVoce(postazione))
        return false; // no cursor addressing: plain lines
    // Without the pipe a stop would leave the screen on the shell's: plain
    // lines, nothing taken.
    if (!ApriPipe(postazione.erroreSegnali))
        return false;
    postazione.modo = Modo::sequenze;
    postazione.suonaCampanello = true;
    posix.terminale = STDOUT_FILENO;
    posix.schermoDisegnato = true;
    posix.terminaleIngresso = postazione.tastiera;
    // The handlers first, so that no signal finds the terminal taken
    // without them.
    IntercettaSegnali(false);
    ImpostaIngresso();
    return true;
}

void PrendiFlusso(Postazione &postazione)
{
    if (postazione.uscitaSuTerminale || postazione.erroriSuTerminale)
        LeggiVoce(postazione);
    posix.terminale = postazione.erroriSuTerminale ? STDERR_FILENO : postazione.uscitaSuTerminale ? STDOUT_FILENO : -1;
    ApriPipe(postazione.erroreSegnali); // without it, plain text (the session)
    IntercettaSegnali(true);
}

void PreparaResa(Canale canale, std::string_view resa)
{
    sigset_t tutti;
    sigset_t prima;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &prima);
    while (resaOccupata.test_and_set(std::memory_order_acquire)) {
    }
    posix.resa.assign(resa);
    posix.descrittoreResa = Descrittore(canale);
    resaOccupata.clear(std::memory_order_release);
    pthread_sigmask(SIG_SETMASK, &prima, nullptr);
}

unsigned long RendiPostazione(std::string_view ultimo)
{
    const bool rendi = !posix.resaFatta;
    posix.resaFatta = true;
    // In the background the terminal is someone else's: left alone.
    if (posix.terminale >= 0 && !InPrimoPiano())
        return 0;
    std::string testo(ultimo);
    if (rendi && posix.descrittoreResa == STDOUT_FILENO)
        testo += posix.resa;
    unsigned long errore = ScriviPostazione(Canale::uscita, testo);
    if (rendi && posix.descrittoreResa != STDOUT_FILENO && !posix.resa.empty() && errore == 0)
        errore = ScriviPostazione(Canale::errori, posix.resa);
    if (rendi && posix.terminaleIngresso)
        tcsetattr(STDIN_FILENO, TCSANOW, &posix.impostazioni);
    return errore;
}

unsigned long ScriviPostazione(Canale canale, std::string_view bytes)
{
    // A screen or a progress line is drawn only in the foreground: from the
    // background it would land on the shell's.
    if ((canale == Canale::progresso || (posix.schermoDisegnato && canale == Canale::uscita)) && !InPrimoPiano())
        return 0;
    const int descrittore = Descrittore(canale);
    // Everything, waiting while a non-blocking descriptor is full.
    while (!bytes.empty()) {
        const ssize_t scritti = write(descrittore, bytes.data(), bytes.size());
        if (scritti >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(scritti));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd pronto{descrittore, POLLOUT, 0};
            poll(&pronto, 1, -1);
        } else if (errno != EINTR) {
            return static_cast<unsigned long>(errno);
        } else if (posix.schermoDisegnato && canale == Canale::uscita && !InPrimoPiano()) {
            return 0; // cut by the signal that stops a write from the background: drawn again once back
        }
    }
    return 0;
}

unsigned long ScriviRiquadro(const Riquadro &) { return 0; } // a terminal takes sequences

void DimensionaPostazione(int, int) {} // a terminal is asked in its own sequences

Attesa AttendiPostazione(char *dove, int quanti, int millisecondi, bool ingresso)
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

void AnnunciaPostazione(std::string_view, std::string_view) {} // a terminal's screen reader reads the screen

void SuonaPostazione(int, int) {} // the bell goes with the update

void ScartaPostazione()
{
    if (posix.tastiera && InPrimoPiano())
        tcflush(STDIN_FILENO, TCIFLUSH);
}

std::string MotivoPostazione(unsigned long errore) { return std::strerror(static_cast<int>(errore)); }

void EsciPostazione(int stato) { _exit(stato); }

void EsciInterrotta(int interruzione) { FinisciCon(interruzione); }
