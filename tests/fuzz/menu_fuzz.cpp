// Feeds arbitrary bytes to the menu loop as its standard input, on the
// in-memory screen, and checks the tournament's invariants at every prompt
// and at the end.
#include "console/schermo.h"
#include "menu.h"
#include "tests/schermo_memoria.h"
#include "tournament/stato.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::uint32_t semeGol;

// Goals that vary from input to input without a clock: xorshift.
int GolDelFuzzer()
{
    semeGol ^= semeGol << 13;
    semeGol ^= semeGol >> 17;
    semeGol ^= semeGol << 5;
    return static_cast<int>(semeGol >> 1);
}

void Verifica(bool condizione, const char *cosa)
{
    if (!condizione) {
        std::fprintf(stderr, "invariant broken: %s\n", cosa);
        std::abort();
    }
}

bool Gol03(int gol) { return gol >= 0 && gol <= 3; }

int itaPrima;

void Invarianti()
{
    Verifica(!fatto2 || fatto1, "semifinals played before the group round");
    Verifica(!fatto3 || fatto2, "final played before the semifinals");
    Verifica(ita >= itaPrima && ita <= 3, "ITALIA's progress fell or left 0-3");
    itaPrima = ita;
    Verifica(memoria::fuoriCornice == 0, "a character written outside the frame");
    if (fatto1) {
        for (int k = 1; k <= 6; ++k)
            for (int colonna = 2; colonna <= 8; colonna += 2)
                Verifica(Gol03(girone[k][colonna]), "group score outside 0-3");
        for (int posto : {1, 2, 3, 5, 6, 7})
            Verifica(claqua[posto][2] >= claqua[posto + 1][2], "standings not sorted by points");
    }
    if (fatto2) {
        for (int posto = 1; posto <= 4; ++posto)
            Verifica(Gol03(semifi[posto][2]), "semifinal score outside 0-3");
        Verifica(semifi[1][2] != semifi[4][2] && semifi[2][2] != semifi[3][2], "level semifinal");
    }
    if (fatto3) {
        Verifica(Gol03(finale[1][2]) && Gol03(finale[2][2]), "final score outside 0-3");
        Verifica(finale[1][2] != finale[2][2], "level final");
        Verifica(vincitrice == finale[1][1] || vincitrice == finale[2][1], "winner not a finalist");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t quanti)
{
    memoria::Azzera();
    Avvio();
    semeGol = 0x9E3779B9u ^ static_cast<std::uint32_t>(quanti);
    generatore = GolDelFuzzer;
    itaPrima = 0;
    memoria::alloSvuotamento = Invarianti;
    std::istringstream ingresso(std::string(reinterpret_cast<const char *>(dati), quanti));
    Menu(ingresso); // returning at all is the check that the loop ends
    Invarianti();
    Verifica(scelta == 0, "menu ended on something other than 0");
    Uscita();
    Verifica(memoria::fuoriCornice == 0, "exit wrote outside the frame");
    return 0;
}
