// Text from outside as a message echoes it: every byte or character a
// terminal could act on, or that shows as nothing, written as an escape.
#include "terminale/citazione.h"

#include <gtest/gtest.h>

namespace {

struct CasoCitazione {
    const char *nome;
    std::string testo;
    std::string utf8;    // quoted for a UTF-8 terminal
    std::string ottoBit; // for a terminal of 8-bit characters
};

void PrintTo(const CasoCitazione &caso, std::ostream *dove) { *dove << caso.nome; }

class Quoting : public ::testing::TestWithParam<CasoCitazione> {};

TEST_P(Quoting, LeavesNothingATerminalActsOn)
{
    const CasoCitazione &caso = GetParam();
    EXPECT_EQ(Citazione(caso.testo, true), caso.utf8);
    EXPECT_EQ(Citazione(caso.testo, false), caso.ottoBit);
    // Whatever went in, no C0 control or DEL comes out, and for an 8-bit
    // terminal nothing above ASCII.
    for (bool utf8 : {true, false}) {
        const std::string citato = Citazione(caso.testo, utf8);
        for (std::size_t n = 0; n < citato.size(); ++n) {
            const unsigned char byte = static_cast<unsigned char>(citato[n]);
            EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << n;
            if (!utf8) {
                EXPECT_LT(byte, 0x80) << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Text, Quoting,
    ::testing::Values(
        CasoCitazione{"PlainAscii", "partita 7 'x' \"y\"", "partita 7 'x' \"y\"", "partita 7 'x' \"y\""},
        CasoCitazione{"Empty", "", "", ""},
        // A backslash doubled, so that a typed \e is not an Escape.
        CasoCitazione{"Backslash", "a\\e\\x41", "a\\\\e\\\\x41", "a\\\\e\\\\x41"},
        CasoCitazione{"TerminalModes", "\x1b[?1049h\x1b[?25l", "\\e[?1049h\\e[?25l", "\\e[?1049h\\e[?25l"},
        CasoCitazione{"NamedControls", "\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r", "\\a\\b\\t\\n\\v\\f\\r"},
        CasoCitazione{"OtherControlsInHex", std::string("\x00\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f",
                      "\\x00\\x01\\x1f\\x7f"},
        // Two hexadecimal digits always, whatever follows.
        CasoCitazione{"HexFollowedByHexDigits",
                      "\x01"
                      "ab",
                      "\\x01ab", "\\x01ab"},
        CasoCitazione{"LettersAboveAscii", "citt\xc3\xa0 \xe2\x82\xac \xf0\x9f\x8f\x86",
                      "citt\xc3\xa0 \xe2\x82\xac \xf0\x9f\x8f\x86",
                      "citt\\xc3\\xa0 \\xe2\\x82\\xac \\xf0\\x9f\\x8f\\x86"},
        // Bytes 0x80-0x9F are C1 controls on an 8-bit terminal: a raw CSI,
        // and the same inside a character of UTF-8 (U+00DB is C3 9B).
        CasoCitazione{"RawCsiByte",
                      "\x9b"
                      "31m",
                      "\\x9b31m", "\\x9b31m"},
        CasoCitazione{"CsiInsideACharacter", "\xc3\x9b", "\xc3\x9b", "\\xc3\\x9b"},
        // C1 controls written in UTF-8.
        CasoCitazione{"C1InUtf8",
                      "\xc2\x9b"
                      "2J\xc2\x9d"
                      "0;t\xc2\x85",
                      "\\u009b2J\\u009d0;t\\u0085", "\\xc2\\x9b2J\\xc2\\x9d0;t\\xc2\\x85"},
        // Invalid UTF-8: cut, overlong, beyond U+10FFFF, stray continuations;
        // each byte that is no part of a character on its own.
        CasoCitazione{"CutCharacter",
                      "\xe2\x82"
                      "x",
                      "\\xe2\\x82x", "\\xe2\\x82x"},
        CasoCitazione{"Overlong", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        CasoCitazione{"BeyondUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
        CasoCitazione{"StrayContinuations",
                      "\x80\xbf"
                      "1",
                      "\\x80\\xbf1", "\\x80\\xbf1"},
        CasoCitazione{"LeadAtTheEnd", "7\xc3", "7\\xc3", "7\\xc3"},
        // Format and bidi characters, which show as nothing or turn the text
        // around: the right-to-left override, isolates, zero widths, the
        // byte order mark, a soft hyphen, the tags of the last plane.
        CasoCitazione{"BidiOverride",
                      "\xe2\x80\xae"
                      "7654",
                      "\\u202e7654", "\\xe2\\x80\\xae7654"},
        CasoCitazione{"FormatCharacters", "\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8b\xe2\x80\x8d\xef\xbb\xbf\xc2\xad",
                      "\\u2066\\u2069\\u200b\\u200d\\ufeff\\u00ad",
                      "\\xe2\\x81\\xa6\\xe2\\x81\\xa9\\xe2\\x80\\x8b\\xe2\\x80\\x8d\\xef\\xbb\\xbf\\xc2\\xad"},
        CasoCitazione{"TagBeyondTheFirstPlane", "\xf3\xa0\x80\x81", "\\U000e0001", "\\xf3\\xa0\\x80\\x81"},
        CasoCitazione{"LineAndParagraphSeparators",
                      "a\xe2\x80\xa8"
                      "b\xe2\x80\xa9",
                      "a\\u2028b\\u2029", "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9"},
        // Beside them, characters that look alike but show: kept.
        CasoCitazione{"VisibleNeighbours", "\xe2\x80\x90\xe2\x80\xaf\xe2\x81\x9f",
                      "\xe2\x80\x90\xe2\x80\xaf\xe2\x81\x9f", "\\xe2\\x80\\x90\\xe2\\x80\\xaf\\xe2\\x81\\x9f"},
        // An unpaired UTF-16 surrogate, as a Windows argument brings it.
        CasoCitazione{"UnpairedSurrogate", "7\xed\xa0\x80\xed\xbf\xbf", "7\\ud800\\udfff",
                      "7\\xed\\xa0\\x80\\xed\\xbf\\xbf"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
