// The main screen as a person should see it when the program starts: the
// 27 rows of text, glyphs as UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline std::string Ripeti(const std::string &testo, int volte)
{
    std::string risultato;
    for (int n = 0; n < volte; ++n)
        risultato += testo;
    return risultato;
}

// A body row of the frame holding `interno` from column 2, padded to 76 cells.
inline std::string RigaInterna(std::string interno)
{
    std::size_t caratteri = 0;
    for (char byte : interno)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++caratteri;
    if (caratteri < 76)
        interno.append(76 - caratteri, ' ');
    return " \u2502" + interno + "\u2502 ";
}

// The caption row for a seed: the seed on the right.
inline std::string RigaDidascalia(std::uint32_t seme)
{
    const std::string testo = "   torneo: otto squadre, due gironi, semifinali e finale";
    const std::string inUso = "seme " + std::to_string(seme);
    return testo + std::string(76 - testo.size() - inUso.size() - 2, ' ') + inUso;
}

inline std::array<std::string, 27> SchermataAttesa(std::uint32_t seme = 2026)
{
    const std::string linea = Ripeti("\u2500", 76);
    const std::string separatore = " \u251C" + linea + "\u2524 ";
    std::array<std::string, 27> attese;
    attese[0] = " \u250C" + linea + "\u2510 ";
    attese[1] = RigaInterna("        Torneo di Calcio 'LA GRAN ROCCA' - 24/03/2022");
    attese[2] = separatore;
    attese[3] = RigaInterna(" Girone A: 1-Borgo Sant'Elena 2-Borgo Cerreto 3-Borgo Lia 4-Borgo Vallina");
    attese[4] = RigaInterna(" Girone B: 5-ITALIA 6-Borgo Olmeto 7-Borgo Castelmuro 8-Borgo alla Fornace");
    attese[5] = RigaInterna("              (speriamo che cos\u00EC l'ITALIA possa qualificarsi...)");
    attese[6] = separatore;
    for (int r = 7; r <= 21; ++r)
        attese[r] = RigaInterna("");
    attese[22] = separatore;
    attese[23] = RigaInterna("        0-fine, 1-QUARTI FINALE, 2-SEMIFINALI, 3-FINALE      Scegli:");
    attese[24] = separatore;
    attese[25] = RigaInterna(RigaDidascalia(seme));
    attese[26] = " \u2514" + linea + "\u2518 ";
    return attese;
}

// The colour attribute of cell (r, c) on the main screen.
inline int AttributoAtteso(int r, int c)
{
    const bool interno = c >= 2 && c <= 77;
    if (r == 1 && interno)
        return 0xED; // banner
    if ((r == 3 || r == 4 || r == 5 || r == 25) && interno)
        return 0xF1; // groups, motto, caption
    if (r == 23 && c >= 6 && c <= 70)
        return 0x9B; // prompt
    return 0x9F;
}
