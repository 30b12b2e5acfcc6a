#include "tests/voci_compilate.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

std::string CompilaVoci(const std::string &sorgente)
{
    char modello[] = "/tmp/torneo-voci-XXXXXX";
    if (!mkdtemp(modello))
        throw std::runtime_error("mkdtemp");
    const std::string cartella = modello;
    std::ofstream(cartella + "/voci.src") << sorgente;
    const std::string comando = "tic -x -o " + cartella + " " + cartella + "/voci.src 2> " + cartella + "/tic.log";
    if (std::system(comando.c_str()) != 0)
        throw std::runtime_error("tic failed: see " + cartella + "/tic.log");
    return cartella;
}
