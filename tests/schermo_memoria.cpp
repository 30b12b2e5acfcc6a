#include "tests/schermo_memoria.h"

#include "console/schermo.h"

namespace memoria {

Cella schermo[righe][colonne];
std::vector<Suono> suoni;
int fuoriCornice;
int svuotamenti;
int rigaCursore;
int colonnaCursore;
int attributo;
std::function<void()> alSuono;
std::function<void()> alloSvuotamento;

void Azzera()
{
    for (auto &r : schermo)
        for (Cella &cella : r)
            cella = Cella{};
    suoni.clear();
    fuoriCornice = svuotamenti = 0;
    rigaCursore = colonnaCursore = 0;
    attributo = 0;
    alSuono = nullptr;
    alloSvuotamento = nullptr;
}

std::string Testo(int r, int da, int quanti)
{
    std::string testo;
    for (int c = da; c < da + quanti && c < colonne; ++c) {
        const std::string_view glifo = Glifo(schermo[r][c].byte, true);
        if (glifo.empty())
            testo += schermo[r][c].byte;
        else
            testo += glifo;
    }
    return testo;
}

std::string Testo(int r) { return Testo(r, 0, colonne); }

std::vector<int> Attributi(int r)
{
    std::vector<int> attributi;
    for (const Cella &cella : schermo[r])
        attributi.push_back(cella.attributo);
    return attributi;
}

} // namespace memoria

using namespace memoria;

bool ApriConsole() { return true; }

void ChiudiConsole() {}

void gotoRC(short rg, short col)
{
    rigaCursore = rg;
    colonnaCursore = col;
}

void Colore(int nuovo) { attributo = nuovo; }

void ScriviTesto(std::string_view testo)
{
    // Like the console: a character lands at the cursor, which moves right
    // and wraps at the last column.
    for (char byte : testo) {
        if (rigaCursore < 0 || rigaCursore >= righe || colonnaCursore < 0 || colonnaCursore >= colonne) {
            ++fuoriCornice;
        } else {
            if (colonnaCursore < 1 || colonnaCursore > 78)
                ++fuoriCornice;
            schermo[rigaCursore][colonnaCursore] = Cella{byte, attributo};
        }
        if (++colonnaCursore == colonne) {
            colonnaCursore = 0;
            ++rigaCursore;
        }
    }
}

void PulisciSchermo()
{
    for (auto &r : schermo)
        for (Cella &cella : r)
            cella = Cella{' ', attributo};
    rigaCursore = colonnaCursore = 0;
}

void Tono(int hertz, int millisecondi)
{
    suoni.push_back({true, hertz, millisecondi});
    if (alSuono)
        alSuono();
}

void Pausa(int millisecondi) { suoni.push_back({false, 0, millisecondi}); }

void Svuota()
{
    ++svuotamenti;
    if (alloSvuotamento)
        alloSvuotamento();
}
