/*
 * Compiles terminfo source into a temporary folder that lasts as long as one object, and builds
 * the source of a family of test entries. The constructor makes the folder, writes the source
 * there and runs tic on it; the destructor deletes it all. The object must therefore outlive the
 * lookups made through its folder, and the caller has to point TERMINFO there.
 */
#include "tests/voci_compilate.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

VociCompilate::VociCompilate(const std::string &sorgente)
{
    // A writable array, since mkdtemp puts the folder's real name over the X's.
    char modello[] = "/tmp/torneo-voci-XXXXXX";
    if (!mkdtemp(modello))
        throw std::runtime_error("mkdtemp");
    cartella = modello;
    // The unnamed stream closes at the end of this statement, so the source is on disk before tic
    // reads it.
    std::ofstream(cartella + "/voci.src") << sorgente;
    const std::string comando = "tic -x -o " + cartella + " " + cartella + "/voci.src 2> " + cartella + "/tic.log";
    // A constructor that throws gets no destructor call, so the folder stays and the log can be
    // read.
    if (std::system(comando.c_str()) != 0)
        throw std::runtime_error("tic failed: see " + cartella + "/tic.log");
}

VociCompilate::~VociCompilate()
{
    // With an error code, a failed removal is ignored instead of throwing out of a destructor.
    std::error_code errore;
    std::filesystem::remove_all(cartella, errore);
}

std::string VociDiProva()
{
    std::string mossaLunga; // a move of more than 255 bytes: 90 moves home, then the move
    for (int n = 0; n < 90; ++n)
        mossaLunga += "\\E[H";
    // tic turns "\E" into one byte, so this makes 8 + 28 * 6 = 176 bytes.
    std::string resaLunga = "\\E[?1049l"; // a give-back of more than 128 bytes
    for (int n = 0; n < 28; ++n)
        resaLunga += "\\E[?25h";
    std::string sgr0Lungo; // the same, in its own colours
    for (int n = 0; n < 58; ++n)
        sgr0Lungo += "\\E[m";
    // In prova-base, colour 12 as foreground takes the "9" branch and 12 mod 8, giving "\E[94m".
    // In the others, a string placed before use= overrides the base's, and clear@ cancels it.
    return "prova-base|the xterm dialect's strings,\n"
           "\tam, bce, xenl, colors#16, cols#80, lines#27,\n"
           "\tbel=^G, bold=\\E[1m, civis=\\E[?25l, clear=\\E[H\\E[2J, cnorm=\\E[?25h, cr=\\r,\n"
           "\tcuf=\\E[%p1%dC, cuf1=\\E[C, cup=\\E[%i%p1%d;%p2%dH, ech=\\E[%p1%dX, rev=\\E[7m,\n"
           "\trmcup=\\E[?1049l, setab=\\E[%?%p1%{8}%<%t4%e10%;%p1%{8}%m%dm,\n"
           "\tsetaf=\\E[%?%p1%{8}%<%t3%e9%;%p1%{8}%m%dm, sgr0=\\E[m, smcup=\\E[?1049h,\n"
           "prova-s-setaf|setaf takes a text, setaf=\\E[3%p1%sm, use=prova-base,\n"
           "prova-s-cup|cup takes a text, cup=\\E[%i%p1%d;%p2%sH, use=prova-base,\n"
           "prova-s-printf|setab takes a text in printf's form, setab=\\E[4%p1%:-2sm, use=prova-base,\n"
           "prova-l|ech takes a text's length, ech=\\E[%p1%l%dX, use=prova-base,\n"
           "prova-p3|cup takes a third parameter, cup=\\E[%i%p1%d;%p3%dH, use=prova-base,\n"
           "prova-lunga|an sgr0 longer than the program holds, sgr0=\\E[m" +
           std::string(1100, 'x') +
           ", use=prova-base,\n"
           "prova-costanti|constants that are no text, cuf=\\E[%p1%d%'C'%c, cup=\\E[%i%p1%d;%p2%{0}%+%dH, "
           "use=prova-base,\n"
           "prova-mossa|a long move, cup=" +
           mossaLunga +
           "\\E[%i%p1%d;%p2%dH, use=prova-base,\n"
           "prova-resa|a long give-back, rmcup=" +
           resaLunga +
           ", use=prova-base,\n"
           "prova-sgr0|a long sgr0, sgr0=" +
           sgr0Lungo +
           ", use=prova-base,\n"
           "prova-senza-clear|cup and no clear, clear@, use=prova-base,\n";
}
