// Keys and the input field: what scrolls nothing, what the field shows of
// a long line, editing keys, Ctrl-L.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

using reale::Schermata;
using reale::Terminale;

namespace e2e {
namespace {

// Keys the terminal would echo or turn into scrolling: Enter during the
// notice, a burst of choices, a line longer than the field.
TEST(RealTerminal, EnterDuringTheNoticeAndABurstOfChoicesScrollNothing)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Scrivi("2");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(21).find("PRIMA") != std::string::npos; }, "the notice");
    // Eight Enters and a 3, dropped with them: in one call, well within the
    // notice's two and a half seconds.
    terminale.Invia(std::string(8, '\r') + "3");
    const Schermata s = Attendi(
        terminale,
        [](const Schermata &schermata) {
            return schermata.celle.size() == 27 && schermata.Testo(21) == RigaInterna("") &&
                   schermata.rigaCursore == 23 && schermata.cursoreVisibile;
        },
        "the notice gone", std::chrono::seconds(10));
    ControllaSchermo(s, SchermataAttesa());
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 72);

    terminale.Scrivi("1\r2\r3\r");
    const Schermata finale = Attendi(
        terminale,
        [](const Schermata &schermata) {
            return schermata.celle.size() == 27 && schermata.Testo(12).find("VINCE") != std::string::npos &&
                   schermata.rigaCursore == 23;
        },
        "the final");
    const auto principale = SchermataAttesa();
    for (int r : {0, 1, 2, 3, 4, 5, 6, 22, 23, 24, 25, 26})
        EXPECT_EQ(finale.Testo(r), principale[r]) << "row " << r;
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

TEST(RealTerminal, LongLineStaysInTheFieldAndTheLineCanBeEdited)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Scrivi("12345678901234567890");
    const Schermata s = Attendi(
        terminale,
        [](const Schermata &schermata) {
            return schermata.Testo(23, 72, 6) == "567890" && schermata.colonnaCursore == 78;
        },
        "the last six in the field");
    auto attese = SchermataAttesa();
    attese[23].replace(attese[23].find("Scegli: ") + 9, 6, "567890");
    ControllaSchermo(s, attese);
    EXPECT_EQ(s.rigaCursore, 23);
    EXPECT_EQ(s.colonnaCursore, 78);

    terminale.Tasto("C-u");
    terminale.Scrivi("13");
    terminale.Tasto("BSpace");
    Attendi(
        terminale, [](const Schermata &schermata) { return schermata.Testo(23, 72, 6) == "1     "; }, "13 less its 3");
    terminale.Tasto("Enter");
    Attendi(
        terminale,
        [](const Schermata &schermata) { return schermata.Testo(7).find("QUARTI di FINALE") != std::string::npos; },
        "the group round");
    terminale.Tasto("Up");
    terminale.Tasto("F5");
    terminale.Scrivi("0");
    Attendi(
        terminale, [](const Schermata &schermata) { return schermata.Testo(23, 72, 6) == "0     "; },
        "keys without text ignored");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Ctrl-L after another program wrote over the screen: every cell back. The
// POSIX program's: Wine's console keeps its own idea of its terminal's
// colours, which another program's text on the terminal changes behind it.
TEST(PosixRealTerminal, CtrlLRepaintsTheWholeScreen)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    const Schermata gironi = Scegli(terminale, "1", " QUARTI di FINALE ");
    terminale.ScriviSulTerminale("\x1b[0m\x1b[5;10Hun altro programma\x1b[41m scrive qui\r\n\r\n");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(4).find("un altro programma") != std::string::npos; },
        "the other program's text");
    terminale.Tasto("C-l");
    AttendiStessaSchermata(terminale, gironi, "the repaint");
    terminale.Scrivi("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.Uscita(), 0);
}

// Keys in the 8-bit forms of CSI and SS3 (a vt220 in 8-bit mode) type
// nothing, and Ctrl-S and Ctrl-Q are keys like any other: flow control is
// off, so the screen does not freeze.
TEST(PosixRealTerminal, EightBitKeysAndFlowControlTypeNothing)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Scrivi("1");
    terminale.Invia("\x9b"
                    "A\x9b"
                    "15~");
    terminale.Tasto("C-s");
    terminale.Scrivi("2");
    // With flow control on, nothing more would show until Ctrl-Q.
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "12    " && s.colonnaCursore == 74; },
        "12 in the field after Ctrl-S");
    terminale.Invia("\x8f"
                    "P");
    terminale.Tasto("C-q");
    terminale.Scrivi("3");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "123   " && s.colonnaCursore == 75; },
        "123 in the field");
}

} // namespace
} // namespace e2e
