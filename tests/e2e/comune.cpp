/*
 * Runs the tournament program in a terminal or through pipes and gives the tests their waits and
 * checks. In a terminal, keys go in through Terminale, Attendi polls until a condition on the
 * screen holds, and the Schermata it returns goes to the checks, which compare text, colours and
 * cursor. A timed-out wait records a failure but still returns its last screen, so callers carry
 * on with it. Outside a terminal, Esegui builds a shell line and InUnaPipe forks, collects the
 * output and reaps the child. The constants are set once from TORNEO_COMMAND, and posix selects
 * the few steps that differ between the two programs.
 */
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using reale::Schermata;
using reale::Terminale;

namespace e2e {

// The variable is tested first because a std::string cannot be built from a null pointer. This
// must stay above `programma`, which is built from it during static initialisation in order of
// definition.
const std::string eseguibile = std::getenv("TORNEO_COMMAND") ? std::getenv("TORNEO_COMMAND") : TORNEO_BINARY;
const std::string programma = eseguibile + " --seed 2026";
const std::string utf8 = "LANG=C.UTF-8 LC_ALL=C.UTF-8 ";
const bool posix = std::getenv("TORNEO_COMMAND") == nullptr;

namespace {

// The console attributes as the terminal's colours: foreground, background.
struct Colori {
    int primoPiano, sfondo;
    bool operator==(const Colori &) const = default;
};
// The high hex digit is the background and the low one the foreground, and the two numberings swap
// red and blue: in 0x9F, background 9 becomes 12 while foreground 15 stays 15. An attribute
// missing here makes at() throw in StessiColori, so a new colour needs its entry.
const std::map<int, Colori> coloriTerminale = {
    {0x9F, {15, 12}}, // bright white on light blue
    {0xED, {13, 11}}, // light magenta on light yellow
    {0xF1, {4, 15}},  // blue on bright white
    {0x9B, {14, 12}}, // light cyan on light blue
    {0xFC, {9, 15}},  // light red on bright white
    {0x0F, {15, 0}},  // bright white on black
};

} // namespace

bool StessiColori(const reale::Cella &cella, int attributo)
{
    const Colori attesi = coloriTerminale.at(attributo);
    // A cell whose background is unknown matches whatever the attribute, because there is nothing
    // to compare.
    if (cella.sfondo == reale::ignoto)
        return true;
    return cella.sfondo == attesi.sfondo && (cella.glifo == " " || cella.primoPiano == attesi.primoPiano);
}

Schermata Attendi(const Terminale &terminale, const std::function<bool(const Schermata &)> &condizione,
                  const std::string &cosa, std::chrono::milliseconds limite)
{
    const Schermata s = terminale.Attendi(condizione, limite);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_FALSE(s.scaduta) << "waited in vain for " << cosa << "; the screen:\n" << s.Disegno();
    return s;
}

bool SchermataPrincipale(const Schermata &s)
{
    // The cursor passes the field while row 23 is drawn, and rows 24-26 come
    // after it: the frame's last corner is drawn last.
    return s.celle.size() == 27 && s.Testo(23).find("Scegli:") != std::string::npos && s.rigaCursore == 23 &&
           s.colonnaCursore == 72 && s.cursoreVisibile && s.celle[26].size() > 78 && s.celle[26][78].glifo != " ";
}

void AttendiLettura(const Terminale &terminale)
{
    // The screen passed to the condition is ignored: what is polled is the terminal's settings,
    // which differ from the initial ones once raw mode is on.
    if (!posix)
        Attendi(
            terminale, [&](const Schermata &) { return terminale.ImpostazioniOra() != terminale.ImpostazioniPrima(); },
            "the console host's raw mode");
}

Schermata Avvia(Terminale &terminale)
{
    const Schermata s = Attendi(terminale, SchermataPrincipale, "the main screen");
    AttendiLettura(terminale);
    return s;
}

void ControllaSchermo(const Schermata &s, const std::array<std::string, 27> &attese, int (*attributo)(int, int))
{
    // Fatal, so that the loop below never indexes rows that are not there.
    ASSERT_EQ(s.celle.size(), 27u) << s.Disegno();
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(s.Testo(r), attese[r]) << "row " << r;
        for (int c = 0; c < 80; ++c)
            EXPECT_TRUE(StessiColori(s.celle[r][c], attributo(r, c))) << "row " << r << ", column " << c;
    }
}

// Applies the same rules as StessaSchermata but answers silently, so it can be polled as a wait's
// condition without recording a failure at each attempt.
bool Coincidono(const Schermata &trovata, const Schermata &attesa)
{
    if (trovata.celle.size() != attesa.celle.size())
        return false;
    for (std::size_t r = 0; r < attesa.celle.size(); ++r) {
        if (trovata.celle[r].size() != attesa.celle[r].size())
            return false;
        for (std::size_t c = 0; c < attesa.celle[r].size(); ++c) {
            const reale::Cella &a = attesa.celle[r][c];
            const reale::Cella &t = trovata.celle[r][c];
            if (!(t.glifo == a.glifo && t.sfondo == a.sfondo && (a.glifo == " " || t.primoPiano == a.primoPiano)))
                return false;
        }
    }
    return trovata.rigaCursore == attesa.rigaCursore && trovata.colonnaCursore == attesa.colonnaCursore &&
           trovata.cursoreVisibile == attesa.cursoreVisibile;
}

void StessaSchermata(const Schermata &trovata, const Schermata &attesa)
{
    ASSERT_EQ(trovata.celle.size(), attesa.celle.size()) << trovata.Disegno();
    for (std::size_t r = 0; r < attesa.celle.size(); ++r) {
        ASSERT_EQ(trovata.celle[r].size(), attesa.celle[r].size()) << "row " << r;
        for (std::size_t c = 0; c < attesa.celle[r].size(); ++c) {
            const reale::Cella &a = attesa.celle[r][c];
            const reale::Cella &t = trovata.celle[r][c];
            EXPECT_TRUE(t.glifo == a.glifo && t.sfondo == a.sfondo && (a.glifo == " " || t.primoPiano == a.primoPiano))
                << "row " << r << ", column " << c << ": [" << t.glifo << "] " << t.primoPiano << "/" << t.sfondo
                << ", before [" << a.glifo << "] " << a.primoPiano << "/" << a.sfondo;
        }
    }
    EXPECT_EQ(trovata.rigaCursore, attesa.rigaCursore);
    EXPECT_EQ(trovata.colonnaCursore, attesa.colonnaCursore);
    EXPECT_EQ(trovata.cursoreVisibile, attesa.cursoreVisibile);
}

void AttendiStessaSchermata(const Terminale &terminale, const Schermata &attesa, const std::string &cosa)
{
    // After a timeout the last screen is still compared, so the report lists the differing cells
    // and not just the failed wait.
    StessaSchermata(Attendi(
                        terminale, [&](const Schermata &schermata) { return Coincidono(schermata, attesa); }, cosa),
                    attesa);
}

void ControllaSenzaColori(const Schermata &s)
{
    ASSERT_EQ(s.celle.size(), 27u);
    for (int r = 0; r < 27; ++r) {
        EXPECT_EQ(s.Testo(r), SchermataAttesa()[r]) << "row " << r;
        for (int c = 0; c < 80; ++c) {
            const reale::Cella &cella = s.celle[r][c];
            const int attributo = AttributoAtteso(r, c);
            // Without colours, these two attributes are the ones expected in reverse video; the -1
            // checks below stand for the terminal's own colours.
            const bool inverso = attributo == 0xED || attributo == 0xF1;
            if (cella.sfondo == reale::ignoto)
                continue; // a trailing blank tmux left out
            EXPECT_EQ(cella.inverso, inverso) << "row " << r << ", column " << c;
            EXPECT_EQ(cella.sfondo, -1) << "row " << r << ", column " << c;
            EXPECT_EQ(cella.primoPiano, -1) << "row " << r << ", column " << c;
        }
    }
}

std::string Taglia(std::string testo)
{
    while (!testo.empty() && testo.back() == ' ')
        testo.pop_back();
    return testo;
}

std::vector<std::string> Righe(const Schermata &s)
{
    std::vector<std::string> testi;
    for (std::size_t r = 0; r < s.celle.size(); ++r)
        testi.push_back(Taglia(s.Testo(static_cast<int>(r))));
    return testi;
}

Schermata AttendiVista(const Terminale &terminale, const std::string &titolo)
{
    return Attendi(
        terminale,
        [&](const Schermata &s) {
            // Taglia drops only trailing blanks, so the title's leading one still counts. The six
            // blank columns from 72 show that the typed number has gone from the field.
            return s.celle.size() == 27 && Taglia(s.Testo(7, 9, 60)) == Taglia(titolo) && s.rigaCursore == 23 &&
                   s.colonnaCursore == 72 && s.Testo(23, 72, 6) == "      " && s.cursoreVisibile;
        },
        "the view " + titolo);
}

Schermata Scegli(Terminale &terminale, const std::string &numero, const std::string &titolo)
{
    terminale.Digita(numero);
    terminale.Tasto("Enter");
    return AttendiVista(terminale, titolo);
}

const std::string stampaPrima = "printf 'prima\\n'; ";

void ControllaRestituzione(const Terminale &terminale)
{
    // The shell may say first how the program ended ("Terminated").
    const auto rigaDopo = [](const Schermata &s) {
        // Starts at row 1 because row 0 must hold "prima"; -1 means "dopo" has not appeared.
        for (int r = 1; r < static_cast<int>(s.celle.size()); ++r)
            if (s.Testo(r, 0, 4) == "dopo")
                return r;
        return -1;
    };
    const Schermata s = Attendi(
        terminale,
        [&](const Schermata &schermata) { return rigaDopo(schermata) >= 0 && schermata.colonnaCursore == 4; },
        "the shell's text after the program");
    const int dopo = rigaDopo(s);
    // After a timed-out wait `dopo` may be -1, and the checks below use it as a row index.
    ASSERT_GE(dopo, 0);
    EXPECT_EQ(Taglia(s.Testo(0)), "prima") << "the lines before the program are back";
    EXPECT_EQ(Taglia(s.Testo(dopo)), "dopo");
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(s.celle[dopo][c].primoPiano, -1) << "column " << c;
        EXPECT_EQ(s.celle[dopo][c].sfondo, -1) << "column " << c;
    }
    for (int r = dopo + 1; r < static_cast<int>(s.celle.size()); ++r)
        EXPECT_EQ(Taglia(s.Testo(r)), "") << "row " << r;
    EXPECT_TRUE(s.cursoreVisibile);
    EXPECT_EQ(s.rigaCursore, dopo);
    EXPECT_EQ(s.colonnaCursore, 4);
    // Without this, two empty readings would compare equal and pass the next check.
    EXPECT_FALSE(terminale.ImpostazioniDopo().empty());
    EXPECT_EQ(terminale.ImpostazioniDopo(), terminale.ImpostazioniPrima());
}

// Returns the output with the exit status, or -1 as status if the pipe cannot be made or the child
// does not exit normally, for example when a signal ends it.
std::pair<std::string, int> InUnaPipe(const std::string &comando, bool lento)
{
    int dati[2];
    if (pipe(dati) != 0)
        return {"", -1};
    if (lento) {
        // The flag belongs to the open pipe end, so the child's standard output, duplicated from
        // it, is non-blocking too: a write to the full pipe fails with EAGAIN instead of waiting.
        // F_GETFL keeps the flags already set.
        fcntl(dati[1], F_SETPIPE_SZ, 4096);
        fcntl(dati[1], F_SETFL, fcntl(dati[1], F_GETFL) | O_NONBLOCK);
    }
    const pid_t figlio = fork();
    if (figlio == 0) {
        dup2(dati[1], STDOUT_FILENO);
        close(dati[0]);
        close(dati[1]);
        execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char *>(nullptr));
        // Reached only if execl fails; _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // While the parent held this end open, read would never report end of file and the loop below
    // would not finish.
    close(dati[1]);
    if (lento) // the program meets a full pipe
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string uscita;
    char porzione[4096];
    for (;;) {
        const ssize_t letti = read(dati[0], porzione, lento ? 200 : sizeof porzione);
        if (letti <= 0)
            break;
        uscita.append(porzione, static_cast<std::size_t>(letti));
        if (lento)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(dati[0]);
    int stato = 0;
    // Waiting comes after the reading: a child blocked on a full pipe could not exit, and both
    // sides would hang.
    waitpid(figlio, &stato, 0);
    return {uscita, WIFEXITED(stato) ? WEXITSTATUS(stato) : -1};
}

Esito Esegui(const std::string &argomenti, const std::string &ingresso, const std::string &ambiente)
{
    // An array, not a literal, because mkstemp writes the chosen name over the X's. The descriptor
    // is closed at once since the shell reopens the file by name.
    char modello[] = "/tmp/torneo-errori-XXXXXX";
    const int file = mkstemp(modello);
    close(file);
    // A pipeline's status is that of its last command, here the program, and 2> likewise catches
    // only the program's errors. '%s' passes the input unchanged, with no newline added.
    // `ambiente` follows the locale assignments, so it can override them.
    auto [uscita, stato] = InUnaPipe("printf '%s' " + reale::Virgolette(ingresso) + " | LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                                         ambiente + " " + eseguibile + " " + argomenti + " 2> " + modello,
                                     false);
    std::string errori;
    if (FILE *letto = std::fopen(modello, "r")) {
        // `c` is an int so that a 0xFF byte is not mistaken for EOF.
        for (int c = std::fgetc(letto); c != EOF; c = std::fgetc(letto))
            errori += static_cast<char>(c);
        std::fclose(letto);
    }
    std::remove(modello);
    if (!posix) {
        std::erase(uscita, '\r');
        std::erase(errori, '\r');
    }
    return {uscita, errori, stato};
}

} // namespace e2e
