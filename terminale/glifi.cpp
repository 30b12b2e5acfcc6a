/*
 * Converts between screen bytes from 0x80 up and the characters they show, using two parallel
 * tables indexed by the byte minus 0x80. The UTF-8 form of the glyphs is computed once, at compile
 * time, from the code points, so the two cannot disagree. Lookups from a byte are direct, while
 * the way back from UTF-8 searches that computed table in order.
 */
#include "glifi.h"

#include <array>

namespace {

// The upper half of code page 437, by byte from 0x80.
constexpr char16_t unicode437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Their ASCII stand-ins: letters without accents, lines as + - | =, shades
// and blocks as . : #.
constexpr std::string_view ascii437 = "CueaaaaceeeiiiAA"
                                      "EaAooouuyOUcLYPf"
                                      "aiounNao?--%%!<>"
                                      ".:#|++++++|+++++"
                                      "++++-++++++++=++"
                                      "+++++++++++#####"
                                      "aBGpSsmtFTOd8fen"
                                      "=+><||/~o..Vn2# ";
static_assert(ascii437.size() == 128);

// The bytes have no terminator, so `lunghezza` must go with them.
struct Utf8 {
    char byte[3] = {};
    std::size_t lunghezza = 0;
};

// Every glyph of the table is in the Basic Multilingual Plane: two or three bytes.
constexpr std::array<Utf8, 128> Codifica()
{
    std::array<Utf8, 128> testi{};
    for (std::size_t n = 0; n < 128; ++n) {
        const char16_t u = unicode437[n];
        Utf8 &testo = testi[n];
        // Below 0x800 two bytes are enough: U+00E9 gives C3 A9. U+2500 takes the other branch and
        // gives E2 94 80.
        if (u < 0x800) {
            testo.byte[0] = static_cast<char>(0xC0 | (u >> 6));
            testo.byte[1] = static_cast<char>(0x80 | (u & 0x3F));
            testo.lunghezza = 2;
        } else {
            testo.byte[0] = static_cast<char>(0xE0 | (u >> 12));
            testo.byte[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            testo.byte[2] = static_cast<char>(0x80 | (u & 0x3F));
            testo.lunghezza = 3;
        }
    }
    return testi;
}

// Static storage, so the views Glifo returns into it stay valid throughout the program.
constexpr std::array<Utf8, 128> utf8437 = Codifica();

} // namespace

std::string_view Glifo(char byte, bool utf8)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass for ASCII without this
    // cast.
    const unsigned char valore = static_cast<unsigned char>(byte);
    if (valore < 0x80)
        return {};
    const std::size_t n = valore - 0x80u;
    // Byte 0x82 has n = 2: C3 A9 in UTF-8, otherwise "e".
    return utf8 ? std::string_view(utf8437[n].byte, utf8437[n].lunghezza) : ascii437.substr(n, 1);
}

char16_t Unicode(char byte)
{
    const unsigned char valore = static_cast<unsigned char>(byte);
    return valore < 0x80 ? static_cast<char16_t>(valore) : unicode437[valore - 0x80u];
}

char ByteDelCarattere(std::string_view utf8)
{
    // Whole encodings are compared, so an empty, cut or ASCII text matches no entry and ends as
    // '?'.
    for (std::size_t n = 0; n < utf8437.size(); ++n)
        if (utf8 == std::string_view(utf8437[n].byte, utf8437[n].lunghezza))
            return static_cast<char>(0x80 + n);
    return '?';
}
