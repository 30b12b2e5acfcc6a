// Keys and the input field: what scrolls nothing, what the field shows of
// a long line, editing keys, Ctrl-L.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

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
    terminale.Digita("2");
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

    terminale.Digita("1\r2\r3\r");
    const Schermata vistaFinale = Attendi(
        terminale,
        [](const Schermata &schermata) {
            return schermata.celle.size() == 27 && schermata.Testo(12).find("VINCE") != std::string::npos &&
                   schermata.rigaCursore == 23;
        },
        "the final");
    const auto principale = SchermataAttesa();
    for (int r : {0, 1, 2, 3, 4, 5, 6, 22, 23, 24, 25, 26})
        EXPECT_EQ(vistaFinale.Testo(r), principale[r]) << "row " << r;
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

TEST(RealTerminal, LongLineStaysInTheFieldAndTheLineCanBeEdited)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Digita("12345678901234567890");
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
    terminale.Digita("13");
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
    terminale.Digita("0");
    Attendi(
        terminale, [](const Schermata &schermata) { return schermata.Testo(23, 72, 6) == "0     "; },
        "keys without text ignored");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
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
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// Keys in the 8-bit forms of CSI and SS3 (a vt220 in 8-bit mode) type
// nothing, and Ctrl-S and Ctrl-Q are keys like any other: flow control is
// off, so the screen does not freeze.
TEST(PosixRealTerminal, EightBitKeysAndFlowControlTypeNothing)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Digita("1");
    terminale.Invia("\x9b"
                    "A\x9b"
                    "15~");
    terminale.Tasto("C-s");
    terminale.Digita("2");
    // With flow control on, nothing more would show until Ctrl-Q.
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "12    " && s.colonnaCursore == 74; },
        "12 in the field after Ctrl-S");
    terminale.Invia("\x8f"
                    "P");
    terminale.Tasto("C-q");
    terminale.Digita("3");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "123   " && s.colonnaCursore == 75; },
        "123 in the field");
}

// Keys that type nothing in the field, however they arrive: a sequence
// whose tail comes after the wait for it, a mouse report with UTF-8
// coordinates (mode 1005), CSI in UTF-8. Each is followed by a digit, which
// shows alone.
TEST(PosixRealTerminal, KeysTheFieldTakesAsSequencesTypeNothing)
{
    const struct {
        const char *nome;
        std::vector<std::string> parti; // sent one after another
    } casi[] = {
        {"a sequence cut by a wait", {"\x1b", "[A"}},
        {"a mouse report in UTF-8", {"\x1b[M \xc2\x80!"}},
        {"CSI in UTF-8",
         {"\xc2\x9b"
          "A"}},
        {"a window title (OSC, ended by BEL)", {"\x1b]0;titolo\x07"}},
        {"a status report (DCS, ended by ST)", {"\x1bP1$r0m\x1b\\"}},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Terminale terminale(utf8 + programma);
        Avvia(terminale);
        for (const std::string &parte : caso.parti) {
            terminale.Invia(parte);
            // Well past the wait for a sequence's next byte.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        terminale.Digita("7");
        Attendi(
            terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == "7     " && s.colonnaCursore == 73; },
            "7 alone in the field");
        terminale.Tasto("C-u");
        terminale.Digita("0");
        terminale.Tasto("Enter");
        EXPECT_EQ(terminale.StatoAllaFine(), 0);
    }
}

// A Tab is shown and taken as the blank it is in plain lines: " 1<Tab>2"
// plays the group round, then the semifinals.
TEST(RealTerminal, ATabIsABlankAsInPlainLines)
{
    Terminale terminale(utf8 + programma);
    Avvia(terminale);
    terminale.Digita(" 1");
    terminale.Tasto("Tab");
    terminale.Digita("2");
    Attendi(
        terminale, [](const Schermata &s) { return s.Testo(23, 72, 6) == " 1 2  " && s.colonnaCursore == 76; },
        "\" 1 2\" in the field");
    terminale.Tasto("Enter");
    AttendiVista(terminale, " SEMIFINALI ");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// A Wyse's F1 is ^A @ CR: it types nothing and sends nothing. (tmux
// cannot show a Wyse's screen: what the program sends tells that the game
// went on to the group round, where the @ and the CR would have ended it.)
TEST(PosixRealTerminal, AWyseFunctionKeyTypesNothing)
{
    Terminale terminale(utf8 + "TERM=wy50 " + programma, 80, 27, ":", true);
    Attendi(
        terminale, [&](const Schermata &) { return terminale.ImpostazioniOra() != terminale.ImpostazioniPrima(); },
        "the program's own input mode");
    terminale.Invia("\x01@\r");
    terminale.Invia("1\r");
    Attendi(
        terminale,
        [&](const Schermata &) { return terminale.Ricevuto().find(" QUARTI di FINALE ") != std::string::npos; },
        "the group round");
    terminale.Invia("0\r");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
}

// With --plain on a terminal, keys typed while the notice shows are
// dropped when it ends, as on the screen.
TEST(PosixRealTerminal, PlainLinesDropTheKeysTypedDuringTheNotice)
{
    Terminale terminale(utf8 + programma + " --plain");
    const auto rigaCon = [](const Schermata &s, const std::string &testo, int da = 0) {
        for (int r = da; r < static_cast<int>(s.celle.size()); ++r)
            if (s.Testo(r).find(testo) != std::string::npos)
                return r;
        return -1;
    };
    Attendi(
        terminale, [&](const Schermata &s) { return rigaCon(s, "Scegli:") >= 0; }, "the prompt");
    terminale.Digita("2");
    terminale.Tasto("Enter");
    Attendi(
        terminale, [&](const Schermata &s) { return rigaCon(s, "PRIMA occorre") >= 0; }, "the notice");
    terminale.Digita("1");
    terminale.Tasto("Enter");
    const Schermata s = Attendi(
        terminale, [&](const Schermata &t) { return rigaCon(t, "Scegli:", rigaCon(t, "PRIMA occorre") + 1) >= 0; },
        "the prompt after the notice");
    terminale.Digita("0");
    terminale.Tasto("Enter");
    EXPECT_EQ(terminale.StatoAllaFine(), 0);
    const Schermata fine = terminale.Leggi();
    // The 1 the terminal echoed: before the prompt that follows the notice
    // it was typed during the notice, and goes; after it, it was typed too
    // late to tell, and plays the group round.
    const int notizia = rigaCon(s, "PRIMA occorre");
    const int eco = rigaCon(s, "1", notizia + 1);
    const int prompt = rigaCon(s, "Scegli:", notizia + 1);
    ASSERT_GE(eco, 0) << s.Disegno();
    EXPECT_EQ(rigaCon(fine, "A1  B.", 0) >= 0, eco >= prompt) << "the group round\n" << fine.Disegno();
}

} // namespace
} // namespace e2e
