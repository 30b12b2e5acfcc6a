// How a terminal is spoken to, decided from its own terminfo entry.
#include "terminale/terminfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One terminal name and the decisions CapacitaDi must take for it. colori is the number of colours
// used, not the number the name advertises: a 256-colour entry gives 16, and 0 means none.
struct CasoVoce {
    const char *term;
    bool cancellaAColori, cancellaCaratteri;
    int colori;
    bool schermoAlternativo, cursoreNascondibile;
};

TEST(Terminfo, DecisionsFollowTheEntry)
{
    const CasoVoce casi[] = {
        {"xterm-256color", true, true, 16, true, true},
        {"tmux-256color", false, false, 16, true, true},
        {"screen", false, false, 8, true, true},
        {"screen.xterm-256color", false, true, 16, true, true}, // GNU screen, started from xterm or tmux
        {"linux", true, true, 8, false, true},
        {"vt100", false, false, 0, false, false},
        {"xterm-mono", false, false, 0, true, false},
        {"no-such-terminal", true, true, 16, true, true}, // the xterm dialect
        {"", true, true, 16, true, true},
    };
    for (const CasoVoce &caso : casi) {
        // All rows share the same assertions, so the trace is what tells which terminal failed.
        SCOPED_TRACE(caso.term);
        const Capacita capacita = CapacitaDi(caso.term);
        EXPECT_EQ(capacita.dialetto.cancellaAColori, caso.cancellaAColori) << "bce";
        EXPECT_EQ(capacita.dialetto.cancellaCaratteri, caso.cancellaCaratteri) << "ech";
        EXPECT_EQ(capacita.dialetto.colori, caso.colori);
        // The dialect has no flag for the alternate screen: an empty string stands for its
        // absence.
        EXPECT_EQ(!capacita.dialetto.schermoAlternativo.empty(), caso.schermoAlternativo) << "smcup, rmcup";
        EXPECT_EQ(capacita.dialetto.cursoreNascondibile, caso.cursoreNascondibile) << "civis, cnorm";
    }
}

TEST(Terminfo, KeysAreTheEntrysOwnButTheMouse)
{
    // Matches a whole sequence, so a key that merely begins with the one sought does not count.
    const auto ha = [](const Capacita &capacita, const std::string &sequenza) {
        return std::find(capacita.tasti.begin(), capacita.tasti.end(), sequenza) != capacita.tasti.end();
    };
    const Capacita linux = CapacitaDi("linux");
    // The Linux console's function keys have a second bracket, which keeps F1 (Escape [[A) apart
    // from the up arrow (Escape [A).
    EXPECT_TRUE(ha(linux, "\x1b[[A")) << "F1";
    EXPECT_TRUE(ha(linux, "\x1b[[E")) << "F5";
    EXPECT_TRUE(ha(linux, "\x1b[A")) << "up";
    EXPECT_FALSE(ha(linux, "\x1b[M")) << "the mouse's prefix is no key";
    const Capacita xterm = CapacitaDi("xterm-256color");
    EXPECT_TRUE(ha(xterm, "\x1bOP")) << "F1";
    EXPECT_TRUE(ha(xterm, "\x1b[15~")) << "F5";
    // An empty key fails here too, since index 0 of an empty string reads as a null character.
    for (const std::string &sequenza : xterm.tasti)
        EXPECT_EQ(sequenza[0], '\x1b');
    // An unknown terminal borrows the xterm dialect for output, as the table above expects, but
    // gets no keys.
    EXPECT_TRUE(CapacitaDi("no-such-terminal").tasti.empty());
    // A terminal in 8-bit mode sends its keys with the one-byte CSI.
    const Capacita otto = CapacitaDi("vt220-8bit");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the A would become part of the number. The same goes for the 17 of F6 below.
    EXPECT_TRUE(ha(otto, "\x9b"
                         "A"))
        << "up";
    EXPECT_TRUE(ha(otto, "\x9b"
                         "17~"))
        << "F6";
}

} // namespace
