#include "tournament/stato.h"

const std::string squadra[9] = {
    " ",      "Borgo Sant'Elena", "Borgo Cerreto",    "Borgo Lia",          "Borgo Vallina",
    "ITALIA", "Borgo Olmeto",     "Borgo Castelmuro", "Borgo alla Fornace",
};
const std::string squarid[9] = {
    " ", "B.Sant'Elena", "B.Cerreto", "B.Lia", "B.Vallina", "ITALIA", "B.Olmeto", "B.Castelmuro", "B.alla Fornace",
};

thread_local constinit int girone[7][9];
thread_local constinit int claqua[9][4];
thread_local constinit int semifi[5][3];
thread_local constinit int finale[3][3];
thread_local constinit int vincitrice;

thread_local constinit bool fatto1;
thread_local constinit bool fatto2;
thread_local constinit bool fatto3;
thread_local constinit int ita;

int scelta;

thread_local constinit Generatore casuale{};

namespace {

const std::uint32_t modulo = 2147483647; // 2^31 - 1

// The Park-Miller step, 16807 x modulo 2^31 - 1, for any x below 2^32.
// As 2^31 leaves 1 modulo 2^31 - 1, the product's bits from 31 up are added
// to those below, and one subtraction makes the sum smaller than the modulo.
inline std::uint32_t ParkMiller(std::uint32_t x)
{
    const std::uint64_t prodotto = std::uint64_t{16807} * x;
    const auto somma = static_cast<std::uint32_t>(prodotto & modulo) + static_cast<std::uint32_t>(prodotto >> 31);
    return somma >= modulo ? somma - modulo : somma;
}

// The C library takes the seed as a signed 32-bit word: from 2^31 up it is
// the seed less 2^32, which is the seed less 2 modulo 2^31 - 1.
inline std::uint32_t ComeFirmato(std::uint32_t seme) { return seme >= 0x80000000u ? seme - 2 : seme; }

// Seed 0 is taken as 1.
inline std::uint32_t MaiZero(std::uint32_t seme) { return seme == 0 ? 1 : seme; }

// Adds one row of a series to another. Two rows apart, as the compiler is
// told: it adds them as vectors without checking first that they do not
// overlap, as it does not at -O2.
inline void SommaRiga(std::uint32_t *__restrict somma, const std::uint32_t *__restrict aggiunta)
{
    for (int k = 0; k < semiInSerie; ++k)
        somma[k] += aggiunta[k];
}

} // namespace

void Semina(std::uint32_t seme)
{
    seme = MaiZero(seme);
    casuale.parole[0] = seme;
    std::uint32_t parola = ComeFirmato(seme);
    for (int n = 1; n < 31; ++n) {
        parola = ParkMiller(parola);
        casuale.parole[n] = parola;
    }
    // x[31] to x[33] are words 0 to 2 again: the first sum is x[34].
    casuale.avanti = 3;
    casuale.indietro = 0;
    for (int n = 0; n < 310; ++n)
        Casuale();
}

// Semina, a row of words at a time, one word per seed. Each loop over the
// seeds is one the compiler turns into vector instructions.
void ParkMillerInSerie(std::uint32_t primo, SerieDiSemi &serie)
{
    auto &parole = serie.parole;
    for (int k = 0; k < semiInSerie; ++k)
        parole[0][k] = MaiZero(primo + static_cast<std::uint32_t>(k));
    for (int k = 0; k < semiInSerie; ++k)
        parole[1][k] = ParkMiller(ComeFirmato(parole[0][k]));
    for (int n = 2; n < 31; ++n)
        for (int k = 0; k < semiInSerie; ++k)
            parole[n][k] = ParkMiller(parole[n - 1][k]);
}

// The 310 values thrown away: ten times round the ring, row n + 3 (modulo
// 31), which holds x[i-31], adding row n, which holds x[i-3]. That leaves
// the next sum to row 3, as Semina leaves it.
void ScartaInSerie(SerieDiSemi &serie)
{
    auto &parole = serie.parole;
    for (int blocco = 0; blocco < 10; ++blocco)
        for (int n = 0; n < 31; ++n)
            SommaRiga(parole[n < 28 ? n + 3 : n - 28], parole[n]);
}

void SeminaInSerie(std::uint32_t primo, SerieDiSemi &serie)
{
    ParkMillerInSerie(primo, serie);
    ScartaInSerie(serie);
}

int (*generatore)() = nullptr;

void AzzeraTorneo()
{
    SvuotaTorneo();
    scelta = 0;
}
