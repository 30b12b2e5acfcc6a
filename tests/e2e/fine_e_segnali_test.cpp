// How the program ends, and the terminal it leaves: every way out, a
// signal of every kind, Ctrl-Z and fg, a read or a write that fails.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/types.h>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// Each way of ending leaves status 0 and the terminal as it was found.
struct Fine {
    const char *nome;
    const char *tasti;
};

void PrintTo(const Fine &fine, std::ostream *dove) { *dove << fine.nome; }

class Ending : public ::testing::TestWithParam<Fine> {};

TEST_P(Ending, GivesTheTerminalBackAndStatusZero)
{
    Terminale terminale(stampaPrima + utf8 + programma, 80, 27, "printf dopo");
    Avvia(terminale);
    const std::string tasti = GetParam().tasti;
    if (tasti == "C-d") {
        terminale.Tasto("C-d");
    } else {
        terminale.Digita(tasti);
        terminale.Tasto("Enter");
    }
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
    ControllaRestituzione(terminale);
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, Ending,
                         ::testing::Values(Fine{"Zero", "0"}, Fine{"EndOfInput", "C-d"}, Fine{"NotANumber", "basta"},
                                           Fine{"AfterAStage", "1 x"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Ended by a signal: the terminal as it was found, and the status the shell
// expects of that signal. The Windows program knows Ctrl-C alone (the other
// signals are the POSIX program's), and ends with the status a Windows
// program has after it, STATUS_CONTROL_C_EXIT, which Wine hands the shell as
// its low byte.
struct Segnale {
    const char *nome;
    int numero;
};

const int statoCtrlCWindows = 0xC000013A & 0xFF;

void PrintTo(const Segnale &segnale, std::ostream *dove) { *dove << segnale.nome; }

class Signal : public ::testing::TestWithParam<Segnale> {};

TEST_P(Signal, GivesTheTerminalBackAndEndsByTheSignal)
{
    const int segnale = GetParam().numero;
    // No core files from the signals that dump one.
    Terminale terminale("ulimit -c 0; " + stampaPrima + utf8 + programma, 80, 27, "printf dopo");
    Avvia(terminale);
    // During the notice, when the cursor is hidden.
    terminale.Digita("3");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21).find("PRIMA") != std::string::npos; }, "the notice");
    if (segnale == SIGINT)
        terminale.Tasto("C-c");
    else if (segnale == SIGQUIT)
        terminale.Tasto("C-\\\\");
    else
        ASSERT_EQ(kill(terminale.PidProgramma(), segnale), 0);
    EXPECT_EQ(terminale.StatoAllaFine(), posix ? 128 + segnale : statoCtrlCWindows);
    ControllaRestituzione(terminale);
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, Signal, ::testing::Values(Segnale{"Interrupt", SIGINT}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    PosixRealTerminal, Signal,
    ::testing::Values(Segnale{"Terminate", SIGTERM}, Segnale{"Hangup", SIGHUP}, Segnale{"Quit", SIGQUIT},
                      Segnale{"User1", SIGUSR1}, Segnale{"User2", SIGUSR2}, Segnale{"Alarm", SIGALRM},
                      Segnale{"VirtualAlarm", SIGVTALRM}, Segnale{"Profiling", SIGPROF}, Segnale{"Abort", SIGABRT},
                      Segnale{"Segfault", SIGSEGV}, Segnale{"BusError", SIGBUS}, Segnale{"FloatingPoint", SIGFPE},
                      Segnale{"Illegal", SIGILL}, Segnale{"Trap", SIGTRAP}, Segnale{"BadSystemCall", SIGSYS},
                      Segnale{"CpuLimit", SIGXCPU}, Segnale{"FileSizeLimit", SIGXFSZ}, Segnale{"Io", SIGIO},
                      Segnale{"Power", SIGPWR}, Segnale{"StackFault", SIGSTKFLT}, Segnale{"BrokenPipe", SIGPIPE},
                      Segnale{"RealTime", SIGRTMIN}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A POSIX signal ignored by the shell stays ignored in the program.
TEST(PosixRealTerminal, ASignalIgnoredAtStartStaysIgnored)
{
    Terminale terminale("trap '' TERM; " + utf8 + programma);
    Avvia(terminale);
    ASSERT_EQ(kill(terminale.PidProgramma(), SIGTERM), 0);
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// Ctrl-Z in an interactive shell: the shell's prompt in its own colours, then
// fg repaints the screen as it was and the game goes on. POSIX job control,
// the POSIX program's alone.
// An interactive shell with job control, the program started from it.
void AvviaDaBash(Terminale &terminale)
{
    Attendi(
        terminale, [](const Schermata &s) { return !s.celle.empty() && s.Testo(0, 0, 2) == "$ "; }, "the prompt");
    terminale.Digita("echo prima; " + utf8 + programma);
    terminale.Tasto("Enter");
    Avvia(terminale);
}

// The shell's screen: the line before the program is back.
bool ConPrima(const Schermata &s)
{
    const auto testi = Righe(s);
    return std::find(testi.begin(), testi.end(), "prima") != testi.end();
}

// The shell's screen with its prompt, where it reads the next command.
bool PromptDellaShell(const Schermata &s)
{
    return ConPrima(s) && s.rigaCursore >= 0 && s.rigaCursore < static_cast<int>(s.celle.size()) &&
           s.celle[s.rigaCursore][0].glifo == "$" && s.colonnaCursore == 2;
}

// Each Ctrl-Z, the first and the later ones, gives the terminal back; each
// fg brings the screen back as it was.
TEST(PosixRealTerminal, CtrlZGivesTheTerminalBackAndFgRepaints)
{
    Terminale terminale("PS1='$ ' bash --norc --noprofile -i");
    AvviaDaBash(terminale);
    Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.Digita("45");
    const Schermata prima = Attendi(
        terminale,
        [](const Schermata &schermata) {
            return schermata.Testo(23, 72, 2) == "45" && schermata.rigaCursore == 23 &&
                   schermata.colonnaCursore == 74 && schermata.cursoreVisibile;
        },
        "45 in the field");

    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE("stop " + std::to_string(volta));
        terminale.Tasto("C-z");
        const Schermata fermo = Attendi(terminale, PromptDellaShell, "the shell's prompt");
        EXPECT_TRUE(ConPrima(fermo)) << "the shell's earlier lines\n" << fermo.Disegno();
        EXPECT_TRUE(fermo.cursoreVisibile);
        for (const auto &fila : fermo.celle)
            for (const reale::Cella &cella : fila)
                EXPECT_TRUE(cella.sfondo == -1 || cella.sfondo == reale::ignoto)
                    << "a cell in colours: " << cella.glifo;

        terminale.Digita("fg");
        terminale.Tasto("Enter");
        AttendiStessaSchermata(terminale, prima, "the repaint with the field's text");
    }
    terminale.Tasto("C-u");
    Scegli(terminale, "2", " SEMIFINALI ");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    Attendi(terminale, ConPrima, "the shell again");
}

// After fg, with "12" in the field as `prima` shows it: a 3 typed goes into
// the field and echoes nothing elsewhere; then 0 ends the program.
void TerminaSenzaEco(Terminale &terminale, const Schermata &prima)
{
    terminale.Digita("3");
    const Schermata dopo = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 3) == "123" && s.colonnaCursore == 75; },
        "123 in the field");
    for (int r = 0; r < 27; ++r) {
        if (r == 23)
            continue;
        EXPECT_EQ(dopo.Testo(r), prima.Testo(r)) << "row " << r << ": nothing echoed";
    }
    terminale.Tasto("C-u");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    Attendi(terminale, ConPrima, "the shell again");
}

// Whether a process has ended: gone, or dead and not yet reaped.
bool Finito(int pid)
{
    std::ifstream stato("/proc/" + std::to_string(pid) + "/stat");
    std::string linea;
    if (!std::getline(stato, linea))
        return true;
    const std::size_t nome = linea.rfind(')'); // the state follows the name
    return nome == std::string::npos || nome + 2 >= linea.size() || linea[nome + 2] == 'Z' || linea[nome + 2] == 'X';
}

// Stopped by another signal than Ctrl-Z (kill -STOP), then fg: the shell
// had the terminal back in its own mode meanwhile, so the program takes it
// again in full: what is typed echoes nothing and goes into the field.
TEST(PosixRealTerminal, StoppedByAnySignalTakesTheTerminalAgainOnFg)
{
    Terminale terminale("PS1='$ ' bash --norc --noprofile -i");
    AvviaDaBash(terminale);
    Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.Digita("12");
    const Schermata prima = Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 2) == "12" && s.colonnaCursore == 74; },
        "12 in the field");
    // The pane's shell runs bash, which runs the program: its child.
    const int bash = terminale.PidProgramma();
    std::ifstream figli("/proc/" + std::to_string(bash) + "/task/" + std::to_string(bash) + "/children");
    int programma = 0;
    ASSERT_TRUE(figli >> programma) << "the program, child of bash " << bash;
    kill(programma, SIGSTOP);
    Attendi(
        terminale, [](const Schermata &s) { return s.Disegno().find("Stopped") != std::string::npos; },
        "the shell's word that the job stopped");
    terminale.Digita("fg");
    terminale.Tasto("Enter");
    AttendiStessaSchermata(terminale, prima, "the repaint with the field's text");
    TerminaSenzaEco(terminale, prima);
}

// The program of bash's job: the pane's shell runs bash, which runs it.
int ProgrammaDi(const Terminale &terminale)
{
    const int bash = terminale.PidProgramma();
    std::ifstream figli("/proc/" + std::to_string(bash) + "/task/" + std::to_string(bash) + "/children");
    int programma = 0;
    figli >> programma;
    return programma;
}

// Stopped, then continued in the background (bg, or kill -CONT): the
// terminal is the shell's, so the program draws nothing and reads nothing,
// and stops again as a program that reads its terminal does; fg brings it
// back to the foreground, where it takes the terminal again in full and
// shows the screen as it was.
TEST(PosixRealTerminal, ContinuedInTheBackgroundDrawsNothingUntilFg)
{
    // Only the program enters the alternate screen, as it takes the
    // terminal to draw.
    const auto prese = [](const Terminale &terminale) {
        const std::string ricevuto = terminale.Ricevuto();
        int quante = 0;
        for (std::size_t dove = ricevuto.find("\x1b[?1049h"); dove != std::string::npos;
             dove = ricevuto.find("\x1b[?1049h", dove + 1))
            ++quante;
        return quante;
    };
    for (const bool conBg : {true, false}) {
        SCOPED_TRACE(conBg ? "Ctrl-Z, bg" : "kill -STOP, kill -CONT");
        Terminale terminale("PS1='$ ' bash --norc --noprofile -i", 80, 27, ":", true);
        AvviaDaBash(terminale);
        Scegli(terminale, "1", " QUARTI di FINALE ");
        terminale.Digita("12");
        const Schermata prima = Attendi(
            terminale, [](const Schermata &s) { return s.Testo(23, 72, 2) == "12" && s.colonnaCursore == 74; },
            "12 in the field");
        const int programma = ProgrammaDi(terminale);
        ASSERT_GT(programma, 0);
        if (conBg) {
            terminale.Tasto("C-z");
            Attendi(terminale, PromptDellaShell, "the shell's prompt");
            terminale.Digita("bg");
        } else {
            kill(programma, SIGSTOP);
            Attendi(
                terminale, [](const Schermata &s) { return s.Disegno().find("Stopped") != std::string::npos; },
                "the shell's word that the job stopped");
            kill(programma, SIGCONT);
            terminale.Digita("true");
        }
        terminale.Tasto("Enter");
        terminale.Digita("jobs -l");
        terminale.Tasto("Enter");
        const Schermata fermo = Attendi(
            terminale, [](const Schermata &s) { return s.Disegno().find("Stopped (tty input)") != std::string::npos; },
            "the job stopped again, as on a read from the background");
        EXPECT_EQ(prese(terminale), 1) << "taken again from the background";
        if (conBg) {
            // The game's screen was given back at Ctrl-Z: none of it is drawn again.
            const std::string disegno = fermo.Disegno();
            EXPECT_EQ(disegno.find("QUARTI"), std::string::npos) << "drawn from the background:\n" << disegno;
            EXPECT_EQ(disegno.find("\u2500\u2500"), std::string::npos) << "drawn from the background:\n" << disegno;
        }
        terminale.Digita("fg");
        terminale.Tasto("Enter");
        AttendiStessaSchermata(terminale, prima, "the repaint with the field's text");
        EXPECT_EQ(prese(terminale), 2) << "taken again once in the foreground";
        TerminaSenzaEco(terminale, prima);
    }
}

// SIGTTIN and SIGTTOU sent to the program in the foreground stop it as
// Ctrl-Z does: the terminal given back first.
TEST(PosixRealTerminal, ReadAndWriteStopsInTheForegroundGiveTheTerminalBack)
{
    for (const int segnale : {SIGTTOU, SIGTTIN}) {
        SCOPED_TRACE(segnale == SIGTTOU ? "SIGTTOU" : "SIGTTIN");
        Terminale terminale("PS1='$ ' bash --norc --noprofile -i");
        AvviaDaBash(terminale);
        const Schermata prima = Scegli(terminale, "1", " QUARTI di FINALE ");
        kill(ProgrammaDi(terminale), segnale);
        const Schermata fermo = Attendi(terminale, PromptDellaShell, "the shell's prompt");
        for (const auto &fila : fermo.celle)
            for (const reale::Cella &cella : fila)
                EXPECT_TRUE(cella.sfondo == -1 || cella.sfondo == reale::ignoto) << "a cell in colours";
        terminale.Digita("fg");
        terminale.Tasto("Enter");
        AttendiStessaSchermata(terminale, prima, "the repaint");
        terminale.Digita("0");
        terminale.Tasto("Enter");
        Attendi(terminale, ConPrima, "the shell again");
    }
}

// As process 1 of its namespace (a container without an init), a signal's
// default action does nothing: Ctrl-C and SIGTERM still end the program,
// with the shell's status for them.
TEST(PosixRealTerminal, AsProcessOneASignalStillEndsTheProgram)
{
    for (const int segnale : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(segnale == SIGINT ? "Ctrl-C" : "SIGTERM");
        Terminale terminale(stampaPrima + "unshare -pf --mount-proc env " + utf8 + programma, 80, 27, "printf dopo");
        Avvia(terminale);
        if (segnale == SIGINT) {
            terminale.Tasto("C-c");
        } else {
            const int unshare = terminale.PidProgramma();
            std::ifstream figli("/proc/" + std::to_string(unshare) + "/task/" + std::to_string(unshare) + "/children");
            int programma = 0;
            ASSERT_TRUE(figli >> programma) << "the program, child of unshare";
            kill(programma, SIGTERM);
        }
        EXPECT_EQ(terminale.StatoAllaFine(), 128 + segnale);
        ControllaRestituzione(terminale);
    }
}

// Stopped, then killed from the shell: the terminal is the shell's by then,
// so the program leaves it alone and ends at once rather than stopping again
// on it.
TEST(PosixRealTerminal, KilledWhileStoppedEnds)
{
    Terminale terminale("PS1='$ ' bash --norc --noprofile -i");
    AvviaDaBash(terminale);
    const int processo =
        std::atoi(InUnaPipe("pgrep -P " + std::to_string(terminale.PidProgramma()), false).first.c_str());
    ASSERT_GT(processo, 0) << "the program, child of the shell";
    terminale.Tasto("C-z");
    Attendi(terminale, PromptDellaShell, "the shell's prompt");
    terminale.Digita("kill %1");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [&](const Schermata &) { return Finito(processo); }, "the program's end");
    // Bash may leave a job that ended in the background unreaped until it
    // next waits for a child (seen under load, past further prompts). After
    // a command of its own it has reaped them all, and its next prompt tells
    // how the job ended.
    terminale.Digita("/bin/true");
    terminale.Tasto("Enter");
    const Schermata s = Attendi(
        terminale,
        [](const Schermata &schermata) { return schermata.Disegno().find("Terminated") != std::string::npos; },
        "the shell's word that the job ended");
    const std::string tutto = s.Disegno();
    EXPECT_NE(tutto.find("Terminated"), std::string::npos) << tutto;
    EXPECT_EQ(tutto.find("Stopped (tty output)"), std::string::npos) << tutto;
}

// Input that cannot be read is no end of input: the terminal back, the
// reason, status 1.
TEST(RealTerminal, ADirectoryAsInputIsAReadError)
{
    Terminale terminale(stampaPrima + utf8 + programma + " < /", 80, 27, "printf dopo");
    EXPECT_EQ(terminale.StatoAllaFine(), 1);
    // The reason in the system's words: Wine's differ from the C library's.
    const std::string messaggio =
        std::string("torneo: errore di lettura: ") + (posix ? "Is a directory" : "Invalid function.");
    // After the main screen's plain lines: input that is no keyboard gets them.
    const auto conMessaggio = [&](const Schermata &schermata) {
        for (int r = 0; r < static_cast<int>(schermata.celle.size()); ++r)
            if (Taglia(schermata.Testo(r)) == messaggio)
                return r;
        return -1;
    };
    const Schermata s = Attendi(
        terminale, [&](const Schermata &schermata) { return conMessaggio(schermata) >= 0; }, "the message");
    EXPECT_GE(conMessaggio(s), 0);
    EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
}

// Output lost is never lost in silence: a full disk, a closed output.
TEST(RealTerminal, WriteFailureIsToldWithStatusOne)
{
    // The reason in the system's words: Wine's differ from the C library's.
    for (const auto &[redirezione, motivo] :
         {std::pair{" > /dev/full", posix ? "No space left on device" : "Disk full."},
          {" >&-", posix ? "Bad file descriptor" : "Invalid handle."}}) {
        SCOPED_TRACE(redirezione);
        Terminale terminale(utf8 + programma + redirezione);
        EXPECT_EQ(terminale.StatoAllaFine(), 1);
        const std::string messaggio = std::string("torneo: errore di scrittura: ") + motivo;
        const Schermata s = Attendi(
            terminale, [&](const Schermata &schermata) { return Taglia(schermata.Testo(0)) == messaggio; },
            "the message");
        EXPECT_EQ(Taglia(s.Testo(0)), messaggio);
        EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
    }
}

} // namespace
} // namespace e2e
