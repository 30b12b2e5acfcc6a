// What the end-to-end tests share: the program they run, the waits on its
// screen, the checks of a whole screen, and the program run outside a
// terminal.
//
// Every test runs for the POSIX program (label e2e) and again for the
// Windows one under Wine (label wine, TORNEO_COMMAND set), unless its name
// says it is one program's alone: a test suite (or a parameterised
// instantiation) whose name starts with Posix is discovered only for the
// POSIX program, one that starts with Windows only for the Windows program
// (see tests/CMakeLists.txt).
#pragma once

#include "tests/e2e/terminale_reale.h"
#include "tests/schermata_attesa.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The program as built, or another command for the same program (the
// Windows build under Wine, say) from TORNEO_COMMAND.
extern const std::string eseguibile;
// The tests' tournament: the seed the expected main screen shows.
extern const std::string programma;
extern const std::string utf8;
// The POSIX program, or the Windows one under Wine: for what the two say
// in their own words (a status, a system's message) and for how they take
// the terminal.
extern const bool posix;

// What a person sees of a cell's colours: a blank shows only its background.
bool StessiColori(const reale::Cella &cella, int attributo);

// Waits until `condizione` holds; if it never does, fails with what was on
// the screen.
reale::Schermata Attendi(const reale::Terminale &terminale,
                         const std::function<bool(const reale::Schermata &)> &condizione, const std::string &cosa,
                         std::chrono::milliseconds limite = std::chrono::seconds(8));

// The main screen drawn to its end, the cursor in the field.
bool SchermataPrincipale(const reale::Schermata &s);

// Starts the program and waits for its main screen, and for it to read
// its keys.
reale::Schermata Avvia(reale::Terminale &terminale);

// Waits until the program reads its keys. Wine's console host puts the
// terminal in raw mode only once the Windows program first reads, after its
// first screen or line: a key typed before is taken by the terminal's line
// discipline (Enter becomes a line feed, Ctrl-D an end of file) and lost to
// the program. The POSIX program's first screen or line is enough.
void AttendiLettura(const reale::Terminale &terminale);

// Every cell of the screen as the program draws it: text and colours, with
// `attese` for the text.
void ControllaSchermo(const reale::Schermata &s, const std::array<std::string, 27> &attese,
                      int (*attributo)(int, int) = AttributoAtteso);

// Two readings of the screen agree cell by cell, colours included, and
// in the cursor.
bool Coincidono(const reale::Schermata &trovata, const reale::Schermata &attesa);
void StessaSchermata(const reale::Schermata &trovata, const reale::Schermata &attesa);
// Waits until the screen is `attesa` again, then checks it: what differs,
// if it never is.
void AttendiStessaSchermata(const reale::Terminale &terminale, const reale::Schermata &attesa, const std::string &cosa);

// Without colours: the banner's, caption's and notice's cells in reverse
// video, every other cell in the terminal's own colours.
void ControllaSenzaColori(const reale::Schermata &s);

std::string Taglia(std::string testo);

// Every row's text, without trailing blanks.
std::vector<std::string> Righe(const reale::Schermata &s);

// Waits until the view's title is on row 7 and the field is ready again.
reale::Schermata AttendiVista(const reale::Terminale &terminale, const std::string &titolo);

// Choose `numero` at the prompt and wait for the view.
reale::Schermata Scegli(reale::Terminale &terminale, const std::string &numero, const std::string &titolo);

// What the shell shows after the program: the line printed before it, then
// "dopo" in the terminal's own colours, the cursor visible, the terminal's
// settings as they were. `stampaPrima` goes before the program's command,
// "printf dopo" after it.
extern const std::string stampaPrima;
void ControllaRestituzione(const reale::Terminale &terminale);

// Runs `comando` through sh with its output into a pipe we read; with
// `lento`, the pipe is small and non-blocking and we read it slowly.
std::pair<std::string, int> InUnaPipe(const std::string &comando, bool lento);

// The program with `argomenti`, `ingresso` on its standard input: its
// standard output, standard error and status. The Windows program's lines
// end in CRLF, as Windows text files do; read without the CR.
struct Esito {
    std::string uscita, errori;
    int stato;
};

Esito Esegui(const std::string &argomenti, const std::string &ingresso = "", const std::string &ambiente = "");

} // namespace e2e
