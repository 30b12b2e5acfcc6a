#include "citazione.h"

#include <cstdint>

namespace {

// Unicode's format characters (general category Cf, Unicode 15), as ranges.
const struct {
    char32_t da, a;
} formato[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Whether the character is written as an escape: a C1 control, a format
// character, a line or paragraph separator.
bool Nascosto(char32_t carattere)
{
    if ((carattere >= 0x80 && carattere < 0xA0) || carattere == 0x2028 || carattere == 0x2029)
        return true;
    for (const auto &intervallo : formato)
        if (carattere >= intervallo.da && carattere <= intervallo.a)
            return true;
    return false;
}

void Esadecimale(std::string &citata, std::uint32_t valore, int cifre)
{
    for (int n = cifre - 1; n >= 0; --n)
        citata += "0123456789abcdef"[(valore >> (4 * n)) & 0xF];
}

// The character UTF-8 encodes at the start of `testo`, and how many bytes
// it takes; 0 bytes when they are no valid UTF-8 (cut, overlong, beyond
// U+10FFFF). A surrogate's three bytes are taken, for the caller to tell.
std::size_t Decodifica(std::string_view testo, char32_t &carattere)
{
    const unsigned char primo = static_cast<unsigned char>(testo[0]);
    std::size_t lunghezza = 0;
    char32_t minimo = 0;
    if (primo >= 0xC2 && primo <= 0xDF) {
        lunghezza = 2;
        carattere = primo & 0x1F;
        minimo = 0x80;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        lunghezza = 3;
        carattere = primo & 0x0F;
        minimo = 0x800;
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        lunghezza = 4;
        carattere = primo & 0x07;
        minimo = 0x10000;
    } else {
        return 0;
    }
    if (testo.size() < lunghezza)
        return 0;
    for (std::size_t n = 1; n < lunghezza; ++n) {
        const unsigned char byte = static_cast<unsigned char>(testo[n]);
        if ((byte & 0xC0) != 0x80)
            return 0;
        carattere = carattere << 6 | (byte & 0x3F);
    }
    return carattere < minimo || carattere > 0x10FFFF ? 0 : lunghezza;
}

// The letter of a control character's escape, as C and GNU programs name
// them; '\0' for those written in hexadecimal.
char NomeDelControllo(unsigned char byte)
{
    switch (byte) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case 0x1B: return 'e';
    default: return '\0';
    }
}

} // namespace

std::string Citazione(std::string_view testo, bool utf8)
{
    std::string citata;
    while (!testo.empty()) {
        const unsigned char byte = static_cast<unsigned char>(testo[0]);
        std::size_t presi = 1;
        if (byte >= 0x80) {
            char32_t carattere = 0;
            const std::size_t lunghezza = utf8 ? Decodifica(testo, carattere) : 0;
            const bool surrogato = lunghezza > 0 && carattere >= 0xD800 && carattere <= 0xDFFF;
            if (lunghezza == 0) {
                citata += "\\x";
                Esadecimale(citata, byte, 2);
            } else if (surrogato || Nascosto(carattere)) {
                citata += carattere > 0xFFFF ? "\\U" : "\\u";
                Esadecimale(citata, carattere, carattere > 0xFFFF ? 8 : 4);
            } else {
                citata.append(testo.substr(0, lunghezza));
            }
            presi = lunghezza > 0 ? lunghezza : 1;
        } else if (byte == '\\') {
            citata += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            const char nome = NomeDelControllo(byte);
            citata += '\\';
            if (nome != '\0') {
                citata += nome;
            } else {
                citata += 'x';
                Esadecimale(citata, byte, 2);
            }
        } else {
            citata += static_cast<char>(byte);
        }
        testo.remove_prefix(presi);
    }
    return citata;
}
