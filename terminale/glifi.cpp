#include "terminale/glifi.h"

namespace {

struct Glifo437 {
    char byte;
    char16_t unicode;
    std::string_view utf8;
    std::string_view ascii;
};

const Glifo437 glifi[] = {
    {angoloAltoSx, u'\u250C', "\u250C", "+"},  {angoloAltoDx, u'\u2510', "\u2510", "+"},
    {angoloBassoSx, u'\u2514', "\u2514", "+"}, {angoloBassoDx, u'\u2518', "\u2518", "+"},
    {giunzioneSx, u'\u251C', "\u251C", "+"},   {giunzioneDx, u'\u2524', "\u2524", "+"},
    {lato, u'\u2502', "\u2502", "|"},          {orizzontale, u'\u2500', "\u2500", "-"},
    {iAccentata, u'\u00EC', "\u00EC", "i"},
};

const Glifo437 *Cerca(char byte)
{
    for (const Glifo437 &glifo : glifi)
        if (glifo.byte == byte)
            return &glifo;
    return nullptr;
}

} // namespace

std::string_view Glifo(char byte, bool utf8)
{
    if (static_cast<unsigned char>(byte) < 0x80)
        return {};
    const Glifo437 *glifo = Cerca(byte);
    if (!glifo)
        return "?";
    return utf8 ? glifo->utf8 : glifo->ascii;
}

char16_t Unicode(char byte)
{
    if (static_cast<unsigned char>(byte) < 0x80)
        return static_cast<char16_t>(byte);
    const Glifo437 *glifo = Cerca(byte);
    return glifo ? glifo->unicode : u'?';
}
