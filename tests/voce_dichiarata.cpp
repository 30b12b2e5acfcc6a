// Apart from the tests themselves: term.h defines macros with common names.
#include "tests/voce_dichiarata.h"

#include <term.h>

namespace {

// Removes terminfo's padding marks, which are delays and not bytes for the terminal: "\E[J$<50>"
// becomes "\E[J". The search resumes where the mark stood, as the text after it has moved there.
std::string SenzaRitardi(std::string testo)
{
    for (std::size_t inizio = testo.find("$<"); inizio != std::string::npos; inizio = testo.find("$<", inizio))
        testo.erase(inizio, testo.find('>', inizio) - inizio + 1);
    return testo;
}

void Aggiungi(Dichiarate &dichiarate, const char *formattata)
{
    if (formattata == nullptr)
        return;
    for (const std::string &sequenza : DividiSequenze(SenzaRitardi(formattata))) {
        dichiarate.sequenze.insert(sequenza);
        if (sequenza.size() >= 3 && sequenza.compare(0, 2, "\x1b[") == 0 && sequenza.back() == 'm') {
            // Drops the two opening bytes and the final 'm': "\x1b[1;31m" gives "1;31", kept as
            // one string. "\x1b[m" gives an empty one, which means a reset and is stored as "0".
            const std::string parametri = sequenza.substr(2, sequenza.size() - 3);
            dichiarate.parametri.insert(parametri.empty() ? "0" : parametri);
        }
    }
}

} // namespace

std::vector<std::string> DividiSequenze(const std::string &bytes)
{
    std::vector<std::string> sequenze;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Unsigned, or UTF-8 bytes could compare as negative and be taken for control bytes.
        const unsigned char byte = static_cast<unsigned char>(bytes[n]);
        if (byte == 0x1B && n + 1 < bytes.size()) {
            // Index of the sequence's last byte. In "\x1b[1;31mA" it stops at the 'm', index 6,
            // and the loop goes on from 'A'. An Escape that ends the input takes the other branch
            // and stands alone.
            std::size_t fine = n + 1;
            if (bytes[fine] == '[') { // CSI: parameters, intermediates, a final byte
                // The '[' must be stepped over first: it lies in the range of final bytes itself
                // and would end the scan at once.
                ++fine;
                while (fine < bytes.size() && (static_cast<unsigned char>(bytes[fine]) < 0x40 ||
                                               static_cast<unsigned char>(bytes[fine]) > 0x7E))
                    ++fine;
            } else if (bytes[fine] == '(' || bytes[fine] == ')' || bytes[fine] == '#') {
                ++fine; // a character set designation: one more byte
            }
            sequenze.push_back(bytes.substr(n, fine - n + 1));
            n = fine;
        } else if (byte < 0x20 || byte == 0x7F) {
            sequenze.emplace_back(1, bytes[n]);
        }
    }
    return sequenze;
}

Dichiarate DichiarateDa(const char *term)
{
    Dichiarate dichiarate;
    int errore = 0;
    // Kept to tell whether a failed setupterm has still replaced the current entry.
    TERMINAL *prima = cur_term;
    if (setupterm(term, -1, &errore) != 0) {
        if (cur_term != prima) // a hardcopy entry, refused yet loaded
            del_curterm(cur_term);
        return dichiarate;
    }
    TERMINAL *voce = cur_term;
    for (int n = 0; strnames[n]; ++n) {
        const char *valore = tigetstr(strnames[n]);
        // tigetstr gives null for a string the entry lacks and -1 for a name that is no string.
        // Names in 'k' are what keys send to the program, not what it may send.
        if (valore == nullptr || valore == reinterpret_cast<char *>(-1) || strnames[n][0] == 'k')
            continue;
        const std::string nome = strnames[n];
        if (nome == "cup") {
            // Each move is formatted and stored before the next, because tiparm reuses its result
            // buffer.
            for (int r = 0; r < 27; ++r)
                for (int c = 0; c < 80; ++c)
                    Aggiungi(dichiarate, tiparm(valore, r, c));
        } else if (nome == "cuf" || nome == "ech") {
            for (int quanti = 1; quanti <= 80; ++quanti)
                Aggiungi(dichiarate, tiparm(valore, quanti));
        } else if (nome == "setaf" || nome == "setab") {
            // An entry of 8 colours stops at 7; one without colours reports a negative number and
            // adds nothing.
            for (int colore = 0; colore < 16 && colore < tigetnum("colors"); ++colore)
                Aggiungi(dichiarate, tiparm(valore, colore));
            // A direct-colour entry's take any RGB value: those of the VGA
            // palette, and one step of green further.
            if (tigetnum("colors") >= 0x1000000)
                for (int rgb : {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                                0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF})
                    for (int valore2 : {rgb, rgb | 0x000100})
                        Aggiungi(dichiarate, tiparm(valore, valore2));
        } else if (std::string(valore).find('%') == std::string::npos) {
            // Strings with parameters, other than the five names handled above, are left out, so
            // sending one counts as undeclared.
            Aggiungi(dichiarate, valore);
        }
    }
    // Released last: the strings read in the loop belong to this entry, while the sets hold
    // copies.
    del_curterm(voce);
    return dichiarate;
}
